/*
 * Runs the log code against a real Log.txt in a temporary directory: the line format, appending,
 * rotation to a .bak file, writes from several threads, and the hand-over of early messages to the
 * handler chosen later. Some tests call fileMessageHandler directly through logOnce, others log
 * with qDebug through the installed handler. That handler belongs to the whole process, so it is
 * reset after each test, and the files and g_passedOn are cleared before the next. The early
 * message tests depend on order: install passedOnHandler, call keepEarlyMessages, log, then choose
 * a handler.
 */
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

// Opens without text mode, so CRLF reaches the checks unchanged. A missing file reads as an empty
// array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands for standard error: the handler in force before the early
// messages are kept.
QMutex g_passedOnMutex;
// Guarded by the mutex above, because Qt calls a message handler on whichever thread logs.
QStringList g_passedOn;
void passedOnHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_passedOnMutex);
    g_passedOn << message;
}

// Two lines split into three pieces, the last one empty, and that one is dropped. A missing file
// gives one empty piece and so an empty list.
QStringList logLines()
{
    QStringList lines = QString::fromUtf8(readAll(logFilePath())).split(QStringLiteral("\r\n"));
    lines.removeLast();   // after the last line end
    return lines;
}

// Skips the bracket and takes the 23 characters of the stamp: 10 for the date, a blank, and 12 for
// the time with milliseconds.
QDateTime lineTime(const QString& line)
{
    return QDateTime::fromString(line.mid(1, 23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// A failed check returns from this helper only, but still marks the running test as failed.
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
        // Also makes sure the tests write to the temporary directory and not to a real log.
        QCOMPARE(logFilePath(), m_dir.path() + QStringLiteral("/Log.txt"));
    }
    void init()
    {
        QFile::remove(logFilePath());
        // Left over from another test, a backup would spoil the check that no rotation has
        // happened yet.
        QFile::remove(logFilePath() + QStringLiteral(".bak"));
        QMutexLocker lock(&g_passedOnMutex);
        g_passedOn.clear();
    }
    // Runs even when a check has ended the test early, so a failed test does not leave its handler
    // to the next one.
    void cleanup() { installMessageHandler(nullptr); }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // Without a file name the place between the blanks stays empty, which gives two blanks
        // between the tag and the 0.
        QTest::newRow("debug, no context") << int(QtDebugMsg) << QByteArray() << 0 << "<<Debug>>  0  hello";
        QTest::newRow("warning") << int(QtWarningMsg) << QByteArray() << 0 << "<<Warning>>  0  hello";
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray() << 0 << "<<Critical>>  0  hello";
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray() << 0 << "<<Info>>  0  hello";
        // Of a path with backslashes only the last part, startup, is written.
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
        // An empty QByteArray still returns a valid pointer to "", so null is passed explicitly to
        // test a missing file name. The context keeps just the pointer, so file must live until
        // the line is formatted.
        QMessageLogContext ctx(file.isEmpty() ? nullptr : file.constData(), line, nullptr, nullptr);
        const QString out = formatLogLine(QtMsgType(type), ctx, QStringLiteral("hello"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ")).match(out).hasMatch(),
                 qPrintable(out));
        // The stamp takes 25 characters with its brackets and the blank one more, so the tag
        // starts at 26.
        QCOMPARE(out.mid(26), expected);
    }

    void appendsUtf8WithCrLf()
    {
        logOnce(QStringLiteral("中文"));
        logOnce(QStringLiteral("second"));
        const QByteArray bytes = readAll(logFilePath());
        const QList<QByteArray> lines = bytes.split('\n');
        // Two lines end in two '\n', which gives three pieces with an empty last one; each of the
        // others keeps its '\r'.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("中文\r"));
        QVERIFY(lines[1].endsWith("second\r"));
    }

    // Fills the log to one byte below the limit, where nothing may rotate yet, then adds the line
    // that crosses it.
    void rotationBoundary()
    {
        // One line of "x" is the stamp (25), blank, tag (9), "  0  ", "x", CRLF.
        const qint64 lineSize = formatLogLine(QtDebugMsg, QMessageLogContext(), QStringLiteral("x")).toUtf8().size() + 2;
        // Old content: ASCII with a multi-byte character across the 1 MiB cut.
        QByteArray old(kLogRotateSize - 1 - lineSize, 'a');
        // After two more lines the kept tail starts at this offset; put "中"
        // one byte before it so the cut falls inside the character.
        const qint64 tailStart = kLogRotateSize - 1 + lineSize - kLogKeepSize;
        // Three bytes replace three, so the file size and the offsets worked out from it stay
        // right. The first byte falls just before the cut, the other two after it.
        old.replace(int(tailStart - 1), 3, QByteArray("\xe4\xb8\xad"));
        writeFile(logFilePath(), old);

        logOnce(QStringLiteral("x"));
        // The line is 25 + 1 + 9 + 5 + 1 + 2 = 43 bytes long, which brings the file to exactly the
        // limit minus one.
        QCOMPARE(QFileInfo(logFilePath()).size(), kLogRotateSize - 1);
        QVERIFY(!QFile::exists(logFilePath() + QStringLiteral(".bak")));

        // An existing backup must be replaced; Qt's rename and copy refuse a target that exists.
        writeFile(logFilePath() + QStringLiteral(".bak"), "older backup");
        const QByteArray beforeRotation = readAll(logFilePath());
        logOnce(QStringLiteral("x"));
        const QByteArray whole = readAll(logFilePath() + QStringLiteral(".bak"));
        // The backup includes the line that crossed the limit, limit - 1 + 43 bytes in all, so
        // rotation comes after the write.
        QCOMPARE(whole.size(), int(kLogRotateSize - 1 + lineSize));
        QVERIFY(whole.startsWith(beforeRotation));
        const QByteArray kept = readAll(logFilePath());
        QCOMPARE(kept.size(), int(kLogKeepSize));
        // The end of the log is in both files: the new log starts with the last kLogKeepSize bytes
        // of the backup.
        QCOMPARE(kept, whole.right(int(kLogKeepSize)));
        QVERIFY(kept.startsWith("\xb8\xad"));   // byte-exact, not re-encoded
    }

    // The line count shows lost or split lines, and the pattern shows lines mixed into each other.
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
        // 8 threads with 200 lines each give 1600 lines, plus the empty piece after the last line
        // end.
        QCOMPARE(lines.size(), threads * perThread + 1);
        // Anchored at both ends, with exactly 40 z, so a line cut short or joined to another one
        // does not match.
        const QRegularExpression re(QStringLiteral("^\\[[^\\]]{23}\\] <<Debug>>  0  thread \\d line \\d+ z{40}\\r$"));
        for (int i = 0; i < lines.size() - 1; ++i)
            QVERIFY2(re.match(QString::fromUtf8(lines[i])).hasMatch(), lines[i].constData());
    }

    // Per-packet lines are written only while the log goes to the file.
    void packetLinesFollowTheFileHandler()
    {
        installMessageHandler(consoleMessageHandler);
        // Choosing a handler also switches the category, and qCDebug tests the category before it
        // builds the message, so packet lines cost little while they are off.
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

    // Messages logged before the handler is chosen go on to the handler in
    // force as before. Choosing the file handler writes them to Log.txt
    // first, in order, with their own levels and times, once each; choosing
    // the console handler drops them, also for a later switch to the file.
    void earlyMessagesFollowTheChoice_data()
    {
        QTest::addColumn<bool>("consoleFirst");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("file chosen") << false
                                     << QStringList{QStringLiteral("<<Warning>>  0  early warning"),
                                                    QStringLiteral("<<Debug>>  0  early debug"),
                                                    QStringLiteral("<<Debug>>  0  after the choice")};
        QTest::newRow("console chosen") << true << QStringList{QStringLiteral("<<Debug>>  0  after the choice")};
    }
    void earlyMessagesFollowTheChoice()
    {
        QFETCH(bool, consoleFirst);
        QFETCH(QStringList, expected);
        // Set before keepEarlyMessages(), which passes messages on to the handler in force at that
        // moment. It goes directly to Qt, so it does not count as the choice of a handler.
        qInstallMessageHandler(passedOnHandler);
        keepEarlyMessages();
        const QDateTime beforeWarning = QDateTime::currentDateTime();
        qWarning("early warning");
        // Puts a measurable gap between the two early messages for the time check at the end.
        QThread::msleep(50);
        qDebug("early debug");
        if (consoleFirst) {
            installMessageHandler(consoleMessageHandler);
            // The console choice alone must not create the log, not even an empty one.
            QVERIFY(!QFile::exists(logFilePath()));
        }
        installMessageHandler(fileMessageHandler);
        qDebug("after the choice");
        installMessageHandler(nullptr);
        {
            QMutexLocker lock(&g_passedOnMutex);
            // Two entries in both rows: early messages are passed on once, at the time they are
            // logged, and writing them to the file later does not pass them on again.
            QCOMPARE(g_passedOn, (QStringList{QStringLiteral("early warning"), QStringLiteral("early debug")}));
        }

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].mid(26), expected[i]);
        if (!consoleFirst) {
            // The warning's own time, not the time it was written.
            QVERIFY2(lineTime(lines[0]) >= beforeWarning.addMSecs(-1) && lineTime(lines[0]).msecsTo(lineTime(lines[2])) >= 50,
                     qPrintable(lines.join('\n')));
        }
    }

    // A modest number is kept: the first ones, and a line counting the rest.
    void earlyMessagesAreBounded()
    {
        qInstallMessageHandler(passedOnHandler);
        keepEarlyMessages();
        // Numbers 0 to kEarlyMessagesKept - 1 are kept; the seven after them are only counted.
        for (int i = 0; i < kEarlyMessagesKept + 7; ++i)
            qDebug("early %d", i);
        installMessageHandler(fileMessageHandler);
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), kEarlyMessagesKept + 1);
        QVERIFY(lines.first().endsWith(QStringLiteral("  early 0")));
        QVERIFY(lines[kEarlyMessagesKept - 1].endsWith(QStringLiteral("  early %1").arg(kEarlyMessagesKept - 1)));
        QVERIFY2(lines.last().contains(QStringLiteral("7 more messages")), qPrintable(lines.last()));
        QMutexLocker lock(&g_passedOnMutex);
        // The limit applies to what is kept, not to what is passed on: the earlier handler still
        // gets every message.
        QCOMPARE(g_passedOn.size(), kEarlyMessagesKept + 7);
    }

    // Threads that log while the file handler is chosen lose no line to the
    // switch and write none twice; each thread's lines stay in order.
    void choiceWhileThreadsLog()
    {
        qInstallMessageHandler(passedOnHandler);
        keepEarlyMessages();
        const int threads = 4, perThread = 20;
        // Counts the tasks that are running, so the handler is not chosen before all four have
        // started.
        QAtomicInt started;
        QVector<QFuture<void>> futures;
        for (int t = 0; t < threads; ++t)
            futures << QtConcurrent::run([t, &started] {
                started.fetchAndAddOrdered(1);
                for (int i = 0; i < perThread; ++i) {
                    qDebug("thread %d line %d", t, i);
                    // Twenty lines with 200 µs between them take at least 4 ms, so a choice made
                    // about 1 ms after the start falls among them.
                    QThread::usleep(200);
                }
            });
        while (started.loadAcquire() < threads)
            QThread::yieldCurrentThread();
        QThread::usleep(1000);
        installMessageHandler(fileMessageHandler);
        for (auto& f : futures)
            f.waitForFinished();
        const QStringList lines = logLines();
        // 4 threads with 20 lines each give 80: fewer means a line was lost in the switch, more
        // means one was written twice.
        QCOMPARE(lines.size(), threads * perThread);
        for (int t = 0; t < threads; ++t) {
            // Lines of different threads may mix freely, so each thread's lines are picked out and
            // must count up from 0 without a gap.
            int next = 0;
            for (const QString& line : lines) {
                if (line.contains(QStringLiteral("thread %1 ").arg(t))) {
                    QVERIFY2(line.endsWith(QStringLiteral("thread %1 line %2").arg(t).arg(next)), qPrintable(line));
                    ++next;
                }
            }
            QCOMPARE(next, perThread);
        }
    }
};

QTEST_MAIN(TestLogging)
#include "test_logging.moc"
