#include "base/logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

namespace {
void logOnce(const QString& message)
{
    QMessageLogContext ctx;
    fileMessageHandler(QtDebugMsg, ctx, message);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}
} // namespace

class TestLogging : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
        QCOMPARE(logFilePath(), m_dir.path() + QStringLiteral("/Log.txt"));
    }
    void init()
    {
        QFile::remove(logFilePath());
        QFile::remove(logFilePath() + QStringLiteral(".bak"));
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("debug, no context") << int(QtDebugMsg) << QByteArray() << 0 << "<<Debug>>  0  hello";
        QTest::newRow("warning") << int(QtWarningMsg) << QByteArray() << 0 << "<<Warning>>  0  hello";
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray() << 0 << "<<Critical>>  0  hello";
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray() << 0 << "<<Info>>  0  hello";
        QTest::newRow("backslash path") << int(QtDebugMsg) << QByteArray("src\\app\\startup") << 12
                                        << "<<Debug>> startup 12  hello";
        QTest::newRow("plain name") << int(QtDebugMsg) << QByteArray("main.cpp") << 3 << "<<Debug>> main.cpp 3  hello";
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QMessageLogContext ctx(file.isEmpty() ? nullptr : file.constData(), line, nullptr, nullptr);
        const QString out = formatLogLine(QtMsgType(type), ctx, QStringLiteral("hello"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ")).match(out).hasMatch(),
                 qPrintable(out));
        QCOMPARE(out.mid(26), expected);
    }

    void appendsUtf8WithCrLf()
    {
        logOnce(QStringLiteral("中文"));
        logOnce(QStringLiteral("second"));
        const QByteArray bytes = readAll(logFilePath());
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("中文\r"));
        QVERIFY(lines[1].endsWith("second\r"));
    }

    void rotationBoundary()
    {
        // One line of "x" is the stamp (25), blank, tag (9), "  0  ", "x", CRLF.
        const qint64 lineSize = formatLogLine(QtDebugMsg, QMessageLogContext(), QStringLiteral("x")).toUtf8().size() + 2;
        // Old content: ASCII with a multi-byte character across the 1 MiB cut.
        QByteArray old(kLogRotateSize - 1 - lineSize, 'a');
        // After two more lines the kept tail starts at this offset; put "中"
        // one byte before it so the cut falls inside the character.
        const qint64 tailStart = kLogRotateSize - 1 + lineSize - kLogKeepSize;
        old.replace(int(tailStart - 1), 3, QByteArray("\xe4\xb8\xad"));
        writeFile(logFilePath(), old);

        logOnce(QStringLiteral("x"));
        QCOMPARE(QFileInfo(logFilePath()).size(), kLogRotateSize - 1);
        QVERIFY(!QFile::exists(logFilePath() + QStringLiteral(".bak")));

        writeFile(logFilePath() + QStringLiteral(".bak"), "older backup");
        const QByteArray beforeRotation = readAll(logFilePath());
        logOnce(QStringLiteral("x"));
        const QByteArray whole = readAll(logFilePath() + QStringLiteral(".bak"));
        QCOMPARE(whole.size(), int(kLogRotateSize - 1 + lineSize));
        QVERIFY(whole.startsWith(beforeRotation));
        const QByteArray kept = readAll(logFilePath());
        QCOMPARE(kept.size(), int(kLogKeepSize));
        QCOMPARE(kept, whole.right(int(kLogKeepSize)));
        QVERIFY(kept.startsWith("\xb8\xad"));   // byte-exact, not re-encoded
    }

    void concurrentWritersGiveWholeLines()
    {
        const int threads = 8, perThread = 200;
        QVector<QFuture<void>> futures;
        for (int t = 0; t < threads; ++t)
            futures << QtConcurrent::run([t] {
                for (int i = 0; i < perThread; ++i)
                    logOnce(QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, QLatin1Char('z'))));
            });
        for (auto& f : futures)
            f.waitForFinished();
        const QList<QByteArray> lines = readAll(logFilePath()).split('\n');
        QCOMPARE(lines.size(), threads * perThread + 1);
        const QRegularExpression re(QStringLiteral("^\\[[^\\]]{23}\\] <<Debug>>  0  thread \\d line \\d+ z{40}\\r$"));
        for (int i = 0; i < lines.size() - 1; ++i)
            QVERIFY2(re.match(QString::fromUtf8(lines[i])).hasMatch(), lines[i].constData());
    }

    // Per-packet lines are written only while the log goes to the file.
    void packetLinesFollowTheFileHandler()
    {
        installMessageHandler(consoleMessageHandler);
        QVERIFY(!lcPacket().isDebugEnabled());
        installMessageHandler(fileMessageHandler);
        QVERIFY(lcPacket().isDebugEnabled());
        qCDebug(lcPacket) << "packet line";
        installMessageHandler(consoleMessageHandler);
        qCDebug(lcPacket) << "not written";
        installMessageHandler(nullptr);
        const QByteArray log = readAll(logFilePath());
        QVERIFY(log.contains("packet line"));
        QVERIFY(!log.contains("not written"));
    }
};

QTEST_MAIN(TestLogging)
#include "test_logging.moc"
