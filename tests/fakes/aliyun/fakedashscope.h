#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// Alibaba Cloud's model service (DashScope) for real-time meetings on
// 127.0.0.1 over TLS, HTTPS and WebSocket on one port as the service does:
//  - POST /api/v1/services/aigc/multimodal-generation/generation with
//    "tingwu-meeting": createTask (a new dataId), getTask, stopTask;
//  - POST /api/v1/tokens: a temporary token;
//  - WebSocket /api-ws/v1/inference?api_key=<token>: run-task ->
//    task-started and result-generated "speech-listen"; binary PCM ->
//    scripted "recognize-result"s; finish-task -> "speech-end" and
//    task-finished. Failures as scripted: "task-failed" (as a result and as
//    the task-failed event), or the connection dropped.
// Requests without "Authorization: Bearer <api key>" are refused with the
// service's error body ({"code", "message", "request_id"}, status 401).
// Runs on the thread that creates it.
class FakeDashScope : public QObject
{
    Q_OBJECT
public:
    enum class TokenMode { Ok, HttpError, EmptyToken, NotJson };
    // How an HTTPS request of one kind is answered instead of as usual:
    // never, with half a reply and a dropped connection, with a close, with
    // an HTML page, or with the service's error (HTTP 500). Nothing of the
    // request takes effect.
    enum class HttpFault { None, Stall, DropMidReply, CloseEarly, Garbage, ServiceError };
    // Faults of the stream: the upgrade, run-task or finish-task left unanswered.
    enum class StreamFault { None, SilentUpgrade, SilentRunTask, SilentFinish };

    explicit FakeDashScope(const QSslConfiguration& serverConf, QObject* parent = nullptr);
    ~FakeDashScope() override;

    bool isListening() const;
    QString host() const; // "127.0.0.1:<port>"
    void setApiKey(const QString& key) { m_apiKey = key; }
    void setAppId(const QString& appId) { m_appId = appId; }

    // Script.
    void setTokenMode(TokenMode mode) { m_tokenMode = mode; }
    // Replaces the createTask reply (status, body as sent).
    void setCreateReply(int status, const QByteArray& body);
    void setStopTaskFails(bool fails) { m_stopFails = fails; }
    // A recognised sentence once this much audio has arrived.
    void addResult(int afterAudioBytes, const QString& text, bool sentenceEnd = true);
    void failAfterAudio(int bytes, const QString& code, const QString& message);
    void dropAfterAudio(int bytes);
    // After this much audio, close the stream (normally) without a word.
    void closeAfterAudio(int bytes) { m_closeAfter = bytes; }
    // After this much audio, every message of the stream is cut in half.
    void garbleAfterAudio(int bytes) { m_garbleAfter = bytes; }
    // kind: "createTask", "getTask", "stopTask" or "token".
    void setHttpFault(const QString& kind, HttpFault fault) { m_httpFaults.insert(kind, fault); }
    void setStreamFault(StreamFault fault) { m_streamFault = fault; }
    // The service asks for audio ("speech-listen") this long after run-task.
    void setListenDelay(int ms) { m_listenDelayMs = ms; }
    // Back to answering everything as usual.
    void clearFaults();

    // What arrived.
    QStringList httpPaths() const { return m_httpPaths; }
    QList<QJsonObject> taskRequests() const { return m_taskRequests; } // bodies of the task path
    QList<QByteArray> rawTaskBodies() const { return m_rawTaskBodies; }
    QStringList refusals() const { return m_refusals; }
    QStringList createdDataIds() const { return m_created; }
    QStringList stoppedDataIds() const { return m_stopped; }
    QStringList grantedTokens() const { return m_tokens; }
    int socketConnections() const { return m_connections; }
    QString lastSocketQuery() const { return m_lastQuery; }
    QByteArray lastSocketAuthorization() const { return m_lastSocketAuth; }
    QList<QJsonObject> socketMessages() const { return m_socketMessages; }
    QStringList rawSocketTexts() const { return m_rawSocketTexts; }
    QByteArray audio() const { return m_audio; }
    QList<int> chunkSizes() const { return m_chunkSizes; }
    QList<qint64> chunkTimesMs() const { return m_chunkTimes; } // since run-task
    int audioAfterFinish() const { return m_audioAfterFinish; }
    // Audio sent before the service asked for it (which it does not hear).
    int audioBeforeListen() const { return m_audioBeforeListen; }
    bool finishReceived() const { return m_finishReceived; }
    int clientCloseCode() const { return m_closeCode; }

signals:
    void runTaskReceived();
    void audioReceived(int totalBytes);
    void finishTaskReceived();
    void socketClosed();
    void taskStopped(const QString& dataId);

private:
    struct Result
    {
        int afterBytes = 0;
        QString text;
        bool sentenceEnd = true;
    };

    void onIncoming(QSslSocket* socket);
    void onReadable(QSslSocket* socket);
    QByteArray answerHttp(const QByteArray& method, const QByteArray& target, const QByteArray& auth,
                          const QByteArray& body, int* status);
    // Answers a request as its kind's fault says; false when it has none.
    bool answerFault(QSslSocket* socket, const QByteArray& target, const QByteArray& body);
    void onSocket();
    void onText(const QString& text);
    void onBinary(const QByteArray& data);
    void sendEvent(const QString& event, const QJsonObject& payload, const QJsonObject& extraHeader = {});
    void sendResult(const QJsonObject& output);

    QTcpServer* m_tcp = nullptr;
    QWebSocketServer* m_ws = nullptr;
    QSslConfiguration m_conf;
    QString m_apiKey = QStringLiteral("sk-fake-meeting-key");
    QString m_appId = QStringLiteral("tw-app-1");
    TokenMode m_tokenMode = TokenMode::Ok;
    int m_createStatus = 0;
    QByteArray m_createBody;
    bool m_stopFails = false;
    QList<Result> m_script;
    int m_failAfter = -1, m_dropAfter = -1, m_closeAfter = -1, m_garbleAfter = -1;
    QHash<QString, HttpFault> m_httpFaults;
    StreamFault m_streamFault = StreamFault::None;
    bool m_garbled = false;
    QString m_failCode, m_failMessage;
    int m_nextId = 1;

    QPointer<QWebSocket> m_client;
    QString m_taskId;
    QElapsedTimer m_clock;
    QList<Result> m_due;
    bool m_failed = false;

    QStringList m_httpPaths, m_refusals, m_created, m_stopped, m_tokens;
    QList<QJsonObject> m_taskRequests;
    QList<QByteArray> m_rawTaskBodies;
    int m_connections = 0;
    QString m_lastQuery;
    QByteArray m_lastSocketAuth;
    QList<QJsonObject> m_socketMessages;
    QStringList m_rawSocketTexts;
    QByteArray m_audio;
    QList<int> m_chunkSizes;
    QList<qint64> m_chunkTimes;
    int m_audioAfterFinish = 0;
    int m_audioBeforeListen = 0;
    int m_listenDelayMs = 0;
    bool m_listening = false;
    bool m_finishReceived = false;
    int m_closeCode = -1;
};
