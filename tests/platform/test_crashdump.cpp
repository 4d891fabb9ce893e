/*
 * Crashes a second copy of this program on purpose and checks the dump it leaves behind. The
 * parent starts its own executable with CRASH_CHILD and CRASH_DIR set, and main, on seeing the
 * first, installs the handler and crashes instead of running the tests. The two processes exchange
 * nothing but those variables and the dump folder.
 */
#include "platform/crashdump/crashdump.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestCrashDump : public QObject
{
    Q_OBJECT
private slots:
    void crashLeavesDump_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signal");
        QTest::newRow("segfault") << "segv" << "signal 11 (SIGSEGV)";
        QTest::newRow("abort") << "abort" << "signal 6 (SIGABRT)";
    }
    void crashLeavesDump()
    {
        QFETCH(QString, how);
        QFETCH(QString, signal);
        QTemporaryDir dir;
        // The closing slash is needed, as the file name is appended to this string directly. The
        // test does not create the folder itself.
        const QString dumps = dir.path() + QStringLiteral("/Dump/");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CRASH_CHILD"), how);
        env.insert(QStringLiteral("CRASH_DIR"), dumps);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QStringList files = QDir(dumps).entryList({QStringLiteral("*.dmp")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(dumps + files.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(f.readAll());
        QVERIFY2(text.startsWith(signal), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("version 9.8.7")));
        QVERIFY(text.contains(QStringLiteral("backtrace:\n")));
        QVERIFY(text.count(QLatin1Char('\n')) > 5);
    }
};

int main(int argc, char** argv)
{
    // An unset or empty variable means an ordinary test run, so a child never starts children of
    // its own.
    const QByteArray how = qgetenv("CRASH_CHILD");
    if (!how.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        CrashDumpHandler::instance()->setDumpPath(QString::fromLocal8Bit(qgetenv("CRASH_DIR")));
        if (how == "abort")
            std::abort();
        // Reached for any value but "abort"; volatile keeps the compiler from dropping a store
        // nobody reads.
        volatile int* p = nullptr;
        *p = 1;
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestCrashDump t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_crashdump.moc"
