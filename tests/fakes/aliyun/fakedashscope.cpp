/*
 * Plays a speech service on localhost, with HTTPS requests and a streaming WebSocket sharing one
 * port. A TLS connection waits until its request head is complete, then goes to the HTTP answers
 * or to the WebSocket server. The steps build on each other: a token request yields the token a
 * socket must present, createTask yields the dataId that run-task must name, and the audio heard
 * after that releases the scripted results. Faults set by the test change single steps, while
 * requests, refusals and audio are recorded in members for it to check.
 */
#include "tests/fakes/aliyun/fakedashscope.h"

#include <QTimer>

#include <QHostAddress>
#include <QJsonDocument>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

namespace {

const QByteArray kTaskPath = "/api/v1/services/aigc/multimodal-generation/generation";
const QByteArray kTokenPath = "/api/v1/tokens";
const QString kSocketPath = QStringLiteral("/api-ws/v1/inference");

// Accepts TLS connections; what a connection carries (HTTP or a WebSocket
// upgrade) is decided once its request head has arrived.
class TlsServer : public QTcpServer
{
public:
    // Has to be set before the server listens, because calling an empty std::function throws.
    std::function<void(qintptr)> onConnection;

protected:
    // Takes the raw descriptor in place of QTcpServer's own handling, so no plain QTcpSocket is
    // made and the owner can wrap the descriptor in a QSslSocket.
    void incomingConnection(qintptr fd) override { onConnection(fd); }
};

QByteArray requestId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1(); }

// The error shape shared by the HTTP replies: code, message and a fresh random request_id. The
// HTTP status is set separately by the caller.
QByteArray errorBody(const char* code, const QString& message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), QLatin1String(code)},
                                     {QStringLiteral("message"), message},
                                     {QStringLiteral("request_id"), QString::fromLatin1(requestId())}})
        .toJson(QJsonDocument::Compact);
}

QByteArray okBody(const QJsonObject& output)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("output"), output},
                                     {QStringLiteral("request_id"), QString::fromLatin1(requestId())}})
        .toJson(QJsonDocument::Compact);
}

// Accepts exactly 16 digits, lower case only: "0123456789abcdef" passes, the same text in capitals
// does not. onText uses it to check task ids.
bool isHex16(const QString& s)
{
    if (s.size() != 16)
        return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

FakeDashScope::FakeDashScope(const QSslConfiguration& serverConf, QObject* parent)
    : QObject(parent)
    , m_conf(serverConf)
{
    auto* tcp = new TlsServer;
    tcp->setParent(this);
    tcp->onConnection = [this](qintptr fd) {
        auto* socket = new QSslSocket(this);
        // A descriptor that can't be adopted is dropped here, before any handler is attached to
        // the socket.
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            return;
        }
        onIncoming(socket);
    };
    m_tcp = tcp;
    // NonSecureMode because the QSslSocket already does the TLS. This server never listens itself;
    // it only gets sockets handed over by onReadable.
    m_ws = new QWebSocketServer(QStringLiteral("fake-dashscope"), QWebSocketServer::NonSecureMode, this);
    connect(m_ws, &QWebSocketServer::newConnection, this, &FakeDashScope::onSocket);
    // Port 0 lets the system pick a free port, which host() then reports. The result isn't checked
    // here, so a caller learns of a failure through isListening().
    m_tcp->listen(QHostAddress::LocalHost, 0);
}

FakeDashScope::~FakeDashScope()
{
    // Aborted in the destructor's body, while the members that the disconnected handler uses still
    // exist. Child objects go later, in QObject's destructor.
    if (m_client)
        m_client->abort();
}

bool FakeDashScope::isListening() const { return m_tcp->isListening(); }
QString FakeDashScope::host() const { return QStringLiteral("127.0.0.1:%1").arg(m_tcp->serverPort()); }

void FakeDashScope::setCreateReply(int status, const QByteArray& body)
{
    // A status other than 0 makes answerHttp return this body to createTask before it checks the
    // appId, and no dataId is created. Status 0 turns the override off.
    m_createStatus = status;
    m_createBody = body;
}

void FakeDashScope::addResult(int afterAudioBytes, const QString& text, bool sentenceEnd)
{
    // The threshold counts all audio heard in the session, not bytes since the previous result.
    // Results go out in the order they were added, so one with a high threshold holds back those
    // behind it. run-task copies the script, so a later addition counts from the next run-task on.
    m_script.append({afterAudioBytes, text, sentenceEnd});
}

