// The diagnostics page's key wiring: the mouse's key signals through the
// key dispatch to the real dispatcher, with the recording order around it.
#include "base/inifileinf.h"
#include "device/mousedevice.h"
#include "dispatch/debugpage.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/keydispatch.h"
#include "dispatch/tradialogue.h"
#include "platform/win32/win32sim.h"
#include "tests/support/fakemouse.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Every test drives one device, one page and the dispatcher singleton, and reads what happened
// from m_trace. The dispatcher's calls and the fake mouse's calls go into that one list, so
// comparing two positions in it tells which came first across both objects. Options written
// through IniFileInf outlive a test, so a test that changes one puts it back itself.
class TestDebugPage : public QObject
{
    Q_OBJECT

    // The mouse's short release of key 129, 130 or 131.
    void shortRelease(int key)
    {
        // A key other than the three emits nothing, so a new data row with another key needs a
        // case here first.
        switch (key) {
        case 129: emit m_mouse->signalsKeyOne129ShortOver(1); break;
        case 130: emit m_mouse->signalsKeyOne130ShortOver(1); break;
        case 131: emit m_mouse->signalsKeyOne131ShortOver(1); break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The home directory and service.ini are in place before the device, the page and the
        // dispatcher singleton are first touched, so nothing made below can start from other
        // settings.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // Recognisers only ever reach a closed loopback port.
        QSettings ini(m_home.path() + "/service.ini", QSettings::IniFormat);
        for (const char* key : {"iflytek/iatHost", "iflytek/iatMinorLanguageHost", "iflytek/iatInternationalHost",
                                "tencent/asrHost"})
            ini.setValue(key, "127.0.0.1:9");
        // QSettings may keep changes in memory; the sync puts the four hosts on disk now, where
        // another reader of the file can find them.
        ini.sync();
        IniFileInf::setValue("vkl", "voiceInput");
        IniFileInf::setValue("listenlangstr", "zh_cn");

        m_mouse = new MouseDevice("0x5a51", "0x5654", nullptr, false);
        m_page = new Debug(m_mouse);
        // Dispatcher calls are appended as they come and the fake's calls with the prefix
        // "mouse.", which keeps the two sources apart in the one list.
        FunControlCenter::instance()->setCallTrace([this](const QString& call) { m_trace << call; });
        auto m = std::make_shared<FakeMouse>();
        // The fake asks these functions for its state instead of holding a copy, so a test changes
        // the kind or the link by assigning the member.
        m->kind = [this] { return m_kind; };
        m->link = [this] { return m_link; };
        m->called = [this](const QString& call) { m_trace << QStringLiteral("mouse.") + call; };
        m_page->keyDispatch()->setMouse(m);
    }
    void cleanupTestCase()
    {
        // The page goes first because it was built on the mouse's pointer; the mouse must outlive
        // it.
        delete m_page;
        delete m_mouse;
    }
    void init()
    {
        // Runs before each test and each data row. Kind 1 with link 4 is the pair a hold records
        // with. The page's own hint is not hidden here, so a test that needs it hidden at the
        // start does that itself.
        m_kind = 1;
        m_link = 4;
        m_trace.clear();
        TraDialogue::instance()->hide();
    }

    // A receiver hold of the voice key: the voice function starts once,
    // then the recording; the release stops the recording, then the
    // recogniser.
    void voiceKeyHold()
    {
        // Five repeats of one hold, counted 2 to 6. Only the first may act: startRecord appears
        // once, and the label still shows 2 after the repeat numbered 6.
        for (int n = 2; n <= 6; ++n)
            emit m_mouse->signalsKeyOne130(n);
        QCOMPARE(m_trace.count("mouse.startRecord"), 1);
        // indexOf with a regular expression matches whole entries, so the trailing ".*" is needed
        // to accept whatever arguments the trace adds after the call's name.
        const int start = m_trace.indexOf(QRegularExpression("dictation.startRecognition.*"));
        QVERIFY2(start >= 0, qPrintable(m_trace.join(", ")));
        QVERIFY(start < m_trace.indexOf("mouse.startRecord"));
        QVERIFY(m_trace.indexOf("mouse.setWavChunking 0") < m_trace.indexOf("mouse.startRecord"));
        QCOMPARE(FunControlCenter::instance()->scene(), VOICE_INPUT);
        QCOMPARE(m_page->keyLabel()->text(), QString("按下了语音键；次数：2"));

        // With the list emptied, position 0 is the first call the release makes. The recogniser's
        // stop must then be found at a position above 0, which rules out both a missing entry (-1)
        // and one ahead of stopRecord.
        m_trace.clear();
        emit m_mouse->signalsKeyOne130Over(7);
        QCOMPARE(m_trace.value(0), QString("mouse.stopRecord"));
        QVERIFY2(m_trace.indexOf("dictation.stopRecognition") > 0, qPrintable(m_trace.join(", ")));
        QCOMPARE(m_page->keyLabel()->text(), QString("抬起了语音键；次数：7"));
    }

    void bluetoothKindWithReceiverLinkShowsTheHint()
    {
        // Kind 2 does not go with link 4, so the press is refused before anything is called. The
        // release has to stay silent too: the trace is still empty after both signals.
        m_kind = 2;
        m_link = 4;
        emit m_mouse->signalsKeyOne130(2);
        QVERIFY(m_page->hint()->isVisible());
        emit m_mouse->signalsKeyOne130Over(3);
        QVERIFY2(m_trace.isEmpty(), qPrintable(m_trace.join(", ")));
        QVERIFY(!TraDialogue::instance()->isVisible());
    }

    void shortPressRecordsNothing()
    {
        // The short release comes without a hold before it. The label nevertheless reports a
        // press, with the signal's count of 1.
        emit m_mouse->signalsKeyOne130ShortOver(1);
        QVERIFY(!m_trace.contains("mouse.startRecord"));
        QVERIFY(!m_trace.contains("mouse.stopRecord"));
        QCOMPARE(m_page->keyLabel()->text(), QString("按下了语音键；次数：1"));
    }

    // A short press runs the function its key is bound to: a key sequence
    // or a keyword is typed on the desktop, nothing is recorded.
    void shortPressRunsItsFunction_data()
    {
        // In the expected trace "+" is a key going down and "-" one coming up. A chord is released
        // in reverse order: Ctrl, Shift, A go down, then A, Shift, Ctrl come up.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        // vks = Ctrl+Shift+A, tks = backspace, aas = pageUp.
        QTest::newRow("voice key") << 130 << "+s37 +s50 +s38 -s38 -s50 -s37";
        QTest::newRow("translation key") << 129 << "+08 -08";
        QTest::newRow("assistant key") << 131 << "+21 -21";
    }
    void shortPressRunsItsFunction()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        // All three options are set for each row, so a key that read its neighbour's option would
        // be caught: key 129 must give "+08 -08" and would give "+21 -21" if it took the value of
        // "aas".
        IniFileInf::setValue("vks", "Ctrl+Shift+A");
        IniFileInf::setValue("tks", "backspace");
        IniFileInf::setValue("aas", "pageUp");
        // Drops the keys injected by earlier rows. The trace is compared right after the signal
        // without waiting, so the keys must be typed within the emit itself.
        win32sim::reset();
        shortRelease(key);
        QCOMPARE(win32sim::injectedKeyTrace(), typed);
        QVERIFY(!m_trace.contains("mouse.startRecord"));
        for (const char* option : {"vks", "tks", "aas"})
            IniFileInf::setValue(option, "");
    }

