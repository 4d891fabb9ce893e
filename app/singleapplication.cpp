#include "app/singleapplication.h"

#include "base/appdir.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {
constexpr char kMessage[] = "isRunnings";
}

QString SingleApplication::defaultServerName()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QByteArray dirHash =
        QCryptographicHash::hash(QDir::cleanPath(appDir()).toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name = QStringLiteral("%1-%2-%3").arg(exe).arg(::getuid()).arg(QString::fromLatin1(dirHash));
    // A full path in the user's own runtime folder keeps other users from
    // taking or squatting the name; without one Qt uses the temp folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime + QLatin1Char('/') + name;
    return name;
}

SingleApplication::SingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    m_serverName = defaultServerName();
    m_running = false;

    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (socket.waitForConnected(1000)) {
        m_running = true;
        qDebug() << "DATA: isRunnings";
        socket.write(kMessage);
        // Make sure the text leaves before this process exits.
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
        return;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::NewLocalConnection);
    if (!m_server->listen(m_serverName)) {
        if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
            // Either a name left behind by a crashed instance, or an instance
            // that started at the same moment: only a name nobody answers on
            // is removed.
            QLocalSocket again;
            again.connectToServer(m_serverName, QIODevice::ReadWrite);
            if (again.waitForConnected(1000)) {
                m_running = true;
                qDebug() << "DATA: isRunnings";
                again.write(kMessage);
                again.waitForBytesWritten(1000);
                delete m_server;
                m_server = nullptr;
                return;
            }
            QLocalServer::removeServer(m_serverName);
            m_server->listen(m_serverName);
        }
    }
}

SingleApplication::~SingleApplication() = default;

void SingleApplication::NewLocalConnection()
{
    QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    connect(socket, &QLocalSocket::readyRead, this, &SingleApplication::socketReadyReadHandler);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) {
        readFrom(socket);
        showMainWindow();
        return;
    }
    // The window comes up once the peer's text has come, when the peer
    // goes, or after the wait, whatever the text says; the event loop runs
    // on meanwhile.
    auto* wait = new QTimer(socket);
    wait->setSingleShot(true);
    auto shown = std::make_shared<bool>(false);
    auto show = [this, wait, shown] {
        if (*shown)
            return;
        *shown = true;
        wait->stop();
        showMainWindow();
    };
    connect(socket, &QLocalSocket::readyRead, wait, show);
    connect(socket, &QLocalSocket::disconnected, wait, show);
    connect(wait, &QTimer::timeout, wait, show);
    wait->start(m_readWaitMs);
}

void SingleApplication::showMainWindow()
{
    if (mainWindow) {
        mainWindow->raise();
        mainWindow->showNormal();
    }
}

void SingleApplication::socketReadyReadHandler()
{
    readFrom(qobject_cast<QLocalSocket*>(sender()));
}

void SingleApplication::readFrom(QLocalSocket* socket)
{
    if (!socket)
        return;
    const QString text = QString::fromUtf8(socket->readAll());
    qDebug() << "DATA:" << text;
    if (mainWindow && text == QLatin1String(kMessage))
        mainWindow->showNormal();
}