void FakeDashScope::failAfterAudio(int bytes, const QString& code, const QString& message)
{
    // The count includes only audio heard after speech-listen. The failure comes with the chunk
    // that reaches it: with 1000 and chunks of 640 bytes, that is the second.
    m_failAfter = bytes;
    m_failCode = code;
    m_failMessage = message;
}

void FakeDashScope::dropAfterAudio(int bytes) { m_dropAfter = bytes; }

void FakeDashScope::clearFaults()
{
    // -1 means off, because 0 is a valid threshold that fires on the first chunk heard. The result
    // script, the listen delay and the recorded requests stay as they are.
    m_failAfter = m_dropAfter = m_closeAfter = m_garbleAfter = -1;
    m_httpFaults.clear();
    m_streamFault = StreamFault::None;
    m_tokenMode = TokenMode::Ok;
    m_createStatus = 0;
    m_stopFails = false;
}

// --- HTTPS --------------------------------------------------------------------------

void FakeDashScope::onIncoming(QSslSocket* socket)
{
    // The configuration holds the server's side of the handshake, so it must be in place before
    // startServerEncryption. readyRead then delivers decrypted bytes.
    socket->setSslConfiguration(m_conf);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadable(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

void FakeDashScope::onReadable(QSslSocket* socket)
{
    // Peeking leaves the bytes in the socket. A partial request can then be looked at again on the
    // next readyRead, and a WebSocket head is still there for the server that takes over.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const int headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffered.left(headEnd).split('\n');
    // Splitting at the newline leaves a carriage return on each line, which trimmed() removes.
    // value() gives an empty entry for a missing part, so a short request line doesn't index out
    // of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QByteArray auth, upgrade;
    int length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        // Header names are compared in lower case, as HTTP ignores their case.
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "authorization")
            auth = value;
        else if (name == "upgrade")
            upgrade = value.toLower();
        else if (name == "content-length")
            length = value.toInt();
    }
    if (upgrade == "websocket") {
        // The WebSocket server reads the head itself.
        socket->disconnect(this);
        m_lastSocketAuth = auth;
        if (m_streamFault == StreamFault::SilentUpgrade)
            return;   // the upgrade is never answered
        m_ws->handleConnection(socket);
        return;
    }
    // Waits for the whole body. With a head of 200 bytes and a Content-Length of 50, nothing is
    // consumed until 200 + 4 + 50 = 254 bytes are there.
    if (buffered.size() < headEnd + 4 + length)
        return;
    socket->read(headEnd + 4);
    const QByteArray body = socket->read(length);
    // Faults come first, so a faulted request skips the key check, creates no token or task, and
    // leaves only its path in the record.
    if (answerFault(socket, requestLine.value(1), body))
        return;
    int status = 200;
    const QByteArray reply =
        answerHttp(requestLine.value(0), requestLine.value(1), auth, body, &status);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.size()) +
           "\r\nConnection: close\r\n\r\n" + reply;
    socket->write(out);
    // Each connection carries one request, as "Connection: close" announces. disconnectFromHost
    // sends the pending reply before it closes.
    socket->disconnectFromHost();
}

bool FakeDashScope::answerFault(QSslSocket* socket, const QByteArray& target, const QByteArray& body)
{
    const QByteArray path = QUrl(QString::fromLatin1(target)).path().toLatin1();
    // The fault's key is "token" for the token path and otherwise the task named in the body, such
    // as "createTask". A body that isn't JSON gives an empty key.
    const QString kind = path == kTokenPath
        ? QStringLiteral("token")
        : QJsonDocument::fromJson(body).object().value(QStringLiteral("input")).toObject().value(QStringLiteral("task")).toString();
    const HttpFault fault = m_httpFaults.value(kind, HttpFault::None);
    if (fault == HttpFault::None)
        return false;
    m_httpPaths << QString::fromLatin1(path);
    const auto reply = [](int status, const QByteArray& content) {
        return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
            + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(content.size())
            + "\r\nConnection: close\r\n\r\n" + content;
    };
    switch (fault) {
    case HttpFault::Stall:
        break;   // the connection stays open, unanswered
    case HttpFault::DropMidReply: {
        const QByteArray whole = reply(200, okBody(QJsonObject{{QStringLiteral("dataId"), QStringLiteral("data-x")},
                                                               {QStringLiteral("status"), 0}}));
        // Content-Length still states the full size, so the client is left waiting for 20 bytes
        // that never come. The flush is needed because abort discards whatever is still unsent.
        socket->write(whole.left(whole.size() - 20));
        socket->flush();
        socket->abort();
        break;
    }
    case HttpFault::CloseEarly:
        socket->disconnectFromHost();
        break;
    case HttpFault::Garbage:
        // Status 200 with an HTML body: the client can notice the failure only when it parses the
        // reply.
        socket->write(reply(200, "<html><body>502 Bad Gateway</body></html>"));
        socket->disconnectFromHost();
        break;
    case HttpFault::ServiceError:
        socket->write(reply(500, errorBody("InternalError", QStringLiteral("service busy"))));
        socket->disconnectFromHost();
        break;
    case HttpFault::None:
        return false;
    }
    return true;
}

