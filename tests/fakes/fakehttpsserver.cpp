/*
 * Accepts connections on a private thread, collects bytes until a request is complete, and writes
 * back what the handler returns, including scripted delays, stalls and broken connections. The
 * worker and its sockets live on that thread, so they are created for it, started and deleted
 * through blocking calls from the owner. The owner's mutex guards the handler and the list of
 * requests, which both threads use.
 */
#include "tests/fakes/fakehttpsserver.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QSemaphore>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

class FakeHttpsServerWorker : public QTcpServer
{
public:
    FakeHttpsServerWorker(FakeHttpsServer* owner, const QSslConfiguration& conf)
        : m_owner(owner), m_conf(conf) {}

protected:
    void incomingConnection(qintptr fd) override
    {
        // Without a certificate the server speaks plain HTTP.
        const bool tls = !m_conf.localCertificate().isNull();
        // The worker is the parent, so sockets still open when the server is destroyed are deleted
        // with it, on its own thread.
        QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            return;
        }
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (auto* ssl = qobject_cast<QSslSocket*>(socket)) {
            ssl->setSslConfiguration(m_conf);
            ssl->startServerEncryption();
        }
    }

private:
    void onData(QTcpSocket* socket)
    {
        // Bytes of an unfinished request wait in a property of the socket, which keeps connections
        // apart without a table.
        QByteArray buf = socket->property("buf").toByteArray() + socket->readAll();
        for (;;) {
            const int headerEnd = buf.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                break;
            FakeHttpRequest req;
            const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0);
            req.target = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = req.headers.value("content-length").toInt();
            // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a
            // Content-Length of 20, 124 bytes are needed; until then the loop ends and the buffer
            // is kept. A missing length counts as 0.
            if (buf.size() < headerEnd + 4 + length)
                break;
            req.body = buf.mid(headerEnd + 4, length);
            buf.remove(0, headerEnd + 4 + length);
            // The handler runs on this thread, so a slow one holds up the other connections too;
            // delayMs does not.
            const FakeHttpResponse resp = m_owner->handle(req);
            if (resp.stall)
                continue;
            if (resp.closeEarly) {
                socket->abort();
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + " X\r\n";
            out += "Content-Type: " + resp.contentType + "\r\n";
            for (const auto& h : resp.headers)
                out += h.first + ": " + h.second + "\r\n";
            out += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n" + resp.body;
            if (resp.dropMidBody) {
                // The head still announces the full length. Of a 10-byte body 6 bytes are cut and
                // 4 are sent.
                socket->write(out.left(out.size() - resp.body.size() / 2 - 1));
                // abort() discards unsent data, so the partial reply has to be pushed out first.
                socket->flush();
                socket->abort();
                return;
            }
            if (resp.delayMs > 0) {
                // With the socket as context the timer is dropped if the client disconnects and
                // the socket is deleted before the delay is over.
                QTimer::singleShot(resp.delayMs, socket, [socket, out] {
                    socket->write(out);
                    socket->disconnectFromHost();
                });
                continue;
            }
            socket->write(out);
            socket->disconnectFromHost();
        }
        socket->setProperty("buf", buf);
    }

    FakeHttpsServer* m_owner;
    QSslConfiguration m_conf;
};

FakeHttpsServer::FakeHttpsServer(const QSslConfiguration& serverConf, Handler handler, quint16 port)
    : m_handler(std::move(handler))
{
    m_thread.start();
    m_worker = new FakeHttpsServerWorker(this, serverConf);
    m_worker->moveToThread(&m_thread);
    // The blocking call needs the thread's event loop, hence the start above. It also guarantees
    // that m_port is set when the constructor returns.
    QMetaObject::invokeMethod(m_worker, [this, port] { m_worker->listen(QHostAddress::LocalHost, port); m_port = m_worker->serverPort(); },
                              Qt::BlockingQueuedConnection);
}

FakeHttpsServer::~FakeHttpsServer()
{
    // Sockets and timers must be deleted on their own thread, while its loop still runs.
    // Destroying the server from inside a handler would therefore deadlock.
    QMetaObject::invokeMethod(m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QList<FakeHttpRequest> FakeHttpsServer::requests() const
{
    QMutexLocker l(&m_mutex);
    return m_requests;
}

void FakeHttpsServer::setHandler(Handler handler)
{
    QMutexLocker l(&m_mutex);
    m_handler = std::move(handler);
}

FakeHttpResponse FakeHttpsServer::handle(const FakeHttpRequest& request)
{
    Handler h;
    {
        QMutexLocker l(&m_mutex);
        // Recorded before the handler runs, so stalled and dropped requests appear in requests()
        // as well.
        m_requests << request;
        // The handler is copied and called without the lock, so it may itself call requests() or
        // setHandler(). A replacement takes effect with the next request.
        h = m_handler;
    }
    return h ? h(request) : FakeHttpResponse{404, "text/plain", {}, "not found", false};
}
