// Options survive a killed program: a child process saves options and voice
// instructions in a loop and is killed with SIGKILL at random moments; after
// every kill both files parse, keep the keys nobody touched and hold, for
// every key, a whole value that was written (never a torn or lost one).
#include "base/inifileinf.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kKeys = 12;
const QString kPadding(1500, QLatin1Char('x')); // long values widen the window of a write

QString optionKey(int k) { return QStringLiteral("opt%1").arg(k); }
QString optionValue(int generation, int k)
{
    return QStringLiteral("g%1-k%2-").arg(generation).arg(k) + kPadding;
}
QString cmdKeyValue(int generation)
{
    return QStringLiteral("g%1-cmd,打开,关闭-").arg(generation) + kPadding;
}

// The generation of a value written by the child, or -1 when the value is
// not one the child could have written for that key.
int generationOf(const QString& value, QString (*expectedFor)(int))
{
    if (!value.startsWith(QLatin1Char('g')))
        return -1;
    bool ok = false;
    const int g = value.mid(1, value.indexOf(QLatin1Char('-')) - 1).toInt(&ok);
    return ok && value == expectedFor(g) ? g : -1;
}

// The child: continues from the generation already stored and writes every
// key of each generation, then the voice instructions, until it is killed.
// It says on its output when its first write has landed, so the parent's
// random kill falls among the writes however slowly the child started.
int runWriter()
{
    const int start = IniFileInf::getValue(optionKey(0)).section(QLatin1Char('-'), 0, 0).mid(1).toInt();
    for (int g = start + 1;; ++g) {
        for (int k = 0; k < kKeys; ++k) {
            IniFileInf::setValue(optionKey(k), optionValue(g, k));
            if (g == start + 1 && k == 0) {
                std::fputs("writing\n", stdout);
                std::fflush(stdout);
            }
        }
        IniFileInf::setCmdKey(cmdKeyValue(g));
    }
}

int s_key = 0; // key whose value generationOf checks against
QString optionFor(int g) { return optionValue(g, s_key); }

} // namespace

class TestOptionsKill : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileSaving()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        IniFileInf::setValue(QStringLiteral("country"), QStringLiteral("CN"));
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("zh_cn,en_us"));
        for (int k = 0; k < kKeys; ++k)
            IniFileInf::setValue(optionKey(k), optionValue(0, k));
        IniFileInf::setCmdKey(cmdKeyValue(0));

        QVector<int> seen(kKeys + 1, 0);
        int progress = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--writer")});
            child.setStandardErrorFile(QProcess::nullDevice());
            child.start();
            QVERIFY(child.waitForStarted());
            // A child slow to start (a loaded machine, a sanitizer build)
            // still gets to write before the kill; and nothing a killed
            // writer left behind (an empty lock file) holds it up for long.
            QVERIFY2(child.waitForReadyRead(15000), qPrintable(QStringLiteral("round %1: no write").arg(round)));
            QTest::qWait(QRandomGenerator::global()->bounded(200));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            QSettings options(IniFileInf::optionFilePath(), QSettings::IniFormat);
            QCOMPARE(options.status(), QSettings::NoError);
            QCOMPARE(IniFileInf::getValue(QStringLiteral("country")), QStringLiteral("CN"));
            QCOMPARE(IniFileInf::getValue(QStringLiteral("listenlangstr")), QStringLiteral("zh_cn,en_us"));
            for (int k = 0; k < kKeys; ++k) {
                s_key = k;
                const int g = generationOf(IniFileInf::getValue(optionKey(k)), optionFor);
                QVERIFY2(g >= 0, qPrintable(QStringLiteral("round %1: %2 is torn or lost").arg(round).arg(optionKey(k))));
                QVERIFY2(g >= seen[k], qPrintable(QStringLiteral("round %1: %2 went back").arg(round).arg(optionKey(k))));
                progress += g - seen[k];
                seen[k] = g;
            }
            QSettings cmd(IniFileInf::cmdKeyFilePath(), QSettings::IniFormat);
            QCOMPARE(cmd.status(), QSettings::NoError);
            const int g = generationOf(IniFileInf::getCmdKey(), cmdKeyValue);
            QVERIFY2(g >= 0, qPrintable(QStringLiteral("round %1: cmdkey is torn or lost").arg(round)));
            QVERIFY(g >= seen[kKeys]);
            seen[kKeys] = g;
        }
        // The children did write while they were killed.
        QVERIFY2(progress > 0, qPrintable(QString::number(progress)));
        // Beside the two files only the lock files of the writes remain, and
        // the temporary copy a writer killed before its rename leaves
        // ("option.ini.XXXXXX"): never read, the next save writes anew.
        QStringList left = QDir(home.path()).entryList(QDir::Files);
        left.removeAll(QStringLiteral("option.ini"));
        left.removeAll(QStringLiteral("cmdkey.ini"));
        const QRegularExpression temporary(QStringLiteral("^(option|cmdkey)\\.ini\\.[A-Za-z0-9]{6}$"));
        for (const QString& name : left)
            QVERIFY2(name.endsWith(QLatin1String(".lock")) || temporary.match(name).hasMatch(), qPrintable(name));
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return runWriter();
    }
    QCoreApplication app(argc, argv);
    // Every write logs the whole value; keep the test's output readable.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    TestOptionsKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_optionskill.moc"
