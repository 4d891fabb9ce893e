/*
 * Routes Qt's log messages to Log.txt, the log window or standard error, depending on which
 * message handler is installed. The file handler formats a line, appends it and rotates the file,
 * then posts the line to the window if the window's flag is 0. The window's buttons and logSwitch
 * pick the output by installing a handler and, for the file handler, setting that flag. One mutex
 * covers the file work and the handler's use of the window pointer, so messages may come from
 * several threads.
 */
#include "app/logging.h"

#include "app/appdir.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

LogWidget* g_logWidget = nullptr;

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

// Moves a full log to the .bak file and starts a new one with its tail. At exactly 10485760 bytes
// the read starts at offset 9437184. The caller holds the mutex and has closed its own handle.
// Giving up at any step up to the rename leaves the log in place, and the next message tries
// again.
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
    // QFile::rename does not overwrite an existing file, so the previous backup has to go first.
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
    // The first call fixes the path for the whole run. appDir() can fall back to the current
    // directory while no application object exists, so the moment of that call matters.
    static const QString path = appDir() + QStringLiteral("/Log.txt");
    return path;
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
    // The context's pointers may be null, which %s must not receive, so empty strings take their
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
        // Held until the line is posted: the window's destructor takes the same mutex, so the
        // window cannot go away between the check and the post.
        QMutexLocker lock(&logMutex());
        const QString path = logFilePath();
        QFile file(path);
        const QString line = formatLogLine(type, context, message);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write((line + QStringLiteral("\r\n")).toUtf8());
            file.close();
            // Runs after the close, so that the new line is counted in the size and no open handle
            // is left on the file being renamed.
            rotateIfNeeded(path);
        }
        // With "to window" chosen the log window shows the lines too.
        if (g_logWidget && g_logWidget->outputFlag() == 0)
            QMetaObject::invokeMethod(g_logWidget, "logOutputed", Qt::QueuedConnection, Q_ARG(QString, line));
    }
    t_inFileHandler = false;
}

LogWidget::LogWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LogWidget"));
    resize(685, 468);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_toControl = new QRadioButton(this);
    m_toControl->setObjectName(QStringLiteral("radioButton_toControl"));
    m_toControl->setChecked(true);
    m_toFile = new QRadioButton(this);
    m_toFile->setObjectName(QStringLiteral("radioButton_ToFile"));
    m_toDebug = new QRadioButton(this);
    m_toDebug->setObjectName(QStringLiteral("radioButton_ToDebug"));
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(m_toControl);
    row->addWidget(m_toFile);
    row->addWidget(m_toDebug);
    row->addWidget(m_clear);
    grid->addLayout(row, 0, 0);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("plainTextEdit"));
    grid->addWidget(m_view, 1, 0);
    retranslateUi();

    connect(m_toFile, &QRadioButton::clicked, this, &LogWidget::on_radioButton_ToFile_clicked);
    connect(m_toControl, &QRadioButton::clicked, this, &LogWidget::on_radioButton_toControl_clicked);
    connect(m_toDebug, &QRadioButton::clicked, this, &LogWidget::on_radioButton_ToDebug_clicked);
    connect(m_clear, &QPushButton::clicked, this, &LogWidget::on_pushButton_clicked);
    connect(this, &LogWidget::logOutputed, this, &LogWidget::showLog);
    // Registered last, once the view and the connection to showLog exist, so the handler finds
    // only a window that can take lines.
    QMutexLocker lock(&logMutex());
    g_logWidget = this;
}

LogWidget::~LogWidget()
{
    QMutexLocker lock(&logMutex());
    // A window built later may have taken over the pointer; only the registered one clears it.
    if (g_logWidget == this)
        g_logWidget = nullptr;
}

LogWidget* LogWidget::instance()
{
    return g_logWidget;
}

void LogWidget::retranslateUi()
{
    setWindowTitle(tr("日志窗口"));
    m_toControl->setText(tr("输出至窗口"));
    m_toFile->setText(tr("输出至文件"));
    m_toDebug->setText(tr("输出至Debug"));
    m_clear->setText(tr("清除日志"));
}

void LogWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void LogWidget::on_radioButton_ToFile_clicked()
{
    m_flag = 1;
    qInstallMessageHandler(fileMessageHandler);
}

void LogWidget::on_radioButton_toControl_clicked()
{
    m_flag = 0;
    qInstallMessageHandler(fileMessageHandler);
}

void LogWidget::showLog(QString log)
{
    // An empty document counts one character, hence the minus 1. Beyond 2097152 characters the
    // whole view is emptied before the new line goes in.
    if (m_view->document()->characterCount() - 1 > 2097152)
        m_view->clear();
    m_view->appendPlainText(log);
}

void LogWidget::on_radioButton_ToDebug_clicked()
{
    qInstallMessageHandler(consoleMessageHandler);
}

void LogWidget::on_pushButton_clicked()
{
    m_view->clear();
}

// Switches the output from code, and does nothing but log when no window exists. With toFile the
// flag becomes 1, so lines go to the file and not to the window; otherwise the flag stays as it
// was, since the console handler does not read it.
void LogWidget::logSwitch(bool toFile)
{
    if (!g_logWidget) {
        qDebug() << "LogWidget::logSwitch" << "; 2";
        return;
    }
    qDebug() << "LogWidget::logSwitch" << "; 1";
    if (toFile) {
        g_logWidget->m_flag = 1;
        qInstallMessageHandler(fileMessageHandler);
    } else {
        qInstallMessageHandler(consoleMessageHandler);
    }
}

void showLogWindow()
{
    if (g_logWidget)
        g_logWidget->show();
}
