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

    explicit FakeTencentAsr(const QSslConfiguration& serverConf, QObject* parent = nullptr);
    ~FakeTencentAsr() override;

    bool isListening() const;
    quint16 port() const;
    QString host() const; // "127.0.0.1:<port>"

    void setCredentials(const QString& appId, const QString& secretId, const QString& secretKey);

    // Script of every following connection.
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
    void setIgnoreEnd(bool ignore) { m_ignoreEnd = ignore; }
    // Close the connection after the last reply, as the service does (default on).
    void setCloseAfterFinal(bool close) { m_closeAfterFinal = close; }

    // What arrived.
    int connectionCount() const { return m_connections; }
    int refusedCount() const { return m_refused; }
    QString lastRefusal() const { return m_lastRefusal; }
    QUrlQuery lastQuery() const { return m_lastQuery; }
    QString lastPath() const { return m_lastPath; }
    QByteArray audio() const { return m_audio; } // of the latest accepted connection
    int audioMessages() const { return m_audioMessages; }
    // Arrival of each audio message of the latest connection: ms since the
    // connection was accepted, and its size.
    QList<QPair<qint64, int>> audioArrivals() const { return m_arrivals; }
    int emptyAudioMessages() const { return m_emptyAudioMessages; }
    int audioAfterEnd() const { return m_audioAfterEnd; }
    bool endReceived() const { return m_endReceived; }
    QStringList textMessages() const { return m_textMessages; }
    QStringList repliesSent() const { return m_repliesSent; }
    bool clientClosed() const { return m_clientClosed; }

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
    void onNewConnection();
    QString check(QWebSocket* ws, int* code);
    void onBinary(const QByteArray& data);
    void onText(const QString& text);
    void send(const QJsonObject& obj);
    void sendResult(const Reply& r);
    void sendFinal();
    void playDue();

    QWebSocketServer* m_server = nullptr;
    QPointer<QWebSocket> m_client;
    QString m_appId, m_secretId, m_secretKey;
    QList<Reply> m_script;
    int m_failAfter = -1, m_failCode = 0, m_dropAfter = -1;
    bool m_ignoreEnd = false, m_closeAfterFinal = true;

    // Per connection.
    QList<Reply> m_due;
    QString m_voiceId;
    int m_messageNo = 0;
    int m_connections = 0, m_refused = 0;
    QString m_lastRefusal, m_lastPath;
    QUrlQuery m_lastQuery;
    QByteArray m_audio;
    QElapsedTimer m_acceptedAt;
    QList<QPair<qint64, int>> m_arrivals;
    int m_audioMessages = 0, m_emptyAudioMessages = 0, m_audioAfterEnd = 0;
    bool m_endReceived = false, m_clientClosed = false;
    QStringList m_textMessages, m_repliesSent;
};