QByteArray FakeDashScope::answerHttp(const QByteArray& method, const QByteArray& target, const QByteArray& auth,
                                     const QByteArray& body, int* status)
{
    // The query is cut off, so only the path decides the route. It is recorded before the checks,
    // so refused requests show up in the list too.
    const QByteArray path = QUrl(QString::fromLatin1(target)).path().toLatin1();
    m_httpPaths << QString::fromLatin1(path);
    if (method != "POST") {
        *status = 405;
        return errorBody("MethodNotAllowed", QStringLiteral("POST only"));
    }
    // The key guards every path, so a bad key gives 401 even where the path is unknown.
    if (auth != "Bearer " + m_apiKey.toUtf8()) {
        m_refusals << QStringLiteral("key");
        *status = 401;
        return errorBody("InvalidApiKey", QStringLiteral("Invalid API-key provided."));
    }
    if (path == kTokenPath) {
        switch (m_tokenMode) {
        case TokenMode::HttpError:
            *status = 500;
            return errorBody("InternalError", QStringLiteral("token service unavailable"));
        // This reply and the next keep status 200, so the fault lies in the content alone. Neither
        // adds a token that onSocket would accept.
        case TokenMode::EmptyToken:
            return QByteArrayLiteral("{\"token\":\"\"}");
        case TokenMode::NotJson:
            return QByteArrayLiteral("<html>busy</html>");
        case TokenMode::Ok:
            break;
        }
        // Numbered by the tokens issued so far, so the first is "st-1-tok". onSocket looks it up
        // in this list and doesn't use it up, so one token can open several sockets.
        const QString token = QStringLiteral("st-") + QString::number(m_tokens.size() + 1) + QStringLiteral("-tok");
        m_tokens << token;
        return QJsonDocument(QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("expires_at"), 1900000000}})
            .toJson(QJsonDocument::Compact);
    }
    if (path != kTaskPath) {
        *status = 404;
        return errorBody("NotFound", QStringLiteral("no such path"));
    }
    // Recorded before the model and task checks, so a test can inspect rejected requests as well.
    m_rawTaskBodies << body;
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    m_taskRequests << request;
    const QJsonObject input = request.value(QStringLiteral("input")).toObject();
    const QString task = input.value(QStringLiteral("task")).toString();
    if (request.value(QStringLiteral("model")).toString() != QLatin1String("tingwu-meeting")) {
        *status = 400;
        return errorBody("InvalidParameter", QStringLiteral("Model not exist."));
    }
    if (task == QLatin1String("createTask")) {
        if (m_createStatus) {
            *status = m_createStatus;
            return m_createBody;
        }
        if (input.value(QStringLiteral("appId")).toString() != m_appId) {
            *status = 400;
            return errorBody("InvalidParameter", QStringLiteral("appId is invalid"));
        }
        // Later getTask, stopTask and run-task messages must name a dataId from this list, or they
        // are refused.
        const QString dataId = QStringLiteral("data-%1").arg(m_nextId++);
        m_created << dataId;
        return okBody(QJsonObject{{QStringLiteral("dataId"), dataId}, {QStringLiteral("status"), 0}});
    }
    const QString dataId = input.value(QStringLiteral("dataId")).toString();
    if (!m_created.contains(dataId)) {
        *status = 400;
        return errorBody("InvalidParameter", QStringLiteral("dataId not found"));
    }
    if (task == QLatin1String("getTask"))
        return okBody(QJsonObject{{QStringLiteral("dataId"), dataId}, {QStringLiteral("status"), 1}});
    if (task == QLatin1String("stopTask")) {
        if (m_stopFails) {
            *status = 400;
            return errorBody("TaskNotRunning", QStringLiteral("task cannot be stopped"));
        }
        // The dataId stays in m_created, so a task can be stopped again; each stop is listed and
        // signalled.
        m_stopped << dataId;
        emit taskStopped(dataId);
        return okBody(QJsonObject{{QStringLiteral("dataId"), dataId}, {QStringLiteral("status"), 2}});
    }
    *status = 400;
    return errorBody("InvalidParameter", QStringLiteral("unknown task"));
}

