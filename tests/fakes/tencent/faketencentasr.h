#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QPair>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

class QWebSocket;
class QWebSocketServer;

// A Tencent Cloud real-time speech recognition service on 127.0.0.1 (TLS
// WebSocket, "/asr/v2/<appid>?<signed query>"). It checks each connection's
// signature as the provider does: the parameters other than "signature"
// sorted by name, host + path + "?" + query signed with HMAC-SHA1 under the
// secret key. A bad address or signature gets the provider's error reply and
// a close; otherwise the handshake reply, then the scripted results as audio
// arrives, the rest after the end message, and the last reply ("final": 1).
//
// Runs on the thread that creates it (an event loop is needed). Point a
// client at it with the service.ini key tencent/asrHost = host().
class FakeTencentAsr : public QObject
{
    Q_OBJECT
public:
    // One scripted result.
    struct Reply
    {
        int afterAudioBytes = 0; // sent once this much audio has arrived
        bool afterEnd = false;   // sent only after the end message
        int index = 0;           // sentence number
        int sliceType = 1;       // 0 sentence start, 1 provisional, 2 sentence end
        QString text;
        QString raw;             // when set, sent as it stands instead of a result
    };

    // Listens on port of 127.0.0.1 (0: any free port).
    explicit FakeTencentAsr(const QSslConfiguration& serverConf, QObject* parent = nullptr, quint16 port = 0);
    ~FakeTencentAsr() override;

    bool isListening() const;
    quint16 port() const;
    QString host() const; // "127.0.0.1:<port>"

    void setCredentials(const QString& appId, const QString& secretId, const QString& secretKey);

    // Script, faults and delays of every following connection: a connection
    // keeps those in force when it was accepted, and connections run side by
    // side. clearScript also clears the faults and delays.
    void clearScript();
    void addReply(const Reply& reply);
    // A provisional result, then the same text as the sentence's end.
    void addPartial(int index, const QString& text, int afterAudioBytes);
    void addSentenceEnd(int index, const QString& text, int afterAudioBytes);
    void addFinalResult(int index, const QString& text); // after the end message
    // After this much audio, reply with this error code and close.
    void failAfterAudio(int bytes, int code);
    // After this much audio, drop the connection without a reply.
    void dropAfterAudio(int bytes);
    // Answer the end message with nothing at all.
    void setIgnoreEnd(bool ignore);
    // Every text reply (the handshake's and the last one too) cut in half:
    // no longer JSON.
    void setGarbled(bool garbled);
    // Answer the end message by closing the connection without a reply.
    void setCloseOnEnd(bool close);
    // Answer the end message only after this delay (ms).
    void setFinalDelay(int ms);
    // Close the connection after the last reply, as the service does (default on).
    void setCloseAfterFinal(bool close);

    // What arrived on the latest accepted connection.
    int connectionCount() const { return m_connections; }
    int refusedCount() const { return m_refused; }
    QString lastRefusal() const { return m_lastRefusal; }
    QUrlQuery lastQuery() const { return m_lastQuery; }
    QString lastPath() const { return m_lastPath; }
    QByteArray audio() const { return latest().audio; }
    int audioMessages() const { return latest().audioMessages; }
    // Arrival of each audio message of the latest connection: ms since the
    // connection was accepted, and its size.
    QList<QPair<qint64, int>> audioArrivals() const { return latest().arrivals; }
    int emptyAudioMessages() const { return latest().emptyAudioMessages; }
    int audioAfterEnd() const { return latest().audioAfterEnd; }
    bool endReceived() const { return latest().endReceived; }
    QStringList textMessages() const { return latest().textMessages; }
    QStringList repliesSent() const { return latest().repliesSent; }
    bool clientClosed() const { return latest().clientClosed; }
    // The audio of the n-th accepted connection (from 0).
    QByteArray audioOf(int n) const;
    // Whether the n-th accepted connection got the end message.
    bool endReceivedOn(int n) const;

    // The signature the provider expects for an address (host + path + "?" +
    // sorted query without "signature"), Base64, not percent-encoded.
    static QByteArray expectedSignature(const QString& host, const QString& path, const QUrlQuery& query,
                                        const QString& secretKey);

signals:
    void accepted();
    void audioReceived(int totalBytes);
    void endMessageReceived();
    void finalSent();
    void disconnectedClient();

private:
    // The faults and delays a connection runs with.
    struct Behaviour
    {
        int failAfter = -1, failCode = 0, dropAfter = -1;
        bool ignoreEnd = false, closeOnEnd = false, closeAfterFinal = true, garbled = false;
        int finalDelayMs = 0;
    };
    // One accepted connection.
    struct Connection
    {
        QPointer<QWebSocket> ws;
        Behaviour behaviour;
        QList<Reply> due;
        QString voiceId;
        int messageNo = 0;
        QByteArray audio;
        QElapsedTimer acceptedAt;
        QList<QPair<qint64, int>> arrivals;
        int audioMessages = 0, emptyAudioMessages = 0, audioAfterEnd = 0;
        bool endReceived = false, clientClosed = false;
        QStringList textMessages, repliesSent;
    };

    void onNewConnection();
    QString check(QWebSocket* ws, int* code);
    void onBinary(Connection* c, const QByteArray& data);
    void onText(Connection* c, const QString& text);
    void answerEnd(Connection* c);
    void send(Connection* c, const QJsonObject& obj);
    void sendResult(Connection* c, const Reply& r);
    void sendFinal(Connection* c);
    void playDue(Connection* c);
    const Connection& latest() const;
    Connection* latestConnection() { return m_all.isEmpty() ? nullptr : m_all.last(); }

    QWebSocketServer* m_server = nullptr;
    QString m_appId, m_secretId, m_secretKey;
    QList<Reply> m_script;
    Behaviour m_behaviour;   // for connections yet to come

    QList<Connection*> m_all;   // every accepted connection, owned
    QList<QPointer<QWebSocket>> m_sockets;   // every socket the server handed over
    int m_connections = 0, m_refused = 0;
    QString m_lastRefusal, m_lastPath;
    QUrlQuery m_lastQuery;
};
