#include "cloud/aliyunmeetingapi.h"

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
#include <QWebSocket>

namespace {

const char kTaskPath[] = "/api/v1/services/aigc/multimodal-generation/generation";
const char kTokenPath[] = "/api/v1/tokens";
const char kSocketPath[] = "/api-ws/v1/inference";
constexpr int kChunkBytes = 3200; // 100 ms of 16 kHz 16-bit mono PCM

const char* setOrEmpty(const QString& s) { return s.isEmpty() ? "empty" : "set"; }

QByteArray bearer(const QString& apiKey) { return QStringLiteral("Bearer %1").arg(apiKey).toUtf8(); }

QByteArray indented(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Indented); }

QJsonObject streamingHeader(const char* action, const QString& taskId)
{
    return QJsonObject{{QStringLiteral("action"), QLatin1String(action)},
                       {QStringLiteral("task_id"), taskId},
                       {QStringLiteral("streaming"), QStringLiteral("duplex")}};
}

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
    reply->deleteLater();
    *body = reply->readAll();
    return reply->error() == QNetworkReply::NoError;
}

} // namespace

AliyunMeetingApi::AliyunMeetingApi(QObject* parent)
    : QObject(parent)
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13))
    , m_sendTimer(new QTimer(this))
    , m_streamTimer(new QTimer(this))
{
    m_streamTimer->setSingleShot(true);
    connect(m_streamTimer, &QTimer::timeout, this, &AliyunMeetingApi::onStreamTimeout);
    connect(m_socket, &QWebSocket::connected, this, &AliyunMeetingApi::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &AliyunMeetingApi::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &AliyunMeetingApi::onTextMessageReceived);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &AliyunMeetingApi::onBinaryMessageReceived);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &AliyunMeetingApi::onError);
    m_sendTimer->setInterval(100);
    connect(m_sendTimer, &QTimer::timeout, this, &AliyunMeetingApi::SendAudioMsgs);
}

AliyunMeetingApi::~AliyunMeetingApi()
{
    m_callback = nullptr;
    m_socket->disconnect(this);
    m_socket->abort();
    delete m_socket;
    delete m_manager;
}

void AliyunMeetingApi::setSendInterval(int ms) { m_sendTimer->setInterval(ms); }

QString AliyunMeetingApi::host() const
{
    return ServiceSettings::value(QStringLiteral("aliyun/meetingHost"), QStringLiteral("dashscope.aliyuncs.com"));
}

// --- Bodies -----------------------------------------------------------------------

QJsonObject AliyunMeetingApi::createTaskBody(const QString& appId, const QString& format, int sampleRate,
                                             const QString& phraseId, const QJsonObject& customParameters)
{
    QJsonObject input{{QStringLiteral("task"), QStringLiteral("createTask")},
                      {QStringLiteral("appId"), appId},
                      {QStringLiteral("type"), QStringLiteral("realtime")},
                      {QStringLiteral("format"), format},
                      {QStringLiteral("sampleRate"), sampleRate}};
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
        if (customParameters.contains(key))
            parameters.insert(key, customParameters.value(key));
    }
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), input},
                       {QStringLiteral("parameters"), parameters}};
}

QJsonObject AliyunMeetingApi::finishTaskBody(const QString& appId, const QString& dataId)
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), QJsonObject{{QStringLiteral("task"), QStringLiteral("stopTask")},
                                                             {QStringLiteral("appId"), appId},
                                                             {QStringLiteral("type"), QStringLiteral("realtime")},
                                                             {QStringLiteral("dataId"), dataId}}}};
}

QJsonObject AliyunMeetingApi::getTaskBody(const QString& dataId)
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("tingwu-meeting")},
                       {QStringLiteral("input"), QJsonObject{{QStringLiteral("dataId"), dataId},
                                                             {QStringLiteral("task"), QStringLiteral("getTask")}}}};
}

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
    return QString::number(value, 16).leftJustified(16, QLatin1Char('0'));
}

// --- Reporting ----------------------------------------------------------------------

