/*
 * Shows log lines in a window and lets the user choose where messages go. The constructor
 * registers a sink for log lines; while m_flag is 0 it queues logOutputed, which showLog turns
 * into appended text. The radio buttons and logSwitch swap the message handler, and m_flag tells
 * window output from file output, as both use the same handler. g_logWidget points to the latest
 * window, and the static entry points also work while it is null.
 */
#include "widgets/logwidget.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
LogWidget* g_logWidget = nullptr;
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
    // setChecked does not emit clicked, so creating the window installs no message handler.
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
    g_logWidget = this;
    // With "to window" chosen the log window shows the lines too.
    setLogLineSink([this](const QString& line) {
        // The queued call copies the line and runs in the widget's thread, so a line logged from
        // another thread does not touch the text view there.
        if (m_flag.load() == 0)
            QMetaObject::invokeMethod(this, "logOutputed", Qt::QueuedConnection, Q_ARG(QString, line));
    });
}

LogWidget::~LogWidget()
{
    // Only the window registered last removes the sink, so deleting an older one leaves its
    // successor's in place. The removal is needed because the sink captures this.
    if (g_logWidget == this) {
        setLogLineSink({});
        g_logWidget = nullptr;
    }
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
    // Set before the handler is installed, so lines passing through it already find the new value.
    m_flag = 1;
    installMessageHandler(fileMessageHandler);
}

void LogWidget::on_radioButton_toControl_clicked()
{
    m_flag = 0;
    installMessageHandler(fileMessageHandler);
}

void LogWidget::showLog(QString log)
{
    // An empty document counts one character, hence the - 1. Past 2097152 characters the whole
    // view is emptied before appending, so the newest line is kept.
    if (m_view->document()->characterCount() - 1 > 2097152)
        m_view->clear();
    m_view->appendPlainText(log);
}

void LogWidget::on_radioButton_ToDebug_clicked()
{
    // Only the handler changes here; m_flag keeps its last value.
    installMessageHandler(consoleMessageHandler);
}

void LogWidget::on_pushButton_clicked()
{
    m_view->clear();
}

// The log switch of the settings and diagnostics pages: it takes effect at
// once, whether or not a log window was ever opened.
void LogWidget::logSwitch(bool toFile)
{
    // Logged before the switch, so this line still goes through the previous handler.
    qDebug() << "LogWidget::logSwitch" << (g_logWidget ? "; 1" : "; 2");
    if (toFile) {
        if (g_logWidget)
            g_logWidget->m_flag = 1;
        installMessageHandler(fileMessageHandler);
    } else {
        installMessageHandler(consoleMessageHandler);
    }
}

// Does nothing until a LogWidget exists; it does not create one.
void showLogWindow()
{
    if (g_logWidget)
        g_logWidget->show();
}
