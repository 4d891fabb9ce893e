// Hold the voice key, speak, release: the recognised text lands in the
// focused window. The real program runs with the virtual receiver (its
// hidapi stand-in in LD_PRELOAD, playing a speech-like signal), against the
// fake maker and dictation services on loopback TLS; the test presses F19
// through XTest the way the mouse repeats it while the key is held, and
// holds the focused line edit the text must reach.
#include "tests/support/x11client.h"
#include "tests/support/voicefixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QProcess>
#include <QSettings>

using namespace voicefixture;

class TestVoiceE2E : public QObject
{
    Q_OBJECT
    Services m_services;
    QProcess m_program;

    QString logText() const
    {
        QFile f(m_services.env.home.path() + QStringLiteral("/Log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TAVRIK_BIN") || qEnvironmentVariableIsEmpty("TAVRIK_FAKE_RECEIVER_LIB"))
            QSKIP("run through CTest");
        QVERIFY(m_services.start());
        m_services.newDictation();
        const QString home = m_services.env.home.path();
        {
            QSettings options(home + "/option.ini", QSettings::IniFormat);
            options.setValue("isLog", "1");
            options.setValue("sysLang", "zh_CN");
            options.setValue("vkl", "voiceInput");
            options.setValue("listenlangstr", "zh_cn");
            options.setValue("country", "cn");
        }
        // Not a first run: the interface language's defaults stay out.
        QVERIFY(QDir(home).mkpath("device"));
        QFile flag(home + "/device/main.flag");
        QVERIFY(flag.open(QIODevice::WriteOnly));
        flag.close();
        QFile conf(home + "/receiver.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("model=WyK518\nfirmware=1.2\nserial=a1b2c3d4e5f6\nlink=4\nbattery=80\naudio=speech\nframes=0\n");
        conf.close();
    }
    void cleanupTestCase()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(10000))
                m_program.kill();
        }
    }

    void holdSpeakRelease()
    {
        m_services.iat->addSession(sentence());
        const QString home = m_services.env.home.path();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVRIK_HOME", home);
        env.insert("TAVRIK_FAKE_RECEIVER", home + "/receiver.conf");
        env.insert("LD_PRELOAD", qEnvironmentVariable("TAVRIK_FAKE_RECEIVER_LIB"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(home);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(qEnvironmentVariable("TAVRIK_BIN"), QStringList());
        QVERIFY(m_program.waitForStarted());
        // The main window shows the mouse on the receiver.
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("linkModel 4"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("hotkey id"), 5000);
        QTest::qWait(500);

        // The user's application, focused.
        QLineEdit edit;
        edit.setGeometry(20, 300, 400, 30);
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();

        // The mouse repeats F19 (keycode 197) while the voice key is held.
        X11Client x;
        QVERIFY(x.isOpen());
        for (int i = 0; i < 16; ++i) {
            x.tap(197);
            QTest::qWait(90);
        }
        // Released: no more events; the program notices after a second.
        QTRY_COMPARE_WITH_TIMEOUT(edit.text(), kSentence, 30000);
        QVERIFY(edit.hasFocus());

        // A picture of the desktop for review: the program's window with the
        // mouse's status, the result dialog and the text.
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        const QString dir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        if (QDir().mkpath(dir))
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/voice_e2e_desktop.png");

        // The mouse's state reached the log, and the recording its files:
        // sound.pcm with the decoded audio and, at the mouse's first answer
        // after the recording, the record WAV of the same audio.
        QString log = logText();
        QVERIFY(log.contains("获取的sn： \"a1b2c3d4e5f6\""));
        QVERIFY(log.contains("设备型号： \"K518\""));
        QVERIFY(log.contains("获取的电量:  80"));
        const QFileInfo pcm(home + "/sound.pcm");
        QVERIFY(pcm.exists());
        QVERIFY2(pcm.size() >= 16 * 90 * 32 && pcm.size() % 240 == 0, qPrintable(QString::number(pcm.size())));
        QStringList records;
        QTRY_VERIFY_WITH_TIMEOUT(!(records = QDir(home).entryList({"record*_K518_Hid_5.0.54.wav"})).isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(home + "/" + records.first()).size(), pcm.size() + 44, 5000);

        log = logText();
        QVERIFY(log.contains("按下了语音键"));
        QVERIFY(log.contains("抬起了语音键"));
        for (const QString& secret : {kSentence, QStringLiteral("今天天气"), kApiKey, kApiSecret, kAppId})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    // A second start tells the running program and exits with 1.
    void secondStart()
    {
        if (m_program.state() != QProcess::Running)
            QSKIP("the program is not running");
        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.setWorkingDirectory(m_services.env.home.path());
        second.start(qEnvironmentVariable("TAVRIK_BIN"), QStringList());
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("DATA: \"isRunnings\""), 5000);
        QCOMPARE(m_program.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestVoiceE2E)
#include "test_voice_e2e.moc"
