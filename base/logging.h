#pragma once
#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <functional>

// Writes each message to standard error.
void consoleMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
// Appends each message as one line to Log.txt in the program directory and
// rotates the file at 10 MiB, keeping its last 1 MiB.
void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Builds the Log.txt line (without its line end) for one message logged at
// time.
QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& time = QDateTime::currentDateTime());
QString logFilePath();
// Copies Log.txt as it stands to target, between two lines of the file
// handler, so that an upload reads a whole file whatever logs meanwhile.
// False when there is no log file or the copy fails.
bool copyLogFile(const QString& target);

constexpr qint64 kLogRotateSize = 10485760;   // 10 MiB
constexpr qint64 kLogKeepSize = 1048576;      // 1 MiB

// Receives every line the file handler writes, under the log lock, while
// set (the log window's "to window" output). Empty removes it.
using LogLineSink = std::function<void(const QString& line)>;
void setLogLineSink(LogLineSink sink);

// The per-packet lines of the audio path (one or more per 7.5 ms while
// recording). Their debug level is on only while the log goes to the file,
// so with file logging off they cost one flag test each.
Q_DECLARE_LOGGING_CATEGORY(lcPacket)

// Installs the handler (fileMessageHandler, consoleMessageHandler or null)
// and switches the per-packet lines on exactly for the file handler. The
// first choice after keepEarlyMessages() ends the keeping: the file handler
// first writes the kept messages to Log.txt, any other handler drops them.
void installMessageHandler(QtMessageHandler handler);
// Switches the per-packet lines on or off without changing the handler.
void setPacketLogging(bool on);

// Until a handler is chosen with installMessageHandler, passes every message
// on to the handler in force (Qt's own writes to standard error) and keeps
// a copy with its time, so that messages logged before the log file is
// chosen (the read of isLog itself may warn) still reach Log.txt. At most
// kEarlyMessagesKept are kept; the log counts the rest.
void keepEarlyMessages();
constexpr int kEarlyMessagesKept = 100;
