#pragma once
#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QWebSocket;

// Client of Alibaba Cloud's real-time meeting transcription (DashScope,
// models "tingwu-meeting" and "tingwu-meeting-realtime"). A meeting runs:
//   startMeetingWithCreate -> the task is created (TaskCreated, its dataId)
//   -> a temporary token -> the WebSocket's run-task -> the service asks for
//   audio (ReadyToSend): the audio source is connected and PCM goes out in
//   chunks of at least 3200 bytes, one per tick -> RecognizeResult ...
//   -> stopMeeting: audio disconnected and dropped, finish-task sent, the
//   meeting task ended over HTTPS (TaskFinished or Error).
// Every event is reported to the callback given at the start and through
// meetingResultBlock. The service host is the service.ini setting
// aliyun/meetingHost. GUI thread only.
//
// Every request and the stream are bounded: a request that transfers
// nothing for the transfer time-out fails; a stream that has not asked for
// audio within the stream time-out of its opening, or has not ended within
// it after finish-task, fails. A stream lost before its end of speech (a
// drop, a close, an error, a time-out) is reported once, as an Error.
class AliyunMeetingApi : public QObject
{
    Q_OBJECT
public:
    enum MeetingResultType {
        ReadyToSend = 1,     // the service asks for audio
        RecognizeResult = 2, // recognised text
        MeetingEnded = 4,    // the service ended the speech
        TaskFailed = 5,      // the streaming task failed
        TaskCreated = 6,     // the meeting task exists; the message is its dataId
        TaskFinished = 7,    // the meeting task was ended
        Error = 8,           // network, reply, service, token or socket failure
        TaskInfo = 9,        // raw JSON: a task query's reply, every socket text message
    };
    Q_ENUM(MeetingResultType)

    using Callback = std::function<void(bool check, QString message, MeetingResultType type)>;

    // The check flag that goes with a kind: false for TaskFailed and Error.
    static bool checkFor(MeetingResultType type) { return type != TaskFailed && type != Error; }

    explicit AliyunMeetingApi(QObject* parent = nullptr);
    ~AliyunMeetingApi() override;

    // Where the meeting's audio comes from, e.g. (mouse, &MouseDevice::onAudioData).
    // The source is connected only while a meeting streams: from the
    // service's request for audio to the meeting's end.
    template <typename Source, typename Signal>
    void setAudioSource(Source* source, Signal signal)
    {
        stopAudio();
        QPointer<Source> guarded(source);
        m_connectAudio = [this, guarded, signal]() {
            return guarded ? connect(guarded.data(), signal, this, &AliyunMeetingApi::sendPcmToAliyun)
                           : QMetaObject::Connection();
        };
    }

    // Starts a meeting: creates the task, then fetches the token and opens
    // the stream. A meeting still running is stopped first.
    void startMeetingWithCreate(const QString& appId, const QString& apiKey, const QString& format, int sampleRate,
                                const QString& phraseId, const QJsonObject& customParameters, Callback callback);
    // Ends the meeting: audio disconnected and dropped, finish-task sent
    // when the stream is open, the meeting task ended when it was created
    // (its result is reported through meetingResultBlock). The dataId is
    // then forgotten, so a second stop ends nothing again; a stop while the
    // task is still being created abandons the creation.
    void stopMeeting();

    // The single steps, as the service offers them.
    void createTask(const QString& appId, const QString& apiKey, const QString& format, int sampleRate,
                    const QString& phraseId, const QJsonObject& customParameters, Callback callback);
    // Reads a task's state: the reply is emitted as TaskInfo (or Error)
    // when a callback is given; the meeting's own callback is not touched.
    void getTask(const QString& appId, const QString& dataId, const QString& apiKey, Callback callback);
    // Ends a meeting task. Its result is always emitted, and given to the
    // callback when there is one.
    void requestFinishTask(const QString& appId, const QString& dataId, const QString& apiKey, Callback callback);
    // Sends finish-task on the open stream.
    void endMeeting();
    // Stops the audio: source disconnected, timer stopped, queued and
    // buffered audio dropped.
    void reset();

