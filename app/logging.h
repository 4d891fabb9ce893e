#pragma once
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QPlainTextEdit;
class QRadioButton;
class QPushButton;

// Writes each message to standard error.
void consoleMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
// Appends each message as one line to Log.txt in the program directory and
// rotates the file at 10 MiB, keeping its last 1 MiB.
void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Builds the Log.txt line (without its line end) for one message.
QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message);
QString logFilePath();

constexpr qint64 kLogRotateSize = 10485760;   // 10 MiB
constexpr qint64 kLogKeepSize = 1048576;      // 1 MiB

// A small log window with the choice of output. At most one exists.
class LogWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LogWidget(QWidget* parent = nullptr);
    ~LogWidget() override;

    static void logSwitch(bool toFile);
    static LogWidget* instance();

    int outputFlag() const { return m_flag; }
    QPlainTextEdit* view() const { return m_view; }

signals:
    void logOutputed(QString log);

public slots:
    void on_radioButton_ToFile_clicked();
    void on_radioButton_toControl_clicked();
    void showLog(QString log);
    void on_radioButton_ToDebug_clicked();
    void on_pushButton_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QPlainTextEdit* m_view = nullptr;
    QRadioButton* m_toControl = nullptr;
    QRadioButton* m_toFile = nullptr;
    QRadioButton* m_toDebug = nullptr;
    QPushButton* m_clear = nullptr;
    int m_flag = 0;
};

void showLogWindow();
