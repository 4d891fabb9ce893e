// Starts the real program in a scratch program directory and checks what
// its start-up writes.
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestMain : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString logText()
    {
        QFile f(m_dir.path() + QStringLiteral("/Log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString option(const QString& key)
    {
        QSettings s(m_dir.path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
        return s.value(key).toString();
    }
    // Runs the program until its log shows the event loop is near, then ends
    // it. The web engine is not part of the start: it is loaded with the
    // first web page only; nor is the signature check's module, loaded with
    // the first check of an update. (Qt's TLS loads OpenSSL with the first
    // turn of the event loop, which may come before the log is read here;
    // that the program itself does not link it is checked below.)
    void runOnce(int expectedStarts)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIK_HOME"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromLocal8Bit(qgetenv("TAVRIK_BIN")), QStringList());
        QVERIFY(p.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(logText().count(QStringLiteral("curl global init")), expectedStarts, 20000);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt5Core"));
        QVERIFY(!mapped.contains("libQt5WebEngine"));
        QVERIFY(!mapped.contains("libtavrik-signatureblock"));
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (qEnvironmentVariableIsEmpty("TAVRIK_BIN"))
            QSKIP("TAVRIK_BIN not set");
    }

    void firstAndSecondStart()
    {
        {
            QSettings s(m_dir.path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("isLog"), QStringLiteral("1"));
            s.setValue(QStringLiteral("sysLang"), QStringLiteral("vi"));
        }
        runOnce(1);
        const QString log = logText();
        QVERIFY(log.contains(QStringLiteral("\n\n\n\n\n\n\nprogram init 5.0.54")));
        QVERIFY(log.contains(QStringLiteral("Unsupported language: \"vi\"")));
        QVERIFY(log.contains(QStringLiteral("<<Debug>>  0  get key:sysLang,vi")));
        QVERIFY(log.contains(QStringLiteral("QLocale::system12 \"vi\"")));
        QVERIFY(log.contains(QStringLiteral("acc : \"vi\"")));
        // Qt's own texts follow the interface language; Qt has none in
        // Vietnamese, so its English texts stay.
        QVERIFY(log.contains(QStringLiteral("[i18n] Qt translation for \"vi\" not available")));
        // The recognition-language picker, built with the window, rewrites
        // the default to the spelling its table lists; the program may be
        // stopped before or after that.
        const QStringList english = {QStringLiteral("en"), QStringLiteral("en_us")};
        QVERIFY2(english.contains(option(QStringLiteral("listenlangstr"))),
                 qPrintable(option(QStringLiteral("listenlangstr"))));
        QCOMPARE(option(QStringLiteral("translatelangstr")), QStringLiteral("zh-Hans"));
        QCOMPARE(option(QStringLiteral("country")), QStringLiteral("en"));
        QVERIFY(QFile::exists(m_dir.path() + QStringLiteral("/device/main.flag")));
        QVERIFY(QFileInfo(m_dir.path() + QStringLiteral("/Dump")).isDir());

        // A second start writes no defaults.
        {
            QSettings s(m_dir.path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("listenlangstr"), QStringLiteral("ja_jp"));
        }
        runOnce(2);
        QCOMPARE(option(QStringLiteral("listenlangstr")), QStringLiteral("ja_jp"));
    }

    // OpenSSL's libcrypto is not among the libraries the program is linked
    // with: it comes with Qt's TLS or the signature check's module.
    void libcryptoNotLinked()
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QString::fromLocal8Bit(qgetenv("TAVRIK_BIN"))});
        QVERIFY(ldd.waitForFinished(30000));
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY(libraries.contains("libQt5Core"));
        QVERIFY2(!libraries.contains("libcrypto"), libraries.constData());
    }
};

QTEST_GUILESS_MAIN(TestMain)
#include "test_main.moc"