// --- WebSocket ------------------------------------------------------------------------

void FakeDashScope::onSocket()
{
    QWebSocket* ws = m_ws->nextPendingConnection();
    if (!ws)
        return;
    // Counted before the checks, so refused sockets are included.
    ++m_connections;
    m_lastQuery = ws->requestUrl().query();
    const QString token = QUrlQuery(ws->requestUrl()).queryItemValue(QStringLiteral("api_key"));
    // A refused socket gets a policy close code and never becomes m_client, so a session already
    // running goes on undisturbed.
    if (ws->requestUrl().path() != kSocketPath || !m_tokens.contains(token)) {
        m_refusals << QStringLiteral("socket token");
        ws->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("invalid token"));
        return;
    }
    // Only one session lives at a time. The old socket is aborted before the fields below are
    // reset, so a close code it leaves behind is overwritten by -1.
    if (m_client)
        m_client->abort();
    m_client = ws;
    m_garbled = false;
    m_taskId.clear();
    m_due.clear();
    m_failed = false;
    m_audio.clear();
    m_chunkSizes.clear();
    m_audioBeforeListen = 0;
    m_chunkTimes.clear();
    m_audioAfterFinish = 0;
    m_finishReceived = false;
    m_closeCode = -1;
    connect(ws, &QWebSocket::textMessageReceived, this, &FakeDashScope::onText);
    connect(ws, &QWebSocket::binaryMessageReceived, this, &FakeDashScope::onBinary);
    connect(ws, &QWebSocket::disconnected, this, [this, ws] {
        // A socket that has been replaced may report its end late; the comparison keeps it from
        // overwriting the new session's close code. socketClosed is emitted either way.
        if (ws == m_client)
            m_closeCode = ws->closeCode();
        ws->deleteLater();
        emit socketClosed();
    });
}

void FakeDashScope::sendEvent(const QString& event, const QJsonObject& payload, const QJsonObject& extraHeader)
{
    if (!m_client)
        return;
    QJsonObject header{{QStringLiteral("task_id"), m_taskId},
                       {QStringLiteral("event"), event},
                       {QStringLiteral("attributes"), QJsonObject()}};
    // Extra entries go in last, so one with the same key would replace a standard field.
    for (auto it = extraHeader.begin(); it != extraHeader.end(); ++it)
        header.insert(it.key(), it.value());
    QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("header"), header}, {QStringLiteral("payload"), payload}})
            .toJson(QJsonDocument::Compact);
    // Half of the JSON text is no longer valid JSON. This lasts for every event until the next
    // accepted connection resets m_garbled.
    if (m_garbled)
        text.truncate(text.size() / 2);
    m_client->sendTextMessage(QString::fromUtf8(text));
}

void FakeDashScope::sendResult(const QJsonObject& output)
{
    sendEvent(QStringLiteral("result-generated"), QJsonObject{{QStringLiteral("output"), output}});
}

