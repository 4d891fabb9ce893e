/*
 * Runs one cloud meeting as a chain of asynchronous steps in which the reply to one starts the
 * next: task creation leads through the stored callback to the token request, that to the socket,
 * and the service's speech-listen event to the audio. Audio is queued from the start, so taking it
 * (m_taking) and sending it (m_streaming) are separate states. m_pendingCreate holds the start
 * request in flight so that a stop can abandon it, m_dataId marks a task still to be ended over
 * HTTPS, and m_streamLive tells whether losing the stream must be reported. A stop works in a
 * fixed order: queued audio, finish-task, then the HTTPS end of the task.
 */
#include "cloud/aliyunmeetingapi.h"

#include "base/logging.h"
#include "base/servicesettings.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {

// Creating, ending and querying a task share this path; the "task" field in the body tells the
// service which one is meant.
const char kTaskPath[] = "/api/v1/services/aigc/multimodal-generation/generation";
const char kTokenPath[] = "/api/v1/tokens";
const char kSocketPath[] = "/api-ws/v1/inference";
// Chunks of at least 100 ms of 16 kHz 16-bit mono PCM, one per 100 ms
// tick: the stream runs at about real time and a backlog does not drain
// faster.
constexpr int kChunkBytes = 3200;
// 100 ms of audio is 16000 samples x 2 bytes x 0.1 s = 3200 bytes. setSendInterval() starts from a
// copy of this and changes the interval alone.
const streaming::Pacing kPacing{kChunkBytes, 100, 0, 0, false};
// Audio kept while the meeting's stream is on its way: a minute of it.
constexpr qint64 kMaxWaitingAudio = 60 * 32000;

// Lets a log line show whether an id or key was given without showing its value.
const char* setOrEmpty(const QString& s) { return s.isEmpty() ? "empty" : "set"; }

QByteArray bearer(const QString& apiKey) { return QStringLiteral("Bearer %1").arg(apiKey).toUtf8(); }

QByteArray indented(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Indented); }

// Both control messages use this header. The finish-task must carry the same task_id as the
// run-task, so both take it from m_taskId.
QJsonObject streamingHeader(const char* action, const QString& taskId)
{
    return QJsonObject{{QStringLiteral("action"), QLatin1String(action)},
                       {QStringLiteral("task_id"), taskId},
                       {QStringLiteral("streaming"), QStringLiteral("duplex")}};
}

// The fixed part of both control messages; run-task and finish-task differ in their input object
// and in the header's action.
QJsonObject streamingPayload(const QJsonObject& input)
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting-realtime")},
                       {QStringLiteral("task_group"), QStringLiteral("aigc")},
                       {QStringLiteral("task"), QStringLiteral("multimodal-generation")},
                       {QStringLiteral("function"), QStringLiteral("generation")},
                       {QStringLiteral("input"), input}};
}

// Releases a reply later and tells whether it came back without a
// transport error.
bool finishReply(QNetworkReply* reply, QByteArray* body)
{
    // deleteLater() waits for the event loop, so callers may still read errorString() or pass the
    // reply to failureText() after this returns. The body is read on failure too, since an HTTP
    // error reply can carry the service's own code and message.
    reply->deleteLater();
    *body = reply->readAll();
    return reply->error() == QNetworkReply::NoError;
}

} // namespace

// The sender is a child of this object and goes with it; the network manager has no parent and is
// deleted in the destructor.
AliyunMeetingApi::AliyunMeetingApi(QObject* parent)
    : QObject(parent)
    , m_sender(new streaming::PacedSender(kPacing, this))
{
    // 60 x 32000 = 1,920,000 bytes, which is 600 chunks of 3200 bytes.
    m_sender->setCapacity(kMaxWaitingAudio);
}

AliyunMeetingApi::~AliyunMeetingApi()
{
    m_callback = nullptr;
    // Disconnected before the abort, so that no signal the abort raises runs a handler on an
    // object being destroyed.
    if (m_connection) {
        m_connection->disconnect(this);
        m_connection->abort();
    }
    // Replies are children of their manager, so requests still in flight go with it. The pointer
    // is null when no request was ever made, and deleting null does nothing.
    delete m_manager;
}

