#pragma once
#include "base/logging.h"

#include <QWidget>

#include <atomic>

class QPlainTextEdit;
class QRadioButton;
class QPushButton;

// A small log window with the choice of output. At most one exists.
class LogWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LogWidget(QWidget* parent = nullptr);
    ~LogWidget() override;

    // Installs the file handler (toFile) or the console handler.
    static void logSwitch(bool toFile);
    static LogWidget* instance();

    int outputFlag() const { return m_flag.load(); }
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
    // Read by the file handler on any thread.
    std::atomic<int> m_flag{0};
};

void showLogWindow();
