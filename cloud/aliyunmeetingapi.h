#pragma once
#include "cloud/streamingsession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Client of Alibaba Cloud's real-time meeting transcription (DashScope,
// models "tingwu-meeting" and "tingwu-meeting-realtime"). A meeting runs:
//   startMeetingWithCreate -> the task is created (TaskCreated, its dataId)
//   -> a temporary token -> the WebSocket's run-task -> the service asks for
//   audio (ReadyToSend): PCM goes out in chunks of at least 3200 bytes, one
//   per tick, beginning with the audio recorded since the start ->
//   RecognizeResult ... -> stopMeeting: the audio still waiting goes out,
//   finish-task is sent, the meeting task ended over HTTPS (TaskFinished or
//   Error).
// Every event is reported to the callback given at the start and through
// meetingResultBlock. The service host is the service.ini setting
// aliyun/meetingHost. GUI thread only.
//
// The audio comes through sendPcmToAliyun (its owner hooks it); it is taken
// from the start of a meeting to its end, kept (up to a minute of it) until
// the service asks for audio, and never taken outside a meeting.
//
// Every request and the stream are bounded: a request that transfers
// nothing for the transfer time-out fails; a stream that is not up within
// the stream time-out, has not asked for audio within it after run-task, or
// has not ended within it after finish-task, fails. A stream lost before its
// end of speech (a drop, a close, an error, a time-out) is reported once, as
// an Error. The stream's connection, its bounds and the pacing are the
// streaming core's (cloud/streamingsession.h).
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

    // Starts a meeting: creates the task, then fetches the token and opens
    // the stream. A meeting still running is stopped first.
    void startMeetingWithCreate(const QString& appId, const QString& apiKey, const QString& format, int sampleRate,
                                const QString& phraseId, const QJsonObject& customParameters, Callback callback);
    // Ends the meeting: the audio still waiting sent, finish-task sent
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
    // Stops the audio: no more is taken, queued and buffered audio dropped.
    void reset();

    // The current meeting's task id; empty before creation and after its end.
    QString dataId() const { return m_dataId; }
    // The id of the meeting's stream (header "task_id"); empty before its task exists.
    QString taskId() const { return m_taskId; }
    // The service's code for the meeting's last failure when the service
    // gave one (its error reply's "code", e.g. "InvalidApiKey"); empty for a
    // failure found by the program (no answer, a lost connection, an
    // unreadable reply).
    QString errorCode() const { return m_errorCode; }
    // The service has asked for audio and it goes out.
    bool isStreamingAudio() const { return m_streaming; }
    // Audio of the meeting is taken (from its start to its end).
    bool takesAudio() const { return m_taking; }
    // Whether the last RecognizeResult closed its sentence (the service's
    // "sentenceEnd"); later results of an open sentence replace its text.
    bool lastResultEndsSentence() const { return m_sentenceEnd; }
    int queuedChunks() const { return m_sender->queuedPieces(); }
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
    // PCM of the meeting (16 kHz, 16-bit, mono); taken only while a
    // meeting runs.
    void sendPcmToAliyun(const QByteArray& pcm);

signals:
    void meetingResultBlock(bool check, QString message, AliyunMeetingApi::MeetingResultType type);

private:
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString& message);
    void onBinaryMessageReceived(const QByteArray& message);
    void onFailed(streaming::Failure failure, const QString& detail);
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
    bool SendAudioMsgs(const QByteArray& chunk);
    void closeStream();
    // The stream is lost before its end: reported once as an Error.
    void failStream(const QString& message);
    // Why a request failed, for the user.
    QString failureText(QNetworkReply* reply) const;
    static QString invalidReply();
    // Why the task's creation failed: the service's message when its error
    // reply carries one (a refused key says so), else the transfer's;
    // errorCode() takes the reply's code.
    QString creationFailure(QNetworkReply* reply, const QByteArray& body);
    QString host() const;

    streaming::Connection* m_connection = nullptr; // the meeting's stream
    // Made with the first request (the program's first manager loads Qt's
    // network bearer plugins).
    QNetworkAccessManager* m_manager = nullptr;
    QString m_appId, m_dataId, m_apiKey, m_taskId, m_wsToken;
    QString m_errorCode;
    Callback m_callback;       // the meeting's
    Callback m_callerCallback; // the starter's, while the task is created
    QPointer<QNetworkReply> m_pendingCreate;
    streaming::PacedSender* m_sender = nullptr;
    int m_transferTimeoutMs = kTransferTimeoutMs;
    int m_streamTimeoutMs = kStreamTimeoutMs;
    bool m_taking = false;    // a meeting runs: its audio is kept
    bool m_streaming = false; // the service asked for audio: it goes out
    bool m_sentenceEnd = true;
    // The meeting's stream is opening or open and its end (end of speech,
    // task-failed or a failure) not reported yet.
    bool m_streamLive = false;
};

Q_DECLARE_METATYPE(AliyunMeetingApi::MeetingResultType)