void AliyunMeetingApi::report(bool check, const QString& message, MeetingResultType type)
{
    // A copy: the callback may replace the stored one while it runs.
    const Callback callback = m_callback;
    if (callback)
        callback(check, message, type);
    emit meetingResultBlock(check, message, type);
}

void AliyunMeetingApi::emitOnly(bool check, const QString& message, MeetingResultType type)
{
    emit meetingResultBlock(check, message, type);
}

QNetworkReply* AliyunMeetingApi::post(const QString& path, const QByteArray& body, const QString& apiKey)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://") + host() + path));
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", bearer(apiKey));
    request.setTransferTimeout(m_transferTimeoutMs);
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    return m_manager->post(request, body);
}

QString AliyunMeetingApi::failureText(QNetworkReply* reply) const
{
    // The transfer time-out aborts the request (a stop's abandoned requests
    // are never read).
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return tr("会议转写服务没有响应");
    return reply->errorString();
}

// --- Meeting ------------------------------------------------------------------------

void AliyunMeetingApi::startMeetingWithCreate(const QString& appId, const QString& apiKey, const QString& format,
                                              int sampleRate, const QString& phraseId,
                                              const QJsonObject& customParameters, Callback callback)
{
    if (m_pendingCreate || !m_dataId.isEmpty() || m_socket->state() != QAbstractSocket::UnconnectedState)
        stopMeeting();
    closeStream();
    m_callerCallback = std::move(callback);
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
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        qInfo() << "Task creation abandoned";
    }
    const bool streaming = m_streaming;
    reset();
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        endMeeting();
    else
        closeStream();
    if (!streaming) {
        // Nobody waits for the end of a stream that never took audio.
        m_streamLive = false;
        m_streamTimer->stop();
    }
    m_callerCallback = nullptr;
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
    m_appId = appId;
    m_apiKey = apiKey;
    m_callback = std::move(callback);
    QNetworkReply* reply = post(QLatin1String(kTaskPath),
                                indented(createTaskBody(appId, format, sampleRate, phraseId, customParameters)), apiKey);
    m_pendingCreate = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onCreateTaskReply(reply); });
}

void AliyunMeetingApi::onCreateTaskReply(QNetworkReply* reply)
{
    qInfo() << "onCreateTaskReply called";
    if (m_pendingCreate == reply)
        m_pendingCreate = nullptr;
    QByteArray body;
    if (!finishReply(reply, &body)) {
        qWarning() << "CreateTask error:" << reply->errorString() << "body length" << body.size();
        report(false, failureText(reply), Error);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        qWarning() << "Invalid JSON response";
        report(false, QStringLiteral("Invalid JSON response"), Error);
        return;
    }
    const QJsonObject root = doc.object();
    if (root.contains(QStringLiteral("code"))) {
        const QString message = root.value(QStringLiteral("message")).toString();
        qWarning() << "CreateTask failed:" << root.value(QStringLiteral("code")).toString() << message;
        report(false, message, Error);
        return;
    }
    const QJsonObject output = root.value(QStringLiteral("output")).toObject();
    const QString dataId = output.value(QStringLiteral("dataId")).toString();
    if (dataId.isEmpty()) {
        // Without a task id there is nothing to stream into.
        qWarning() << "CreateTask reply without dataId";
        report(false, QStringLiteral("Invalid JSON response"), Error);
        return;
    }
    qInfo() << "CreateTask success, dataId:" << dataId << "status:" << output.value(QStringLiteral("status")).toInt();
    m_dataId = dataId;
    report(true, dataId, TaskCreated);
}

