// Starts the real program in a scratch program directory and checks what
// its start-up writes.
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestMain : public QObject
{
    Q_OBJECT
private:
    // A fresh program directory for each test.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString logText()
    {
        QFile f(m_dir->path() + QStringLiteral("/Log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString option(const QString& key)
    {
        QSettings s(m_dir->path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
        return s.value(key).toString();
    }
    // Runs the program until its log shows the event loop is near, then ends
    // it. The web engine is not part of the start: it is loaded with the
    // first web page only; nor is the signature check's module, loaded with
    // the first check of an update. (Qt's TLS loads OpenSSL with the first
    // turn of the event loop, which may come before the log is read here;
    // that the program itself does not link it is checked below.) Its
    // standard error goes to errorFile when one is named.
    void runOnce(int expectedStarts, const QString& errorFile = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIK_HOME"), m_dir->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(errorFile.isEmpty() ? QProcess::ForwardedErrorChannel
                                                    : QProcess::ForwardedOutputChannel);
        if (!errorFile.isEmpty())
            p.setStandardErrorFile(errorFile);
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
        if (qEnvironmentVariableIsEmpty("TAVRIK_BIN"))
            QSKIP("TAVRIK_BIN not set");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void firstAndSecondStart()
    {
        {
            QSettings s(m_dir->path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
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
        QVERIFY(QFile::exists(m_dir->path() + QStringLiteral("/device/main.flag")));
        QVERIFY(QFileInfo(m_dir->path() + QStringLiteral("/Dump")).isDir());

        // A second start writes no defaults.
        {
            QSettings s(m_dir->path() + QStringLiteral("/option.ini"), QSettings::IniFormat);
            s.setValue(QStringLiteral("listenlangstr"), QStringLiteral("ja_jp"));
        }
        runOnce(2);
        QCOMPARE(option(QStringLiteral("listenlangstr")), QStringLiteral("ja_jp"));
    }

    // What is logged before the log file is chosen (the read of isLog
    // itself, which finds a damaged value) still goes to standard error and,
    // with file logging on, reaches Log.txt too: once, at its place before
    // the lines that follow the choice, with its own level.
    void earlyMessagesReachTheLog()
    {
        {
            QFile f(m_dir->path() + QStringLiteral("/option.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\nisLog=1\nsysLang=zh_CN\nlegacy=@Invalid()\n");
        }
        const QString errorFile = m_dir->path() + QStringLiteral("/stderr.txt");
        runOnce(1, errorFile);
        const QString damaged = QStringLiteral("option.ini: the value of legacy is not text; it is ignored");
        QFile errors(errorFile);
        QVERIFY(errors.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLocal8Bit(errors.readAll()).contains(damaged));

        const QString log = logText();
        QCOMPARE(log.count(damaged), 1);
        QCOMPARE(log.count(QStringLiteral("program init 1:")), 1);
        const QStringList inOrder = {QStringLiteral("<<Warning>>  0  ") + damaged,
                                     QStringLiteral("<<Debug>>  0  get key:isLog,1\r\n"),
                                     QStringLiteral("<<Debug>>  0  program init 1: true\r\n"),
                                     QStringLiteral("<<Debug>>  0  program init 1\r\n"),
                                     QStringLiteral("\n\n\n\n\n\n\nprogram init 5.0.54")};
        int at = -1;
        for (const QString& text : inOrder) {
            const int next = log.indexOf(text);
            QVERIFY2(next > at, qPrintable(text));
            at = next;
        }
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
