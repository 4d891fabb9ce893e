/*
 * Sends Qt's messages to standard error or to a log file that is rotated by size, with an optional
 * sink that receives each file line. Messages logged before a handler is chosen are passed on at
 * once and also kept in memory; installMessageHandler then writes them to the file ahead of newer
 * lines. File, sink and rotation share one log lock, and the early messages have their own. Where
 * both are needed, the log lock is taken first.
 */
#include "base/logging.h"

#include "base/appdir.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QVector>

#include <cstdio>
#include <utility>

namespace {

// Read and replaced under the log lock, and also called under it. A sink must therefore not call
// copyLogFile or setLogLineSink, which would wait for the same lock forever.
LogLineSink g_sink;

// Set while this thread is inside fileMessageHandler: a message raised by
// the handler's own file work goes to standard error instead of locking the
// mutex a second time.
thread_local bool t_inFileHandler = false;

// A function-local static is built on first use, so messages logged while other globals are still
// being constructed find a ready mutex.
QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

const char* fileTag(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "<<Debug>>";
    case QtWarningMsg: return "<<Warning>>";
    case QtCriticalMsg: return "<<Critical>>";
    case QtFatalMsg: return "<<Fatal>>";
    case QtInfoMsg: return "<<Info>>";
    }
    return "";
}

// Runs under the log lock. The whole log becomes the single ".bak" and a new file starts with its
// last kLogKeepSize bytes, which may begin in the middle of a line. If a step before the rename
// fails, the log stays as it is and the next line tries again.
void rotateIfNeeded(const QString& path)
{
    QFile file(path);
    if (file.size() < kLogRotateSize)
        return;
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    file.seek(size - kLogKeepSize);
    const QByteArray tail = file.read(kLogKeepSize);
    // The file is closed before the rename because Windows does not rename a file that is open
    // this way. The old backup goes first, since QFile::rename does not overwrite.
    file.close();
    const QString bak = path + QStringLiteral(".bak");
    if (QFile::exists(bak) && !QFile::remove(bak))
        return;
    if (!QFile::rename(path, bak))
        return;
    QFile fresh(path);
    if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fresh.write(tail);
}

// Appends one line to Log.txt and hands it to the sink. The caller holds the
// log lock.
void appendLine(const QString& line)
{
    const QString path = logFilePath();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write((line + QStringLiteral("\r\n")).toUtf8());
        file.close();
        rotateIfNeeded(path);
    }
    // The sink gets the line even when the file could not be opened.
    if (g_sink)
        g_sink(line);
}

// A message logged before the handler was chosen, with what formatLogLine
// needs of its context (copied: the context's texts may not outlive it).
struct EarlyMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QString message;
    QDateTime time;
};

struct EarlyMessages
{
    QMutex mutex;
    bool keeping = false;
    QtMessageHandler passOn = nullptr;   // the handler in force before
    QtMessageHandler chosen = nullptr;   // once keeping has ended
    QVector<EarlyMessage> kept;
    int notKept = 0;
};

EarlyMessages& earlyMessages()
{
    static EarlyMessages early;
    return early;
}

// The handler is called only after the lock is released. fileMessageHandler takes the log lock,
// and installMessageHandler takes the early lock while holding that one, so calling it under the
// early lock could deadlock.
void earlyMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    EarlyMessages& early = earlyMessages();
    QtMessageHandler handler;
    {
        QMutexLocker lock(&early.mutex);
        if (early.keeping) {
            handler = early.passOn;
            if (early.kept.size() < kEarlyMessagesKept)
                early.kept.append(
                    {type, QByteArray(context.file), context.line, message, QDateTime::currentDateTime()});
            else
                ++early.notKept;
        } else {
            // Reached here on another thread just as the handler was chosen.
            handler = early.chosen ? early.chosen : early.passOn;
        }
    }
    if (handler)
        handler(type, context, message);
}

} // namespace

QString logFilePath()
{
    static const QString path = appDir() + QStringLiteral("/Log.txt");
    return path;
}

