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

public slots:
    void socketReadyReadHandler();

private slots:
    void NewLocalConnection();

private:
    void readFrom(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QString m_serverName;
    bool m_running = false;
};
