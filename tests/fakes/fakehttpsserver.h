#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>
#include <QThread>
#include <QUrl>

#include <functional>

struct FakeHttpRequest
{
    QByteArray method;
    QByteArray target;                   // path and query as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QUrl url() const { return QUrl(QString::fromLatin1(target)); }
};

struct FakeHttpResponse
{
    int status = 200;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool stall = false;   // accept the request and never answer
    int delayMs = 0;      // answer this much later (other connections go on meanwhile)
    bool closeEarly = false;  // close the connection without answering
    bool dropMidBody = false; // send the head and half the body, then drop the connection
};

class FakeHttpsServerWorker;

// An HTTPS/1.1 server on 127.0.0.1 running on its own thread, so that
// blocking clients on the test's thread can reach it. Each request is
// answered by the handler (called on the server's thread) and recorded.
// A configuration without a local certificate serves plain HTTP; port 0
// takes any free port (0 from port() when the port was taken).
class FakeHttpsServer
{
public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;

    FakeHttpsServer(const QSslConfiguration& serverConf, Handler handler, quint16 port = 0);
    ~FakeHttpsServer();

    quint16 port() const { return m_port; }
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    QList<FakeHttpRequest> requests() const;
    void setHandler(Handler handler);

private:
    friend class FakeHttpsServerWorker;
    FakeHttpResponse handle(const FakeHttpRequest& request);

    QThread m_thread;
    FakeHttpsServerWorker* m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    Handler m_handler;
    QList<FakeHttpRequest> m_requests;
};