// The lock keeps lines and rotation out while copying. QFile::copy does not overwrite, hence the
// removal of the target, which is left alone when there is no log.
bool copyLogFile(const QString& target)
{
    QMutexLocker lock(&logMutex());
    const QString path = logFilePath();
    if (!QFile::exists(path))
        return false;
    QFile::remove(target);
    return QFile::copy(path, target);
}

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& time)
{
    QString fileName = context.file ? QString::fromLocal8Bit(context.file) : QString();
    const int slash = fileName.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0)
        fileName = fileName.mid(slash + 1);
    const QString where = QStringLiteral("%1 %2 ").arg(fileName).arg(context.line);
    return time.toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz]"))
        + QLatin1Char(' ') + QLatin1String(fileTag(type))
        + QLatin1Char(' ') + where
        + QLatin1Char(' ') + message;
}

void consoleMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* format = nullptr;
    switch (type) {
    case QtDebugMsg: format = "Debug: %s (%s:%u, %s  %s)\n"; break;
    case QtWarningMsg: format = "Warning: %s (%s:%u, %s  %s)\n"; break;
    case QtCriticalMsg: format = "Critical: %s (%s:%u, %s  %s)\n"; break;
    case QtFatalMsg: format = "Fatal: %s (%s:%u, %s  %s)\n"; break;
    case QtInfoMsg: format = "Info: %s (%s:%u, %s  %s)\n"; break;
    }
    if (!format)
        return;
    const QByteArray local = message.toLocal8Bit();
    // The context's texts can be null, which %s must not receive, so an empty string takes their
    // place.
    std::fprintf(stderr, format, local.constData(), context.file ? context.file : "",
                 static_cast<unsigned>(context.line), context.function ? context.function : "",
                 context.category ? context.category : "");
}

void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_inFileHandler) {
        consoleMessageHandler(type, context, message);
        return;
    }
    t_inFileHandler = true;
    {
        QMutexLocker lock(&logMutex());
        appendLine(formatLogLine(type, context, message));
    }
    t_inFileHandler = false;
}

// Waits for a line in progress, so once this returns the previous sink is no longer called.
void setLogLineSink(LogLineSink sink)
{
    QMutexLocker lock(&logMutex());
    g_sink = std::move(sink);
}

namespace {
// The QtInfoMsg threshold leaves debug output off until setPacketLogging enables it.
QLoggingCategory& packetCategory()
{
    static QLoggingCategory category("tavrik.packet", QtInfoMsg);
    return category;
}
} // namespace

const QLoggingCategory& lcPacket()
{
    return packetCategory();
}

void installMessageHandler(QtMessageHandler handler)
{
    {
        // Under the log lock, lines of other threads that already reach the
        // chosen handler wait until the kept ones are written before them.
        QMutexLocker lock(&logMutex());
        qInstallMessageHandler(handler);
        EarlyMessages& early = earlyMessages();
        QVector<EarlyMessage> kept;
        int notKept = 0;
        {
            // The kept messages are swapped out so that writing them does not hold the early lock.
            QMutexLocker earlyLock(&early.mutex);
            early.keeping = false;
            early.chosen = handler;
            kept.swap(early.kept);
            std::swap(notKept, early.notKept);
        }
        // Other handlers get no replay; the kept messages were already shown by the handler in
        // force when they arrived.
        if (handler == fileMessageHandler && (!kept.isEmpty() || notKept > 0)) {
            // A message raised while writing goes to standard error.
            t_inFileHandler = true;
            for (const EarlyMessage& m : kept) {
                const char* file = m.file.isEmpty() ? nullptr : m.file.constData();
                const QMessageLogContext context(file, m.line, nullptr, nullptr);
                appendLine(formatLogLine(m.type, context, m.message, m.time));
            }
            if (notKept > 0) {
                appendLine(formatLogLine(QtWarningMsg, QMessageLogContext(),
                                         QStringLiteral("%1 more messages before the log was chosen went to "
                                                        "standard error only").arg(notKept)));
            }
            t_inFileHandler = false;
        }
    }
    setPacketLogging(handler == fileMessageHandler);
}

void keepEarlyMessages()
{
    EarlyMessages& early = earlyMessages();
    QMutexLocker lock(&early.mutex);
    early.kept.clear();
    early.notKept = 0;
    early.keeping = true;
    early.chosen = nullptr;
    // The early lock is still held, so a message arriving on another thread waits until passOn is
    // set. On a second call the previous handler is earlyMessageHandler itself; storing it would
    // make it call itself without end.
    const QtMessageHandler before = qInstallMessageHandler(earlyMessageHandler);
    if (before != earlyMessageHandler)
        early.passOn = before;
}

void setPacketLogging(bool on)
{
    packetCategory().setEnabled(QtDebugMsg, on);
}
