/*
 * Sets up loopback peers that leave a client waiting, and finds a port that refuses it. The
 * stalled connect needs raw sockets to control the length of the listen queue; the stalled upgrade
 * is an HTTPS server whose handler marks its response as stalled.
 */
#include "tests/fakes/stalledpeers.h"

#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The local server's destructor closes the port on return.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// m_port is set last, so an early return leaves isValid() false.
StalledConnectPeer::StalledConnectPeer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    // Fill the queue: it is never accepted from, so later connects stall.
    for (int& filler : m_fillers) {
        // Made non-blocking below, or the constructor itself would hang once the queue is full.
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (filler < 0)
            continue;
        ::fcntl(filler, F_SETFL, ::fcntl(filler, F_GETFL) | O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    QThread::msleep(50);
    m_port = ntohs(addr.sin_port);
}

// The fillers stay open until here, as they keep the queue full.
StalledConnectPeer::~StalledConnectPeer()
{
    for (int filler : m_fillers)
        if (filler >= 0)
            ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}

StalledUpgradePeer::StalledUpgradePeer(const QSslConfiguration& serverConf)
    : m_server(std::make_unique<FakeHttpsServer>(serverConf, [](const FakeHttpRequest&) {
        FakeHttpResponse r;
        r.stall = true;
        return r;
    }))
{
}
