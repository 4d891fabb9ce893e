#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QSslSocket;
class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// What one session of the fake dictation service does, in order, at each
// point of the exchange. Build it with the chain:
//   IatScript().atFrame(2).send(IatReply::result(1, "A", ...))
//              .atLastFrame().send(...).close();
class IatScript
{
public:
    enum Trigger { OnConnect, OnFrame, OnLastFrame };
    struct Action
    {
        enum Kind { Send, Close, Abort };
        Trigger trigger;
        int frame;   // OnFrame: after the n-th audio frame (1 = the first frame)
        Kind kind;
        QByteArray text;
        int closeCode;
    };

    IatScript& atConnect();
    IatScript& atFrame(int n);
    IatScript& atLastFrame();
    IatScript& send(const QByteArray& text);
    IatScript& close(int code = 1000);
    IatScript& abort();

    QList<Action> actions;

private:
    Trigger m_trigger = OnLastFrame;
    int m_frame = 0;
};

// Replies in the service's format.
namespace IatReply {
// One result. pgs "apd"/"rpl" (empty: no dynamic correction); rg the
// replaced range of "rpl". status 2 marks the last reply of a session.
QByteArray result(int sn, const QString& text, bool ls = false, int status = 1, const QString& pgs = QString(),
                  int rgFirst = 0, int rgLast = 0);
QByteArray error(int code, const QString& message = QStringLiteral("error"));
} // namespace IatReply

// One accepted connection as the service saw it.
struct IatSessionRecord
{
    QUrl requestUrl;
    QList<QJsonObject> frames;  // every message received, parsed
    QList<qint64> frameTimes;    // arrival of each, ms since the session opened
    int textMessages = 0;        // messages that came as text, not binary
    bool closed = false;
    int clientCloseCode = -1;    // close code the peer sent, -1 without one
    QByteArray audio() const;    // the decoded audio of all frames, in order
    // The part the service recognises: it takes at most 60 s of audio per
    // session and ignores the rest.
    static constexpr int kMaxSessionAudioBytes = 60 * 32000;
    QByteArray recognisedAudio() const;
    int lastFrames() const;      // frames with data.status 2
};

struct IatRefusal
{
    int httpStatus;
    QByteArray message;
    QUrl requestUrl;
};

// The iFlytek streaming dictation service ("/v2/iat") on 127.0.0.1 over
// TLS: checks the signed handshake URL as the service does (the signature
// recomputed from the query's host and date and the request line, the API
// key, a date within the allowed clock skew) and refuses with 401 or 403,
// records every frame of an accepted session and plays its script.
// Runs on the thread that creates it.
class FakeIatService : public QObject
{
    Q_OBJECT
public:
    explicit FakeIatService(const QSslConfiguration& serverConf, QObject* parent = nullptr);
    ~FakeIatService() override;

    quint16 port() const;
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    void setCredentials(const QString& apiKey, const QString& apiSecret);
    void setClock(std::function<QDateTime()> clock);
    void setMaxClockSkewSeconds(int seconds); // 300 like the service

    // Scripts are taken by accepted sessions in order; a session without
    // one of its own uses the default script (silence unless set).
    void addSession(const IatScript& script);
    void setDefaultScript(const IatScript& script);

    // Direct control of an open session, for exchanges a script cannot time.
    void sendToSession(int index, const QByteArray& text);
    void closeSession(int index, int code = 1000);

    QList<IatSessionRecord> sessions() const { return m_sessions; }
    QList<IatRefusal> refusals() const { return m_refusals; }
    int totalFrames() const;

signals:
    void sessionOpened(int index);
    void frameReceived(int session, int frame);
    void sessionClosed(int index);
    void refused(int httpStatus);

private:
    void onEncrypted(QSslSocket* socket);
    void onHandshakeData(QSslSocket* socket);
    bool checkRequest(const QByteArray& head, int* status, QByteArray* message, QUrl* url) const;
    void onWebSocket();
    void onMessage(int index, QWebSocket* ws, const QByteArray& data, bool text);
    void run(int index, QWebSocket* ws, IatScript::Trigger trigger, int frame);

    class Listener;
    Listener* m_listener = nullptr;
    QWebSocketServer* m_ws = nullptr;
    QSslConfiguration m_conf;
    QString m_apiKey, m_apiSecret;
    std::function<QDateTime()> m_clock;
    int m_maxSkew = 300;
    QList<IatScript> m_scripts;
    IatScript m_default;
    QList<IatScript> m_running;
    QList<IatSessionRecord> m_sessions;
    QList<IatRefusal> m_refusals;
    QList<QPointer<QWebSocket>> m_sockets;
    QList<QElapsedTimer> m_opened;
};