void AliyunMeetingApi::setSendInterval(int ms)
{
    streaming::Pacing pacing = kPacing;
    // Zero and negative values become 1 ms. The chunk size stays the same, so an interval of 50
    // sends a backlog at about twice real time.
    pacing.intervalMs = qMax(1, ms);
    m_sender->setPacing(pacing);
}

QString AliyunMeetingApi::host() const
{
    return ServiceSettings::value(QStringLiteral("aliyun/meetingHost"), QStringLiteral("dashscope.aliyuncs.com"));
}

// --- Bodies -----------------------------------------------------------------------

QJsonObject AliyunMeetingApi::createTaskBody(const QString& appId, const QString& format, int sampleRate,
                                             const QString& phraseId, const QJsonObject& customParameters)
{
    // These fields describe the audio that will follow on the socket, so format and sampleRate
    // must match what is later pushed through sendPcmToAliyun().
    QJsonObject input{{QStringLiteral("task"), QStringLiteral("createTask")},
                      {QStringLiteral("appId"), appId},
                      {QStringLiteral("type"), QStringLiteral("realtime")},
                      {QStringLiteral("format"), format},
                      {QStringLiteral("sampleRate"), sampleRate}};
    // Without a phrase list the key is left out rather than sent empty.
    if (!phraseId.isEmpty())
        input.insert(QStringLiteral("phraseId"), phraseId);

    QJsonObject parameters{
        {QStringLiteral("transcription"),
         QJsonObject{{QStringLiteral("model"), QStringLiteral("multilingual")},
                     {QStringLiteral("languageHints"), QJsonArray{QStringLiteral("cn"), QStringLiteral("en")}},
                     {QStringLiteral("diarizationEnabled"), true},
                     {QStringLiteral("diarizationSpeakerCount"), 0},
                     {QStringLiteral("translationEnabled"), true},
                     {QStringLiteral("translationTargetLang"), QJsonArray{QStringLiteral("ja")}}}},
        {QStringLiteral("audio"), QJsonObject{{QStringLiteral("audioChannelMode"), QString()}}},
        {QStringLiteral("analysis"),
         QJsonObject{{QStringLiteral("model"), QStringLiteral("default")},
                     {QStringLiteral("keyInformationEnabled"), true},
                     {QStringLiteral("actionsEnabled"), false},
                     {QStringLiteral("fullSummaryEnabled"), true},
                     {QStringLiteral("fullSummaryFormat"), QStringLiteral("default")},
                     {QStringLiteral("conversationalEnabled"), false},
                     {QStringLiteral("questionsAnsweringEnabled"), false},
                     {QStringLiteral("mindMapEnabled"), true},
                     {QStringLiteral("mindMapFormat"), QStringLiteral("plain")},
                     {QStringLiteral("pptExtractionEnabled"), false},
                     {QStringLiteral("autoChaptersEnabled"), true},
                     {QStringLiteral("autoChapterGranularity"), QStringLiteral("Coarse")},
                     {QStringLiteral("autoChapterTitleLengthLevel"), QStringLiteral("Short")},
                     {QStringLiteral("textPolishEnabled"), false},
                     {QStringLiteral("customPromptEnabled"), false},
                     {QStringLiteral("customPromptModel"), QStringLiteral("tingwu-turbo")},
                     {QStringLiteral("customPromptTransType"), QStringLiteral("chat")},
                     {QStringLiteral("customPromptContent"), QString()}}}};
    // A custom section replaces the whole section; nothing is merged inside.
    for (const char* section : {"transcription", "audio", "analysis"}) {
        const QString key = QLatin1String(section);
        // Presence decides, not content. Custom parameters {"transcription": {"model": "x"}} send
        // a transcription section holding the model alone, without the default language hints,
        // diarization or translation, while audio and analysis keep their defaults. Keys other
        // than these three sections are ignored.
        if (customParameters.contains(key))
            parameters.insert(key, customParameters.value(key));
    }
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), input},
                       {QStringLiteral("parameters"), parameters}};
}

// The dataId picks the task to end, so a task can be ended without its stream or any other state
// of this object.
QJsonObject AliyunMeetingApi::finishTaskBody(const QString& appId, const QString& dataId)
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), QJsonObject{{QStringLiteral("task"), QStringLiteral("stopTask")},
                                                             {QStringLiteral("appId"), appId},
                                                             {QStringLiteral("type"), QStringLiteral("realtime")},
                                                             {QStringLiteral("dataId"), dataId}}}};
}

