// A voice input ends in the focused window of an X11 session: the dispatcher
// streams the audio to the fake dictation service, and the recognised text
// reaches a focused line edit through the clipboard and injected keys:
// pasted at the end (whole sentence) or typed piece by piece (dynamic).
#include "dispatch/typingqueue.h"
#include "tests/support/voicefixture.h"

#include <QApplication>
#include <QLineEdit>

using namespace voicefixture;

class TestDispatchX11 : public QObject
{
    Q_OBJECT
    Services m_services;

    // A focused line edit, as the user's application.
    std::unique_ptr<QLineEdit> focusedEdit()
    {
        auto edit = std::make_unique<QLineEdit>();
        edit->setGeometry(20, 200, 400, 30);
        edit->show();
        edit->activateWindow();
        if (!QTest::qWaitForWindowActive(edit.get()))
            return nullptr;
        edit->setFocus();
        return edit;
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init() { m_services.newDictation(); }

    void wholeSentenceIsPastedIntoTheFocusedWindow()
    {
        m_services.iat->addSession(sentence());
        auto edit = focusedEdit();
        QVERIFY(edit);
        FunControlCenter fcc;
        m_services.attach(fcc);
        fcc.setDynamicTyping(false);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), kSentence, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(edit->hasFocus());
    }

    void dynamicTypingTypesIntoTheFocusedWindow()
    {
        m_services.iat->addSession(sentence());
        auto edit = focusedEdit();
        QVERIFY(edit);
        edit->setText(QStringLiteral("前文："));
        edit->end(false);
        FunControlCenter fcc;   // the process's typing queue, on the desktop
        m_services.attach(fcc);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(edit->text(), QStringLiteral("前文：") + kSentence);
    }
};

QTEST_MAIN(TestDispatchX11)
#include "test_dispatch_x11.moc"