    // A short press bound to voice input on a mouse without a usable link
    // (the page's mouse is not connected) shows the hint of a hold and
    // starts nothing.
    void voiceInputShortPressWithoutLinkShowsTheHint_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("option");
        QTest::newRow("voice key") << 130 << "vks";
        QTest::newRow("translation key") << 129 << "tks";
        QTest::newRow("assistant key") << 131 << "aas";
    }
    void voiceInputShortPressWithoutLinkShowsTheHint()
    {
        QFETCH(int, key);
        QFETCH(QString, option);
        IniFileInf::setValue(option, "voiceInput");
        // An earlier test may have left the hint showing, and the check below would then pass
        // without this press having done anything.
        m_page->hint()->hide();
        shortRelease(key);
        // Put back ahead of the checks, because a failing QVERIFY returns from the function at
        // once and would leave voice input bound to the key for later rows.
        IniFileInf::setValue(option, "");
        QVERIFY(m_page->hint()->isVisible());
        QVERIFY(!voiceInputToggled);
        // The filter keeps entries that contain the word, so a start is found with any prefix and
        // any arguments.
        QVERIFY2(m_trace.filter("startRecognition").isEmpty(), qPrintable(m_trace.join(", ")));
    }

    // A hold whose recogniser client is missing records nothing; the next
    // hold with an available recogniser records again.
    void recordingOnlyWithARecogniser_data()
    {
        // The available recogniser stands between two missing ones, so the rows also show that a
        // refused hold does not block the next and a recorded one does not carry over.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("records");
        QTest::newRow("azure missing") << "microsoft" << false;
        QTest::newRow("iflytek") << "" << true;
        QTest::newRow("azure missing again") << "microsoft" << false;
    }
    void recordingOnlyWithARecogniser()
    {
        QFETCH(QString, engine);
        QFETCH(bool, records);
        IniFileInf::setValue("asr_engine", engine);
        emit m_mouse->signalsKeyOne130(2);
        // Taken between press and release, so it tells what the press alone did. The release must
        // match it: stopRecord appears only if startRecord did, and in both cases the key no
        // longer counts as held.
        const bool started = m_trace.contains("mouse.startRecord");
        emit m_mouse->signalsKeyOne130Over(3);
        IniFileInf::setValue("asr_engine", "");
        QCOMPARE(started, records);
        QCOMPARE(m_trace.contains("mouse.stopRecord"), records);
        QVERIFY(!m_page->keyDispatch()->keyHeld());
    }

    void key132IsVoiceSearch()
    {
        IniFileInf::setValue("vkl", "translationKey");   // whatever the options say
        emit m_mouse->signalsKeyOne132(2);
        QCOMPARE(FunControlCenter::instance()->scene(), VOICE_SEARCH);
        QVERIFY(m_trace.indexOf(QRegularExpression("dictation.startRecognition.*"))
                < m_trace.indexOf("mouse.startRecord"));
        emit m_mouse->signalsKeyOne132Over(3);
        QVERIFY(m_trace.indexOf("mouse.stopRecord") < m_trace.indexOf("dictation.stopRecognition"));
        // initTestCase sets this option once for the whole run and the hold of key 130 depends on
        // it, so the value is put back here.
        IniFileInf::setValue("vkl", "voiceInput");
    }

    void connectionStates()
    {
        // The state label is looked up by its object name, so renaming it in the page breaks this
        // test.
        QLabel* state = m_page->findChild<QLabel*>("stateLabel");
        m_page->updateConnectState(LinkScanning);
        QCOMPARE(state->text(), QString("设备连接中"));
        m_page->updateConnectState(LinkReceiver);
        QCOMPARE(m_page->connectButton()->text(), QString("断开连接"));
        m_page->updateConnectState(LinkClosed);
        QCOMPARE(state->text(), QString("设备关闭了"));
        QCOMPARE(m_page->connectButton()->text(), QString("连接设备"));
        m_page->updateConnectState(LinkNotAnswering);
        QCOMPARE(state->text(), QString("设备未答复，请重新连接"));
    }

    void mouseInfo()
    {
        // The signal carries no data. The page asks the mouse for its serial number and firmware
        // and passes them on as the first and second argument, all within the emit, so the spy is
        // read at once.
        QSignalSpy spy(m_page, &Debug::receiveMouseInfo);
        emit m_mouse->onInfoData();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), m_mouse->serialNumber());
        QCOMPARE(spy.at(0).at(1).toString(), m_mouse->firmware());
        QVERIFY(m_page->infoLabel()->text().startsWith("鼠标型号："));
    }

private:
    // A member, so the directory outlives cleanupTestCase and is removed with the test object.
    QTemporaryDir m_home;
    MouseDevice* m_mouse = nullptr;
    Debug* m_page = nullptr;
    int m_kind = 1;
    int m_link = 4;
    QStringList m_trace;
};

// The labels and buttons of the page need a QApplication before they are built; QTEST_MAIN creates
// one in a build with the widgets module.
QTEST_MAIN(TestDebugPage)
#include "test_debugpage.moc"