// The query is made by dataId alone; the appId that getTask() receives is not part of the body.
QJsonObject AliyunMeetingApi::getTaskBody(const QString& dataId)
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), QJsonObject{{QStringLiteral("dataId"), dataId},
                                                             {QStringLiteral("task"), QStringLiteral("getTask")}}}};
}

// Two ids meet here: taskId names the stream and is made by this program, dataId names the meeting
// task and comes from the service's creation reply.
QJsonObject AliyunMeetingApi::runTaskMessage(const QString& taskId, const QString& appId, const QString& dataId)
{
    return QJsonObject{{QStringLiteral("header"), streamingHeader("run-task", taskId)},
                       {QStringLiteral("payload"),
                        streamingPayload(QJsonObject{{QStringLiteral("appId"), appId},
                                                     {QStringLiteral("dataId"), dataId},
                                                     {QStringLiteral("directive"), QStringLiteral("start")}})}};
}

QJsonObject AliyunMeetingApi::finishTaskMessage(const QString& taskId)
{
    return QJsonObject{
        {QStringLiteral("header"), streamingHeader("finish-task", taskId)},
        {QStringLiteral("payload"), streamingPayload(QJsonObject{{QStringLiteral("directive"), QStringLiteral("stop")}})}};
}

QString AliyunMeetingApi::makeTaskId(quint32 value)
{
    // A 32-bit value has at most 8 hex digits, so at least half of the result is padding: 0x1a2b3c
    // gives "1a2b3c0000000000" and 0 gives sixteen zeros.
    return QString::number(value, 16).leftJustified(16, QLatin1Char('0'));
}

// --- Reporting ----------------------------------------------------------------------

void AliyunMeetingApi::report(bool check, const QString& message, MeetingResultType type)
{
    // A copy: the callback may replace the stored one while it runs.
    const Callback callback = m_callback;
    // An empty callback is skipped, which is the normal state after stopMeeting(); the signal
    // still goes out.
    if (callback)
        callback(check, message, type);
    // Comes after the callback, so the callback may already have stopped or restarted the meeting
    // when the signal's receivers run.
    emit meetingResultBlock(check, message, type);
}

// Leaves m_callback out. requestFinishTask() has called its own callback by then, and a getTask()
// result must not reach the meeting's.
void AliyunMeetingApi::emitOnly(bool check, const QString& message, MeetingResultType type)
{
    emit meetingResultBlock(check, message, type);
}

// Returns at once. The caller must connect to finished, and its handler must call finishReply(),
// which is what releases the reply.
QNetworkReply* AliyunMeetingApi::post(const QString& path, const QByteArray& body, const QString& apiKey)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://") + host() + path));
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", bearer(apiKey));
    // The limit is on silence, not on total duration: it aborts a request on which no bytes move
    // for that long. The reply then finishes with an error and takes the ordinary failure path.
    request.setTransferTimeout(m_transferTimeoutMs);
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    return m_manager->post(request, body);
}

QString AliyunMeetingApi::failureText(QNetworkReply* reply) const
{
    // The transfer time-out aborts the request (a stop's abandoned requests
    // are never read): no answer in time.
    return servicefailure::reportReply("meeting", reply);
}

// The service's error in a reply body ({"code", "message"}): logged; the
// user reads what kind of failure it was.
static QString serviceErrorText(const QString& code, const QString& message)
{
    using servicefailure::Kind;
    // These two codes are told apart because they concern the key; any other code, an empty one
    // included, counts as a service error.
    const bool refused = code == QLatin1String("InvalidApiKey") || code == QLatin1String("AccessDenied");
    // The message is cut to 200 characters to bound the text handed on. The two-argument arg()
    // replaces both markers in one pass, so a "%1" or "%2" inside the service's text stays as it
    // is.
    return servicefailure::report("meeting", refused ? Kind::KeyRefused : Kind::ServiceError,
                                  QStringLiteral("%1 %2").arg(code, message.left(200)));
}

// A reply that is not what the service sends (its log line says which).
QString AliyunMeetingApi::invalidReply()
{
    return servicefailure::text(servicefailure::Kind::ServiceError);
}