    // The current meeting's task id; empty before creation and after its end.
    QString dataId() const { return m_dataId; }
    bool isStreamingAudio() const { return m_streaming; }
    // Whether the last RecognizeResult closed its sentence (the service's
    // "sentenceEnd"); later results of an open sentence replace its text.
    bool lastResultEndsSentence() const { return m_sentenceEnd; }
    int queuedChunks() const { return m_chunkQueue.size(); }
    void setSendInterval(int ms);
    // The bounds (ms) of each request and of the stream's start and end.
    static constexpr int kTransferTimeoutMs = 15000;
    static constexpr int kStreamTimeoutMs = 10000;
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    void setStreamTimeout(int ms) { m_streamTimeoutMs = ms; }

    // Request bodies (indented JSON, keys in ascending order).
    static QJsonObject createTaskBody(const QString& appId, const QString& format, int sampleRate,
                                      const QString& phraseId, const QJsonObject& customParameters);
    static QJsonObject finishTaskBody(const QString& appId, const QString& dataId);
    static QJsonObject getTaskBody(const QString& dataId);
    static QJsonObject runTaskMessage(const QString& taskId, const QString& appId, const QString& dataId);
    static QJsonObject finishTaskMessage(const QString& taskId);
    // 16 characters: a 32-bit value in lower-case hex, padded on the right with "0".
    static QString makeTaskId(quint32 value);

public slots:
    // PCM of the audio source (16 kHz, 16-bit, mono); taken only while the
    // meeting streams.
    void sendPcmToAliyun(const QByteArray& pcm);

signals:
    void meetingResultBlock(bool check, QString message, AliyunMeetingApi::MeetingResultType type);

private slots:
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString& message);
    void onBinaryMessageReceived(const QByteArray& message);
    void onError(QAbstractSocket::SocketError error);

private:
    void report(bool check, const QString& message, MeetingResultType type);
    void emitOnly(bool check, const QString& message, MeetingResultType type);
    QNetworkReply* post(const QString& path, const QByteArray& body, const QString& apiKey);
    void onCreateTaskReply(QNetworkReply* reply);
    void onTaskCreated(bool check, const QString& message, MeetingResultType type);
    void fetchWsToken();
    void onFetchWsTokenReply(QNetworkReply* reply);
    void connectWebSocket();
    void sendRunTask();
    void sendFinishTask();
    void handleServerEvent(const QJsonObject& event);
    void startAudio();
    void stopAudio();
    void SendAudioMsgs();
    void closeStream();
    // The stream is lost before its end: reported once as an Error.
    void failStream(const QString& message);
    void onStreamTimeout();
    // Why a request failed, for the user.
    QString failureText(QNetworkReply* reply) const;
    QString host() const;

    QWebSocket* m_socket = nullptr;
    // Made with the first request (the program's first manager loads Qt's
    // network bearer plugins).
    QNetworkAccessManager* m_manager = nullptr;
    QString m_appId, m_dataId, m_apiKey, m_taskId, m_wsToken;
    Callback m_callback;       // the meeting's
    Callback m_callerCallback; // the starter's, while the task is created
    QPointer<QNetworkReply> m_pendingCreate;
    QByteArray m_audioBuffer;
    QQueue<QByteArray> m_chunkQueue;
    QTimer* m_sendTimer = nullptr;
    QTimer* m_streamTimer = nullptr;   // the stream's start or end
    int m_transferTimeoutMs = kTransferTimeoutMs;
    int m_streamTimeoutMs = kStreamTimeoutMs;
    std::function<QMetaObject::Connection()> m_connectAudio;
    QMetaObject::Connection m_audioConnection;
    bool m_streaming = false;
    bool m_sentenceEnd = true;
    // The meeting's stream is opening or open and its end (end of speech,
    // task-failed or a failure) not reported yet.
    bool m_streamLive = false;
};

Q_DECLARE_METATYPE(AliyunMeetingApi::MeetingResultType)
