// A bound key sequence typed into a real text field through the X server.
#include "dispatch/shortpress.h"
#include "platform/win32/win32.h"

#include <QLineEdit>
#include <QtTest>

class TestShortPressX11 : public QObject
{
    Q_OBJECT
private slots:
    void sequenceReachesFocusedField()
    {
        QVERIFY(win32::desktopInputAvailable());
        QLineEdit edit;
        edit.resize(300, 40);
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        // Three chords, typed in order.
        ShortPress table;
        table.runFunction(QStringLiteral("Shift+H, I, Shift+1"));
        QTRY_COMPARE(edit.text(), QStringLiteral("Hi!"));
        // No modifier stays held after the sequence.
        table.runFunction(QStringLiteral("J"));
        QTRY_COMPARE(edit.text(), QStringLiteral("Hi!j"));
        // A list keyword is no key sequence.
        table.runFunction(QStringLiteral("backspace"));
        QTRY_COMPARE(edit.text(), QStringLiteral("Hi!"));
    }
};

QTEST_MAIN(TestShortPressX11)
#include "test_shortpress_x11.moc"