QString AliyunMeetingApi::creationFailure(QNetworkReply* reply, const QByteArray& body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object();
    const QString code = error.value(QStringLiteral("code")).toString();
    const QString message = error.value(QStringLiteral("message")).toString();
    // Both fields are needed. A body that is not JSON parses to an empty object, so code and
    // message come out empty and the transport error is used; m_errorCode then stays as it was.
    if (code.isEmpty() || message.isEmpty())
        return failureText(reply);
    m_errorCode = code;
    return serviceErrorText(code, message);
}

// --- Meeting ------------------------------------------------------------------------

void AliyunMeetingApi::startMeetingWithCreate(const QString& appId, const QString& apiKey, const QString& format,
                                              int sampleRate, const QString& phraseId,
                                              const QJsonObject& customParameters, Callback callback)
{
    // Any of three signs means a meeting to end first: a start request in flight, a task not yet
    // ended, or a stream still live.
    if (m_pendingCreate || !m_dataId.isEmpty() || (m_connection && m_connection->isLive()))
        stopMeeting();
    // After a stop the old stream may still be waiting for its end of speech. It is dropped here
    // so that its late events cannot mix with the new meeting's.
    closeStream();
    m_errorCode.clear();
    m_taskId.clear();
    m_callerCallback = std::move(callback);
    // The recording starts once the task exists; its audio is kept from
    // then on, until the service asks for it.
    m_sender->clear();
    // Has to come after stopMeeting(), whose reset() turns the taking of audio off.
    m_taking = true;
    // The starter's callback waits in m_callerCallback while this wrapper is the stored one; that
    // is how report() leads on to the token request.
    createTask(appId, apiKey, format, sampleRate, phraseId, customParameters,
               [this](bool check, QString message, MeetingResultType type) { onTaskCreated(check, message, type); });
}

void AliyunMeetingApi::stopMeeting()
{
    qInfo() << "Stopping meeting";
    if (m_pendingCreate) {
        // The task is not created yet: abandon it, nothing else to end.
        QNetworkReply* reply = m_pendingCreate;
        m_pendingCreate = nullptr;
        // abort() emits finished, which would run the reply handler and report an Error for a
        // deliberate stop, so the handler is disconnected first.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        qInfo() << "Task creation abandoned";
    }
    // Remembered here because reset() clears m_streaming, and the value is needed again below.
    const bool streaming = m_streaming;
    // What the meeting recorded goes out before its end.
    if (streaming)
        m_sender->sendAllNow(true);
    // Drops whatever is still queued, so it must follow sendAllNow().
    reset();
    // An open stream is kept after finish-task so that the last results and the end of speech can
    // still arrive; one that is not open is discarded.
    if (m_connection && m_connection->isOpen())
        endMeeting();
    else
        closeStream();
    if (!streaming && m_connection) {
        // Nobody waits for the end of a stream that never took audio.
        m_streamLive = false;
        m_connection->settle();
    }
    m_callerCallback = nullptr;
    // m_callback ends up empty on both branches, as requestFinishTask() stores the empty Callback
    // it is given. Results that arrive on the stream after a stop therefore go out through the
    // signal alone.
    if (!m_dataId.isEmpty())
        requestFinishTask(m_appId, m_dataId, m_apiKey, Callback());
    else
        m_callback = nullptr;
    m_dataId.clear();
}

void AliyunMeetingApi::createTask(const QString& appId, const QString& apiKey, const QString& format, int sampleRate,
                                  const QString& phraseId, const QJsonObject& customParameters, Callback callback)
{
    qInfo() << "createTask called with appId:" << setOrEmpty(appId) << " apiKey:" << setOrEmpty(apiKey);
    qInfo() << "createTask called with format:" << format << " sampleRate:" << sampleRate
            << " phraseId:" << phraseId << " customParameters:"
            << QJsonDocument(customParameters).toJson(QJsonDocument::Compact);
    // Kept for the steps that follow: the token request and socket need the key, run-task needs
    // the appId, and ending the task needs both.
    m_appId = appId;
    m_apiKey = apiKey;
    // Called directly, createTask() stops at TaskCreated. The token and the stream follow only
    // when startMeetingWithCreate() has passed its wrapper here.
    m_callback = std::move(callback);
    QNetworkReply* reply = post(QLatin1String(kTaskPath),
                                indented(createTaskBody(appId, format, sampleRate, phraseId, customParameters)), apiKey);
    m_pendingCreate = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onCreateTaskReply(reply); });
}

