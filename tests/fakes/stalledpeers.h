#pragma once
// Peers on 127.0.0.1 that fail a connection at each of its steps, for the
// bounds of the streaming clients: nothing listening, a connect never
// answered, a TLS handshake never answered, and a WebSocket upgrade never
// answered.
#include "tests/fakes/fakehttpsserver.h"

#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <memory>

// A port with nothing listening: taken and given back at once.
quint16 closedPort();

// Takes connections and never answers: a TLS handshake or a request sent
// to it waits for ever.
struct SilentPeer
{
    QTcpServer server;
    SilentPeer() { server.listen(QHostAddress::LocalHost, 0); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
};

// A listening socket whose queue of connections is full: a new connect
// gets no answer at all (the kernel drops its SYN).
class StalledConnectPeer
{
public:
    StalledConnectPeer();
    ~StalledConnectPeer();
    bool isValid() const { return m_port != 0; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    int m_listener = -1;
    int m_fillers[3] = {-1, -1, -1};
    quint16 m_port = 0;
};

// Completes the TLS handshake and never answers the HTTP request, so a
// WebSocket upgrade waits for ever.
class StalledUpgradePeer
{
public:
    explicit StalledUpgradePeer(const QSslConfiguration& serverConf);
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }
    // Upgrade requests that arrived.
    int requests() const { return m_server->requests().size(); }

private:
    std::unique_ptr<FakeHttpsServer> m_server;
};