void AliyunMeetingApi::onTaskCreated(bool check, const QString& message, MeetingResultType type)
{
    // Runs as the stored callback and replaces it: report() keeps this
    // callable alive until it returns, and nothing captured is read after
    // the replacement.
    const Callback caller = m_callerCallback;
    m_callerCallback = nullptr;
    if (!(check && type == TaskCreated)) {
        if (caller)
            caller(check, message, type);
        return;
    }
    if (caller)
        caller(true, message, TaskCreated);
    m_dataId = message;
    m_callback = caller;
    m_taskId = makeTaskId(QRandomGenerator::system()->generate());
    fetchWsToken();
}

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
    if (!finishReply(reply, &body)) {
        qWarning() << "fetchWsToken error" << reply->errorString();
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
    if (token.isEmpty()) {
        // The meeting cannot stream: say so, and end the task already made.
        qWarning() << "Failed to fetch ws token";
        report(false, QStringLiteral("token fetch failed"), Error);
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
    qInfo() << "Connecting to WebSocket using url:" << url.toString(QUrl::RemoveQuery);
    m_socket->setSslConfiguration(ServiceSettings::sslConfiguration());
    m_streamLive = true;
    m_streamTimer->start(m_streamTimeoutMs);
    m_socket->open(request);
}

void AliyunMeetingApi::sendRunTask()
{
    const QByteArray message = indented(runTaskMessage(m_taskId, m_appId, m_dataId));
    qInfo() << "Sending run-task:" << message.size() << "bytes";
    m_socket->sendTextMessage(QString::fromUtf8(message));
}

void AliyunMeetingApi::sendFinishTask()
{
    const QByteArray message = indented(finishTaskMessage(m_taskId));
    qInfo() << "Sending finish-task:" << message.size() << "bytes";
    m_socket->sendTextMessage(QString::fromUtf8(message));
    // The end of speech is due now.
    if (m_streamLive)
        m_streamTimer->start(m_streamTimeoutMs);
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
    m_streamTimer->stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

void AliyunMeetingApi::failStream(const QString& message)
{
    if (!m_streamLive)
        return;
    m_streamLive = false;
    m_streamTimer->stop();
    reset();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    emitOnly(false, message, Error);
}

void AliyunMeetingApi::onStreamTimeout()
{
    qWarning() << "Meeting stream: no answer in" << m_streamTimeoutMs << "ms," << m_socket->state();
    failStream(tr("会议转写服务没有响应"));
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
    if (dataId == m_dataId)
        m_dataId.clear(); // this meeting's task is being ended
    connect(reply, &QNetworkReply::finished, this, [this, reply, callback] {
        QByteArray body;
        bool check = false;
        QString message;
        MeetingResultType type = Error;
        if (!finishReply(reply, &body)) {
            qWarning() << "FinishTask error:" << reply->errorString() << "body length" << body.size();
            message = failureText(reply);
        } else if (const QJsonDocument doc = QJsonDocument::fromJson(body); doc.isObject()) {
            const QJsonObject root = doc.object();
            qInfo() << "onFinishTaskReply:: " << body.size() << "bytes";
            if (root.contains(QStringLiteral("code"))) {
                message = root.value(QStringLiteral("message")).toString();
                qWarning() << "FinishTask failed:" << root.value(QStringLiteral("code")).toString() << message;
            } else {
                qInfo() << "FinishTask success, status:"
                        << root.value(QStringLiteral("output")).toObject().value(QStringLiteral("status")).toInt();
                check = true;
                message = QStringLiteral("Task finished");
                type = TaskFinished;
            }
        } else {
            qWarning() << "Invalid JSON response";
            message = QStringLiteral("Invalid JSON response");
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
        if (!QJsonDocument::fromJson(body).isObject()) {
            qWarning() << "GetTask reply is no JSON object";
            if (wanted)
                emitOnly(false, QStringLiteral("Invalid JSON response"), Error);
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

void AliyunMeetingApi::onDisconnected()
{
    qInfo() << "WebSocket disconnected, close code" << int(m_socket->closeCode());
    reset();
    // Before its end of speech the meeting's stream is lost, not ended.
    failStream(tr("会议转写服务连接中断"));
}

void AliyunMeetingApi::onError(QAbstractSocket::SocketError error)
{
    qWarning() << "WebSocket error:" << error;
    failStream(m_socket->errorString());
}

void AliyunMeetingApi::onBinaryMessageReceived(const QByteArray& message)
{
    qInfo() << "Received binary message:" << message.size() << "bytes";
}

void AliyunMeetingApi::onTextMessageReceived(const QString& message)
{
    // The messages carry transcripts: only their size is logged.
    qInfo() << "Received text message:" << message.size() << "chars";
    report(true, message, TaskInfo);
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
    if (doc.isObject())
        handleServerEvent(doc.object());
}

void AliyunMeetingApi::handleServerEvent(const QJsonObject& event)
{
    const QJsonObject header = event.value(QStringLiteral("header")).toObject();
    if (header.value(QStringLiteral("event")).toString() != QLatin1String("result-generated"))
        return;
    const QJsonObject output =
        event.value(QStringLiteral("payload")).toObject().value(QStringLiteral("output")).toObject();
    const QString action = output.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("speech-listen")) {
        qInfo() << "Speech listen event received";
        m_streamTimer->stop();
        report(true, QStringLiteral("Ready to send audio"), ReadyToSend);
        startAudio();
    } else if (action == QLatin1String("recognize-result")) {
        const QJsonObject transcription = output.value(QStringLiteral("transcription")).toObject();
        const QString text = transcription.value(QStringLiteral("text")).toString();
        m_sentenceEnd = transcription.value(QStringLiteral("sentenceEnd")).toBool(true);
        qInfo() << "Recognize result: length" << text.size() << "sentenceEnd:" << m_sentenceEnd;
        report(true, text, RecognizeResult);
    } else if (action == QLatin1String("ping")) {
        qDebug() << "Ping received";
    } else if (action == QLatin1String("speech-end")) {
        qInfo() << "Speech end";
        reset();
        m_streamLive = false;
        m_streamTimer->stop();
        report(true, QStringLiteral("Meeting ended"), MeetingEnded);
        m_socket->close(QWebSocketProtocol::CloseCodeNormal);
    } else if (action == QLatin1String("task-failed")) {
        const QString code = output.value(QStringLiteral("errorCode")).toString();
        const QString text = output.value(QStringLiteral("errorMessage")).toString();
        qWarning() << "Task failed:" << code << text;
        reset();
        m_streamLive = false;
        m_streamTimer->stop();
        report(false, text, TaskFailed);
        m_socket->close(QWebSocketProtocol::CloseCodeNormal);
    }
}

// --- Audio ------------------------------------------------------------------------------

void AliyunMeetingApi::startAudio()
{
    m_audioBuffer.clear();
    m_chunkQueue.clear();
    if (!m_audioConnection && m_connectAudio)
        m_audioConnection = m_connectAudio();
    m_streaming = true;
    m_sendTimer->start();
}

void AliyunMeetingApi::stopAudio()
{
    if (m_audioConnection)
        disconnect(m_audioConnection);
    m_audioConnection = QMetaObject::Connection();
    m_streaming = false;
    m_sendTimer->stop();
    m_chunkQueue.clear();
    m_audioBuffer.clear();
}

void AliyunMeetingApi::reset() { stopAudio(); }

void AliyunMeetingApi::sendPcmToAliyun(const QByteArray& pcm)
{
    if (!m_streaming)
        return; // audio recorded outside a meeting never joins one
    m_audioBuffer.append(pcm);
    if (m_audioBuffer.size() >= kChunkBytes) {
        m_chunkQueue.enqueue(m_audioBuffer);
        m_audioBuffer.clear();
        qDebug() << "Pushed chunk to queue, queue size now:" << m_chunkQueue.size();
    }
}

void AliyunMeetingApi::SendAudioMsgs()
{
    if (m_chunkQueue.isEmpty())
        return;
    qDebug() << "SendAudioMsgs: queue size" << m_chunkQueue.size();
    const QByteArray chunk = m_chunkQueue.dequeue();
    qDebug() << "Sending audio data:" << chunk.size() << "bytes";
    const qint64 sent = m_socket->sendBinaryMessage(chunk);
    qDebug() << "Bytes sent:" << sent;
}