void AliyunMeetingApi::onCreateTaskReply(QNetworkReply* reply)
{
    qInfo() << "onCreateTaskReply called";
    // Cleared only if it still points to this reply, so that a newer request stays abandonable.
    if (m_pendingCreate == reply)
        m_pendingCreate = nullptr;
    QByteArray body;
    if (!finishReply(reply, &body)) {
        qWarning() << "CreateTask error:" << reply->errorString() << "body length" << body.size();
        report(false, creationFailure(reply, body), Error);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        qWarning() << "Invalid JSON response";
        report(false, invalidReply(), Error);
        return;
    }
    const QJsonObject root = doc.object();
    // The service can report an error in a reply that succeeded as a transfer; the mere presence
    // of "code" marks it.
    if (root.contains(QStringLiteral("code"))) {
        m_errorCode = root.value(QStringLiteral("code")).toString();
        qWarning() << "CreateTask failed";
        report(false, serviceErrorText(m_errorCode, root.value(QStringLiteral("message")).toString()), Error);
        return;
    }
    const QJsonObject output = root.value(QStringLiteral("output")).toObject();
    const QString dataId = output.value(QStringLiteral("dataId")).toString();
    if (dataId.isEmpty()) {
        // Without a task id there is nothing to stream into.
        qWarning() << "CreateTask reply without dataId";
        report(false, invalidReply(), Error);
        return;
    }
    qInfo() << "CreateTask success, dataId:" << dataId << "status:" << output.value(QStringLiteral("status")).toInt();
    // Set before reporting, so that a callback reading dataId() or calling stopMeeting() already
    // finds the task.
    m_dataId = dataId;
    // In a started meeting this runs onTaskCreated(), so the token request is normally under way
    // before the signal is emitted.
    report(true, dataId, TaskCreated);
}

void AliyunMeetingApi::onTaskCreated(bool check, const QString& message, MeetingResultType type)
{
    // Runs as the stored callback and replaces it: report() keeps this
    // callable alive until it returns, and nothing captured is read after
    // the replacement.
    const Callback caller = m_callerCallback;
    m_callerCallback = nullptr;
    // A failed creation ends the chain here: the starter gets the failure unchanged and no token
    // is requested.
    if (!(check && type == TaskCreated)) {
        if (caller)
            caller(check, message, type);
        return;
    }
    if (caller)
        caller(true, message, TaskCreated);
    m_dataId = message;
    // From now on report() reaches the starter directly, with no wrapper between.
    m_callback = caller;
    // A fresh id for each meeting's stream, needed before the socket opens because run-task is the
    // first message sent.
    m_taskId = makeTaskId(QRandomGenerator::system()->generate());
    fetchWsToken();
}

// The POST has an empty body; the key in the Authorization header is what identifies the caller.
void AliyunMeetingApi::fetchWsToken()
{
    QNetworkReply* reply = post(QLatin1String(kTokenPath), QByteArray(), m_apiKey);
    m_pendingCreate = reply; // a stop now abandons the start
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFetchWsTokenReply(reply); });
}

void AliyunMeetingApi::onFetchWsTokenReply(QNetworkReply* reply)
{
    if (m_pendingCreate == reply)
        m_pendingCreate = nullptr;
    QByteArray body;
    QString token;
    QString failure;
    if (!finishReply(reply, &body)) {
        qWarning() << "fetchWsToken error" << reply->errorString();
        failure = failureText(reply);
    } else {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (doc.isObject()) {
            token = doc.object().value(QStringLiteral("token")).toString();
            qInfo() << "ws token received, length" << token.size();
            if (token.isEmpty())
                qWarning() << "ws token empty response, body length" << body.size();
        } else {
            qWarning() << "fetchWsToken invalid json, body length" << body.size();
        }
    }
    // A transfer error, a body that is no JSON object and a missing token all arrive here as an
    // empty token. Only the transfer error has filled in failure; the others get the general text.
    if (token.isEmpty()) {
        // The meeting cannot stream: say so, and end the task already made.
        qWarning() << "Failed to fetch ws token";
        // Reported before the stop, because stopMeeting() empties m_callback and the starter would
        // not hear the reason. The stop then ends the task, since m_dataId is set.
        report(false, failure.isEmpty() ? invalidReply() : failure, Error);
        stopMeeting();
        return;
    }
    m_wsToken = token;
    connectWebSocket();
}

