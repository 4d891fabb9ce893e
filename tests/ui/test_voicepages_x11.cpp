// The voice and translation settings pages on a real X server: pictures of
// both pages, and selected-text translation switched on from the page, from
// a selection in another client's window through the floating button to the
// translation in the result dialog.
#include "dispatch/tradialogue.h"
#include "tests/support/voicefixture.h"
#include "tests/support/x11client.h"
#include "ui/mainwindow.h"
#include "ui/trasetting.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/switch.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

// The test below is one long scenario on a single MainWindow: each stage starts from the settings,
// windows and switch state the stage before left behind, so its steps cannot be reordered. Clicks
// inside the program go through QTest, while the selecting and the press on the floating button
// come from separate X clients, as they would in daily use.
class TestVoicePagesX11 : public QObject
{
    Q_OBJECT

    voicefixture::Services m_services;
    QString m_outDir;

    // A failed QVERIFY in here marks the test as failed but returns only from this helper, so the
    // calling test carries on with its next line.
    void save(QWidget* page, const QString& name)
    {
        const QPixmap shot = page->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(m_outDir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Goes through the navigation button, so that afterwards pageStack()->currentWidget() is the
    // page a user would see. Callers rely on that to find the page.
    void showPage(MainWindow& w, int nav)
    {
        QTest::mouseClick(w.navButton(nav), Qt::LeftButton);
        QTest::qWait(30);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_services.start(), qPrintable(m_services.env.error()));
        m_services.newDictation();
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // The provider yields a null device, so the window works without any hardware.
        MainWindow::setDeviceProvider([] { return nullptr; });
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        // mkpath() also succeeds when the directory is already there, so repeated runs are fine.
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void selectedTextIsTranslated()
    {
        // Written before the window is built. The "0" for screenword is what makes the switch
        // start unchecked further down.
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"sysLang", "zh_CN"},
                                         {"screenword", "0"},
                                         {"screenlangstr", "cn"},
                                         {"screentranlangstr", "en"},
                                         {"translatelangstr", "en"},
                                         {"ocrsourcelangstr", "cn"},
                                         {"ocrtargetlangstr", "en"}})
            IniFileInf::setValue(QLatin1String(key), QLatin1String(value));
        // The prepared answer is found by source text and target language, so this text must equal
        // the one selected later, and "en" must agree with the target settings above.
        m_services.translator->addTranslation(QStringLiteral("今天天气不错"), QStringLiteral("en"),
                                              QStringLiteral("Nice weather today"));

        MainWindow w;
        MainWindow::Delays delays;
        delays.selectionRead = 20;
        // The long fade keeps the floating button on screen while the pointer travels to it; a
        // short one could hide it before the click.
        delays.fade = 60000;
        w.setDelays(delays);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        showPage(w, MainWindow::NavVoice);
        save(w.pageStack()->currentWidget(), "voice-settings");
        showPage(w, MainWindow::NavTranslation);
        auto* tra = qobject_cast<TraSetting*>(w.pageStack()->currentWidget());
        QVERIFY(tra);

        // The user switches selected-text translation on.
        QVERIFY(!tra->selectionSwitch()->isChecked());
        QTest::mouseClick(tra->selectionSwitch(), Qt::LeftButton);
        // Compared without waiting: the click has to store the setting before it returns.
        QCOMPARE(IniFileInf::getValue("screenword"), QString("1"));
        QTest::qWait(300);
        save(tra, "translation-settings");

        // The same pages in English.
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/resources/i18n/tavrik_en_US.qm")));
        IniFileInf::setValue("sysLang", "en_US");
        // The setting is changed before the translator is installed, so code that reacts to the
        // language change already reads en_US. processEvents() then delivers the posted change
        // events before the pictures are taken.
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        showPage(w, MainWindow::NavVoice);
        save(w.pageStack()->currentWidget(), "voice-settings-en");
        showPage(w, MainWindow::NavTranslation);
        save(w.pageStack()->currentWidget(), "translation-settings-en");
        QCoreApplication::removeTranslator(&english);
        IniFileInf::setValue("sysLang", "zh_CN");
        QCoreApplication::processEvents();

        // The window goes to the tray; another client's window selects text.
        w.hide();
        // Owns the primary selection as a client of its own, so the program has to request the
        // text through the X server.
        PrimaryOwner owner;
        owner.start();
        X11Client x;
        QVERIFY(x.isOpen());
        const QString selected = QStringLiteral("今天天气不错");
        // The selection must have its owner before the button is released, because the end of the
        // drag is the moment to read it.
        QVERIFY(owner.own(selected));
        // A press, a move of 60 pixels to the right and a release: the gesture of selecting text
        // with the mouse.
        x.moveTo(300, 300);
        x.button(1, true);
        x.moveTo(360, 302);
        x.button(1, false);

        QDialog* floating = w.floatingWindow();
        QTRY_VERIFY(floating->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(floating));
        // Taken only after the window is exposed, when its place on the screen is settled; the X
        // client needs screen coordinates.
        const QPoint centre = floating->mapToGlobal(floating->rect().center());
        x.moveTo(centre.x(), centre.y());
        x.button(1, true);
        x.button(1, false);

        // The dialog builds its text areas with its first display.
        TraDialogue* dialog = TraDialogue::instance().data();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        auto* source = dialog->findChild<QTextEdit*>("sourceText");
        auto* target = dialog->findChild<QTextEdit*>("targetText");
        QVERIFY(source && target);
        QCOMPARE(source->toPlainText(), selected);
        // The translation arrives later than the source text, so it is polled for instead of
        // compared once.
        QTRY_COMPARE_WITH_TIMEOUT(target->toPlainText(), QString("Nice weather today"), 10000);
        // Proves that the text was fetched from the other client's selection.
        QVERIFY(owner.requestsAnswered() > 0);

        // Switched off, a new selection offers nothing.
        floating->hide();
        // QTest delivers the click to the widget itself, so it works although the main window is
        // hidden.
        QTest::mouseClick(tra->selectionSwitch(), Qt::LeftButton);
        QCOMPARE(IniFileInf::getValue("screenword"), QString("0"));
        QVERIFY(owner.own(QStringLiteral("第二段")));
        x.moveTo(300, 400);
        x.button(1, true);
        x.moveTo(360, 402);
        x.button(1, false);
        // An absence cannot be polled for, so the wait is fixed, and far longer than the
        // selectionRead delay of 20 set above.
        QTest::qWait(300);
        QVERIFY(!floating->isVisible());
        dialog->hide();
    }
};

QTEST_MAIN(TestVoicePagesX11)
#include "test_voicepages_x11.moc"