void FakeDashScope::onText(const QString& text)
{
    m_rawSocketTexts << text;
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    m_socketMessages << message;
    const QJsonObject header = message.value(QStringLiteral("header")).toObject();
    const QJsonObject payload = message.value(QStringLiteral("payload")).toObject();
    const QJsonObject input = payload.value(QStringLiteral("input")).toObject();
    const QString action = header.value(QStringLiteral("action")).toString();
    // Shared by run-task and finish-task: the realtime model, duplex streaming and a 16-digit hex
    // task id. The dataId and directive are checked for run-task only.
    const bool wellFormed = payload.value(QStringLiteral("model")).toString() == QLatin1String("tingwu-meeting-realtime")
        && header.value(QStringLiteral("streaming")).toString() == QLatin1String("duplex")
        && isHex16(header.value(QStringLiteral("task_id")).toString());
    if (action == QLatin1String("run-task")) {
        // Stored before validation, so that a task-failed answer carries the client's own id.
        m_taskId = header.value(QStringLiteral("task_id")).toString();
        if (!wellFormed || !m_created.contains(input.value(QStringLiteral("dataId")).toString())
            || input.value(QStringLiteral("directive")).toString() != QLatin1String("start")) {
            m_refusals << QStringLiteral("run-task");
            sendEvent(QStringLiteral("task-failed"), QJsonObject(),
                      QJsonObject{{QStringLiteral("error_code"), QStringLiteral("InvalidParameter")},
                                  {QStringLiteral("error_message"), QStringLiteral("bad run-task")}});
            m_client->close();
            return;
        }
        if (m_streamFault == StreamFault::SilentRunTask)
            return;
        m_clock.start();
        // Works on a copy, so every run-task plays the whole script from the start.
        m_due = m_script;
        sendEvent(QStringLiteral("task-started"), QJsonObject());
        // Between task-started and speech-listen, audio counts as sent too early. With no delay,
        // listen() runs at once and a client that waits for speech-listen loses nothing.
        m_listening = false;
        const auto listen = [this] {
            m_listening = true;
            sendResult(QJsonObject{{QStringLiteral("action"), QStringLiteral("speech-listen")}});
        };
        if (m_listenDelayMs > 0)
            QTimer::singleShot(m_listenDelayMs, this, [this, listen, client = m_client] {
                // By the time the delay has passed another socket may be the client; the captured
                // one must still be current, or the new session would be told to listen too soon.
                if (client && client == m_client)
                    listen();
            });
        else
            listen();
        emit runTaskReceived();
        return;
    }
    if (action == QLatin1String("finish-task")) {
        // Set and signalled before the checks, so even a refused or unanswered finish ends the
        // hearing of audio.
        m_finishReceived = true;
        emit finishTaskReceived();
        if (!wellFormed || header.value(QStringLiteral("task_id")).toString() != m_taskId) {
            m_refusals << QStringLiteral("finish-task");
            return;
        }
        if (m_streamFault == StreamFault::SilentFinish)
            return;
        // speech-end goes out before task-finished. Results whose threshold was never reached are
        // not sent now, since only incoming audio releases them.
        sendResult(QJsonObject{{QStringLiteral("action"), QStringLiteral("speech-end")}});
        sendEvent(QStringLiteral("task-finished"), QJsonObject{{QStringLiteral("output"), QJsonObject()}});
        return;
    }
    m_refusals << QStringLiteral("unknown action");
}

void FakeDashScope::onBinary(const QByteArray& data)
{
    // Checked first, so audio after finish-task is counted but neither stored nor used to release
    // results.
    if (m_finishReceived) {
        m_audioAfterFinish += data.size();
        return;
    }
    // Audio before any run-task, or after a failure, is ignored and not counted as early audio
    // either.
    if (m_failed || m_taskId.isEmpty())
        return;
    if (!m_listening) {
        // The service has not asked for audio yet: it is not heard.
        m_audioBeforeListen += data.size();
        return;
    }
    m_audio += data;
    m_chunkSizes << data.size();
    m_chunkTimes << m_clock.elapsed();
    emit audioReceived(m_audio.size());
    // Set before the results are released, so a result due at the same byte count already goes out
    // cut in half.
    if (m_garbleAfter >= 0 && m_audio.size() >= m_garbleAfter)
        m_garbled = true;
    // One chunk can release several results: with thresholds 640 and 1280, a first chunk of 1280
    // bytes sends both.
    while (!m_due.isEmpty() && m_due.first().afterBytes <= m_audio.size()) {
        const Result r = m_due.takeFirst();
        sendResult(QJsonObject{
            {QStringLiteral("action"), QStringLiteral("recognize-result")},
            {QStringLiteral("transcription"),
             QJsonObject{{QStringLiteral("text"), r.text}, {QStringLiteral("sentenceEnd"), r.sentenceEnd}}}});
    }
    // Due results have gone out by now. The failure is told twice, as a result with the action
    // task-failed and then as a task-failed event, and m_failed stops later audio from repeating
    // it.
    if (m_failAfter >= 0 && m_audio.size() >= m_failAfter) {
        m_failed = true;
        sendResult(QJsonObject{{QStringLiteral("action"), QStringLiteral("task-failed")},
                               {QStringLiteral("errorCode"), m_failCode},
                               {QStringLiteral("errorMessage"), m_failMessage}});
        sendEvent(QStringLiteral("task-failed"), QJsonObject(),
                  QJsonObject{{QStringLiteral("error_code"), m_failCode},
                              {QStringLiteral("error_message"), m_failMessage}});
        return;
    }
    if (m_dropAfter >= 0 && m_audio.size() >= m_dropAfter) {
        m_failed = true;
        m_client->flush();   // what was sent before goes out first
        // Ends the connection with no closing handshake, unlike the close() below. If both
        // thresholds are reached by the same chunk, the drop wins.
        m_client->abort();
    } else if (m_closeAfter >= 0 && m_audio.size() >= m_closeAfter) {
        m_failed = true;
        m_client->close();
    }
}