void AliyunMeetingApi::connectWebSocket()
{
    QUrl url(QStringLiteral("wss://") + host() + QLatin1String(kSocketPath));
    if (!m_wsToken.isEmpty())
        url.setQuery(QStringLiteral("api_key=") + m_wsToken, QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", bearer(m_apiKey));
    // The query holds the token, so it is removed from the logged address.
    qInfo() << "Connecting to WebSocket using url:" << url.toString(QUrl::RemoveQuery);
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    // Also sets m_streamLive to false, so that flag has to be raised after this call.
    closeStream();
    m_connection = new streaming::Connection(this);
    // The bounds are handed over here, so a later setStreamTimeout() affects the next stream, not
    // this one.
    m_connection->setBounds({m_streamTimeoutMs, m_streamTimeoutMs});
    connect(m_connection, &streaming::Connection::opened, this, &AliyunMeetingApi::onConnected);
    connect(m_connection, &streaming::Connection::ended, this, &AliyunMeetingApi::onDisconnected);
    connect(m_connection, &streaming::Connection::textReceived, this, &AliyunMeetingApi::onTextMessageReceived);
    connect(m_connection, &streaming::Connection::binaryReceived, this, &AliyunMeetingApi::onBinaryMessageReceived);
    connect(m_connection, &streaming::Connection::failed, this, &AliyunMeetingApi::onFailed);
    // Raised before open(), so that a failure signalled during the call itself passes the check in
    // failStream() and is reported.
    m_streamLive = true;
    m_connection->open(request);
}

void AliyunMeetingApi::sendRunTask()
{
    const QByteArray message = indented(runTaskMessage(m_taskId, m_appId, m_dataId));
    qInfo() << "Sending run-task:" << message.size() << "bytes";
    // Goes out as a text message; binary messages on this socket carry the audio. The wait started
    // next ends when speech-listen arrives and handleServerEvent() calls replied().
    m_connection->sendText(QString::fromUtf8(message));
    // The request for audio is due now.
    m_connection->expectReply();
}

void AliyunMeetingApi::sendFinishTask()
{
    const QByteArray message = indented(finishTaskMessage(m_taskId));
    qInfo() << "Sending finish-task:" << message.size() << "bytes";
    // endMeeting() is public and may be called with no stream.
    if (!m_connection)
        return;
    // A stream whose end has already been reported gets no new wait, which could otherwise time
    // out.
    m_connection->sendText(QString::fromUtf8(message));
    // The end of speech is due now.
    if (m_streamLive)
        m_connection->expectReply();
}

void AliyunMeetingApi::endMeeting()
{
    qInfo() << "Ending meeting";
    sendFinishTask();
}

void AliyunMeetingApi::closeStream()
{
    // Given up on purpose: its end is nobody's news.
    m_streamLive = false;
    if (!m_connection)
        return;
    m_connection->discard();
    // With the pointer cleared, the null checks elsewhere see that there is no stream;
    // SendAudioMsgs(), for one, returns false.
    m_connection = nullptr;
}

void AliyunMeetingApi::failStream(const QString& message)
{
    // Lets one failure through per stream: the first clears the flag, and a later one, or one
    // after a normal end, returns here.
    if (!m_streamLive)
        return;
    m_streamLive = false;
    // Ends the audio but not the task. m_dataId stays set, so a following stopMeeting() still ends
    // the task over HTTPS.
    reset();
    closeStream();
    emitOnly(false, message, Error);
}

void AliyunMeetingApi::onFailed(streaming::Failure failure, const QString& detail)
{
    qWarning() << "WebSocket error:" << int(failure) << detail;
    failStream(servicefailure::report("meeting", streaming::failureKind(failure, detail), detail));
}

void AliyunMeetingApi::requestFinishTask(const QString& appIdArg, const QString& dataIdArg, const QString& apiKeyArg,
                                         Callback callback)
{
    // Copies: the arguments may be this client's own members.
    const QString appId = appIdArg, dataId = dataIdArg, apiKey = apiKeyArg;
    m_appId = appId;
    m_apiKey = apiKey;
    m_callback = callback;
    QNetworkReply* reply = post(QLatin1String(kTaskPath), indented(finishTaskBody(appId, dataId)), apiKey);
    // stopMeeting() passes m_dataId itself, so clearing it would empty the argument too if it had
    // not been copied. Ending some other task leaves the current meeting's id alone.
    if (dataId == m_dataId)
        m_dataId.clear(); // this meeting's task is being ended
    // The callback is captured by value, so this result reaches its own caller even if a new
    // meeting has replaced m_callback by then.
    connect(reply, &QNetworkReply::finished, this, [this, reply, callback] {
        QByteArray body;
        bool check = false;
        QString message;
        // The defaults describe a failure, so the failing branches fill in the message alone and a
        // reply without "code" is the one case that changes them. Every branch then meets at a
        // single point of reporting.
        MeetingResultType type = Error;
        if (!finishReply(reply, &body)) {
            qWarning() << "FinishTask error:" << reply->errorString() << "body length" << body.size();
            message = failureText(reply);
        } else if (const QJsonDocument doc = QJsonDocument::fromJson(body); doc.isObject()) {
            const QJsonObject root = doc.object();
            qInfo() << "onFinishTaskReply:: " << body.size() << "bytes";
            if (root.contains(QStringLiteral("code"))) {
                qWarning() << "FinishTask failed";
                message = serviceErrorText(root.value(QStringLiteral("code")).toString(),
                                           root.value(QStringLiteral("message")).toString());
            } else {
                qInfo() << "FinishTask success, status:"
                        << root.value(QStringLiteral("output")).toObject().value(QStringLiteral("status")).toInt();
                check = true;
                message = QStringLiteral("Task finished");
                type = TaskFinished;
            }
        } else {
            qWarning() << "Invalid JSON response";
            message = invalidReply();
        }
        // Whether the billed task really ended always reaches the owner.
        if (callback)
            callback(check, message, type);
        emitOnly(check, message, type);
    });
}

void AliyunMeetingApi::getTask(const QString& appId, const QString& dataId, const QString& apiKey, Callback callback)
{
    qInfo() << "getTask called with appId:" << setOrEmpty(appId) << "dataId:" << dataId;
    QNetworkReply* reply = post(QLatin1String(kTaskPath), indented(getTaskBody(dataId)), apiKey);
    // The callback serves as a yes or no: it is not called, and the result goes out through the
    // signal. Without one the reply is merely logged.
    const bool wanted = bool(callback);
    connect(reply, &QNetworkReply::finished, this, [this, reply, wanted] {
        QByteArray body;
        if (!finishReply(reply, &body)) {
            qWarning() << "GetTask error:" << reply->errorString();
            if (wanted)
                emitOnly(false, failureText(reply), Error);
            return;
        }
        qInfo() << "GetTask response:" << body.size() << "bytes";
        // Checks the shape alone. TaskInfo carries the raw body, so its receiver has to look
        // inside for the task's state or a service error.
        if (!QJsonDocument::fromJson(body).isObject()) {
            qWarning() << "GetTask reply is no JSON object";
            if (wanted)
                emitOnly(false, invalidReply(), Error);
            return;
        }
        if (wanted)
            emitOnly(true, QString::fromUtf8(body), TaskInfo);
    });
}

// --- Socket ---------------------------------------------------------------------------

void AliyunMeetingApi::onConnected()
{
    qInfo() << "WebSocket connected for Aliyun Meeting API";
    sendRunTask();
}

// The stream ended without a failure: after its end of speech or a
// task-failed, or closed on purpose.
void AliyunMeetingApi::onDisconnected()
{
    qInfo() << "WebSocket disconnected, close code" << (m_connection ? m_connection->closeCode() : 0);
}

void AliyunMeetingApi::onBinaryMessageReceived(const QByteArray& message)
{
    qInfo() << "Received binary message:" << message.size() << "bytes";
}

void AliyunMeetingApi::onTextMessageReceived(const QString& message)
{
    // The messages carry transcripts: only their size is logged.
    qInfo() << "Received text message:" << message.size() << "chars";
    // The raw text goes out before it is interpreted, so a recognised sentence produces TaskInfo
    // first and RecognizeResult after it, and unknown events still reach the owner.
    report(true, message, TaskInfo);
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
    if (doc.isObject())
        handleServerEvent(doc.object());
}

void AliyunMeetingApi::handleServerEvent(const QJsonObject& event)
{
    const QJsonObject header = event.value(QStringLiteral("header")).toObject();
    // Missing or mistyped fields read as empty objects and strings, so an incomplete event matches
    // no case and is ignored.
    if (header.value(QStringLiteral("event")).toString() != QLatin1String("result-generated"))
        return;
    const QJsonObject output =
        event.value(QStringLiteral("payload")).toObject().value(QStringLiteral("output")).toObject();
    const QString action = output.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("speech-listen")) {
        qInfo() << "Speech listen event received";
        // Ends the wait begun by sendRunTask(); without it the stream would be failed for not
        // answering in time.
        if (m_connection)
            m_connection->replied();
        report(true, QStringLiteral("Ready to send audio"), ReadyToSend);
        startAudio();
    } else if (action == QLatin1String("recognize-result")) {
        const QJsonObject transcription = output.value(QStringLiteral("transcription")).toObject();
        const QString text = transcription.value(QStringLiteral("text")).toString();
        // A missing flag counts as a closed sentence. It is stored before the report, so
        // lastResultEndsSentence() called from the callback refers to the text just delivered.
        m_sentenceEnd = transcription.value(QStringLiteral("sentenceEnd")).toBool(true);
        qInfo() << "Recognize result: length" << text.size() << "sentenceEnd:" << m_sentenceEnd;
        report(true, text, RecognizeResult);
    } else if (action == QLatin1String("ping")) {
        qDebug() << "Ping received";
    } else if (action == QLatin1String("speech-end")) {
        qInfo() << "Speech end";
        // The state is settled before the report: the callback finds the audio off, and with
        // m_streamLive false the close that follows is not taken for a lost stream. m_dataId
        // stays, so the task itself still needs stopMeeting().
        reset();
        m_streamLive = false;
        if (m_connection)
            m_connection->settle();
        report(true, QStringLiteral("Meeting ended"), MeetingEnded);
        // Checked again because the callback may have stopped or restarted the meeting, which can
        // clear the pointer.
        if (m_connection)
            m_connection->close();
    } else if (action == QLatin1String("task-failed")) {
        qWarning() << "Task failed";
        const QString text = serviceErrorText(output.value(QStringLiteral("errorCode")).toString(),
                                              output.value(QStringLiteral("errorMessage")).toString());
        // Same order as for speech-end: audio off and stream settled first, then the report, then
        // the close.
        reset();
        m_streamLive = false;
        if (m_connection)
            m_connection->settle();
        report(false, text, TaskFailed);
        if (m_connection)
            m_connection->close();
    }
}

