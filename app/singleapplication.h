#pragma once
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLocalServer;
class QLocalSocket;

// The application object; only one instance runs per executable, user and
// program directory. A second start tells the first over a local socket
// ("isRunnings") and the first shows its main window.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    bool isRunning() const { return m_running; }
    QString serverName() const { return m_serverName; }

    // The window shown on a second start; set by main once it exists.
    QPointer<QWidget> mainWindow;

    // The local socket name: the executable's file name, the user id and the
    // program directory, in the user's runtime folder when there is one.
    static QString defaultServerName();

    // How long a connection that has said nothing yet is given before the
    // window is shown all the same (2000 ms).
    static constexpr int kReadWaitMs = 2000;
    void setReadWait(int ms) { m_readWaitMs = ms; }

public slots:
    void socketReadyReadHandler();

private slots:
    void NewLocalConnection();

private:
    void readFrom(QLocalSocket* socket);
    void showMainWindow();

    QLocalServer* m_server = nullptr;
    QString m_serverName;
    bool m_running = false;
    int m_readWaitMs = kReadWaitMs;
};
