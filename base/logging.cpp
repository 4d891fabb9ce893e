#include "base/logging.h"

#include "base/appdir.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMutex>

#include <cstdio>

namespace {

LogLineSink g_sink;

// Set while this thread is inside fileMessageHandler: a message raised by
// the handler's own file work goes to standard error instead of locking the
// mutex a second time.
thread_local bool t_inFileHandler = false;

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

} // namespace

QString logFilePath()
{
    static const QString path = appDir() + QStringLiteral("/Log.txt");
    return path;
}

bool copyLogFile(const QString& target)
{
    QMutexLocker lock(&logMutex());
    const QString path = logFilePath();
    if (!QFile::exists(path))
        return false;
    QFile::remove(target);
    return QFile::copy(path, target);
}

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QString fileName = context.file ? QString::fromLocal8Bit(context.file) : QString();
    const int slash = fileName.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0)
        fileName = fileName.mid(slash + 1);
    const QString where = QStringLiteral("%1 %2 ").arg(fileName).arg(context.line);
    return QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz]"))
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
        const QString path = logFilePath();
        QFile file(path);
        const QString line = formatLogLine(type, context, message);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write((line + QStringLiteral("\r\n")).toUtf8());
            file.close();
            rotateIfNeeded(path);
        }
        if (g_sink)
            g_sink(line);
    }
    t_inFileHandler = false;
}

void setLogLineSink(LogLineSink sink)
{
    QMutexLocker lock(&logMutex());
    g_sink = std::move(sink);
}

namespace {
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
    qInstallMessageHandler(handler);
    setPacketLogging(handler == fileMessageHandler);
}

void setPacketLogging(bool on)
{
    packetCategory().setEnabled(QtDebugMsg, on);
}