// --- Audio ------------------------------------------------------------------------------

void AliyunMeetingApi::startAudio()
{
    // The audio recorded since the start goes first.
    m_streaming = true;
    if (!m_sender->isEmpty())
        qInfo() << "Sending" << m_sender->queuedBytes() << "bytes recorded before the service asked for audio";
    // The sender calls this for each chunk that is due; the returned false tells it that the chunk
    // could not be sent.
    m_sender->start([this](const QByteArray& chunk) { return SendAudioMsgs(chunk); });
}

void AliyunMeetingApi::stopAudio()
{
    // Audio may still arrive from its owner after this; sendPcmToAliyun() drops it until the next
    // start sets the flag again.
    m_taking = false;
    m_streaming = false;
    m_sender->stop();
    m_sender->clear();
}

void AliyunMeetingApi::reset() { stopAudio(); }

void AliyunMeetingApi::sendPcmToAliyun(const QByteArray& pcm)
{
    if (!m_taking)
        return; // audio recorded outside a meeting never joins one
    qCDebug(lcPacket) << "sendPcmToAliyun size： " << pcm.size();
    // Early and live audio pass through the same queue, so what was recorded before the service
    // asked stays ahead of what comes later.
    m_sender->push(pcm);
}

bool AliyunMeetingApi::SendAudioMsgs(const QByteArray& chunk)
{
    if (!m_connection)
        return false;
    qCDebug(lcPacket) << "SendAudioMsgs: queue size" << m_sender->queuedPieces();
    qCDebug(lcPacket) << "Sending audio data:" << chunk.size() << "bytes";
    const qint64 sent = m_connection->sendBinary(chunk);
    qCDebug(lcPacket) << "Bytes sent:" << sent;
    // A negative count means failure; zero still counts as sent.
    return sent >= 0;
}
