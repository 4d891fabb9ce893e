/*
 * Plays a streaming speech recognition service on the local host, with replies scripted by the
 * test. The listener does the TLS handshake, then the HTTP head is peeked at and its signature
 * checked; a bad request gets an HTTP refusal, a good one passes to a QWebSocketServer that does
 * not listen itself. Each accepted socket gets an index shared by m_sessions, m_sockets, m_opened
 * and m_running, whose entries must therefore be appended together. Incoming messages are recorded
 * under that index and trigger the matching script actions. Everything runs from the event loop,
 * without locks.
 */
#include "tests/fakes/iflytek/fakeiatservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QSslSocket>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

// ---- script ----------------------------------------------------------------

IatScript& IatScript::atConnect()
{
    // The at...() calls store a trigger that applies to every send(), close() and abort() chained
    // after them, until the next at...() call.
    m_trigger = OnConnect;
    m_frame = 0;
    return *this;
}

IatScript& IatScript::atFrame(int n)
{
    // Frames count from 1: atFrame(3).send(x) answers the third message. It does not fire if that
    // message is the last frame, which has its own trigger.
    m_trigger = OnFrame;
    m_frame = n;
    return *this;
}

IatScript& IatScript::atLastFrame()
{
    m_trigger = OnLastFrame;
    m_frame = 0;
    return *this;
}

IatScript& IatScript::send(const QByteArray& text)
{
    // Actions are kept in the order of the calls, and run() plays those with the same trigger in
    // that order.
    actions.append({m_trigger, m_frame, Action::Send, text, 0});
    return *this;
}

IatScript& IatScript::close(int code)
{
    actions.append({m_trigger, m_frame, Action::Close, QByteArray(), code});
    return *this;
}

IatScript& IatScript::abort()
{
    // Unlike close(), this drops the connection without a WebSocket close frame, as a network
    // failure would.
    actions.append({m_trigger, m_frame, Action::Abort, QByteArray(), 0});
    return *this;
}

namespace IatReply {

QByteArray result(int sn, const QString& text, bool ls, int status, const QString& pgs, int rgFirst, int rgLast)
{
    // One word per character, as the service splits Chinese text.
    QJsonArray ws;
    // The text "ab" gives two ws entries, one with "a" and one with "b", so a client has to join
    // them again.
    for (const QChar c : text)
        ws.append(QJsonObject{{"bg", 0}, {"cw", QJsonArray{QJsonObject{{"sc", 0}, {"w", QString(c)}}}}});
    QJsonObject res{{"sn", sn}, {"ls", ls}, {"bg", 0}, {"ed", 0}, {"ws", ws}};
    // An empty pgs leaves out both fields, and rg is added just for "rpl"; for other values
    // rgFirst and rgLast are ignored.
    if (!pgs.isEmpty()) {
        res.insert("pgs", pgs);
        if (pgs == QLatin1String("rpl"))
            res.insert("rg", QJsonArray{rgFirst, rgLast});
    }
    const QJsonObject reply{{"code", 0},
                            {"message", "success"},
                            {"sid", "iat000000@fake"},
                            {"data", QJsonObject{{"status", status}, {"result", res}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QByteArray error(int code, const QString& message)
{
    return QJsonDocument(QJsonObject{{"code", code}, {"message", message}, {"sid", "iat000000@fake"}})
        .toJson(QJsonDocument::Compact);
}

} // namespace IatReply

QByteArray IatSessionRecord::audio() const
{
    QByteArray pcm;
    // Each frame is decoded by itself, since its base64 text may end in padding, which must not
    // land in the middle of a longer text. Frames without audio add nothing.
    for (const QJsonObject& f : frames)
        pcm += QByteArray::fromBase64(f.value("data").toObject().value("audio").toString().toLatin1());
    return pcm;
}

QByteArray IatSessionRecord::recognisedAudio() const
{
    // Audio beyond the session limit is cut off; a shorter recording is returned whole.
    return audio().left(kMaxSessionAudioBytes);
}

int IatSessionRecord::lastFrames() const
{
    int n = 0;
    // The comparison adds 1 for each frame whose data.status is 2. A frame without a status reads
    // as 0 and is not counted.
    for (const QJsonObject& f : frames)
        n += f.value("data").toObject().value("status").toInt() == 2;
    return n;
}

// ---- TLS listener ------------------------------------------------------------

class FakeIatService::Listener : public QTcpServer
{
public:
    explicit Listener(FakeIatService* owner) : QTcpServer(owner), m_owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket belongs to the service, not to the listener, because it outlives this step
        // and is handed on after the handshake.
        auto* socket = new QSslSocket(m_owner);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_owner->m_conf);
        // The request is looked at once encryption is up, as before that there is no plain text to
        // read.
        QObject::connect(socket, &QSslSocket::encrypted, m_owner, [this, socket] { m_owner->onEncrypted(socket); });
        QObject::connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), socket,
                         [socket](const QList<QSslError>&) { socket->abort(); });
        socket->startServerEncryption();
    }

private:
    FakeIatService* m_owner;
};

FakeIatService::FakeIatService(const QSslConfiguration& serverConf, QObject* parent)
    : QObject(parent), m_conf(serverConf)
{
    m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    // Non-secure mode, because the sockets it receives have already been through TLS; a secure
    // server would expect a second handshake.
    m_ws = new QWebSocketServer(QStringLiteral("fake iat"), QWebSocketServer::NonSecureMode, this);
    connect(m_ws, &QWebSocketServer::newConnection, this, &FakeIatService::onWebSocket);
    m_listener = new Listener(this);
    // Port 0 lets the system choose a free port, which port() reports as soon as the constructor
    // is done.
    m_listener->listen(QHostAddress::LocalHost, 0);
}

FakeIatService::~FakeIatService() = default;

quint16 FakeIatService::port() const
{
    return m_listener->serverPort();
}

void FakeIatService::setCredentials(const QString& apiKey, const QString& apiSecret)
{
    // Read anew for each request, so a change applies to the next connection and leaves open
    // sessions alone.
    m_apiKey = apiKey;
    m_apiSecret = apiSecret;
}

void FakeIatService::setClock(std::function<QDateTime()> clock)
{
    // The clock serves the date check alone; frame times come from a separate timer. It must be
    // callable, as checkRequest() calls it without testing.
    m_clock = std::move(clock);
}

void FakeIatService::setMaxClockSkewSeconds(int seconds)
{
    m_maxSkew = seconds;
}

void FakeIatService::addSession(const IatScript& script)
{
    // Scripts are used up in the order they were added, one per accepted connection. A refused
    // request takes none.
    m_scripts.append(script);
}

void FakeIatService::setDefaultScript(const IatScript& script)
{
    // Used when the queue is empty. A session copies its script on opening, so a later change does
    // not reach it.
    m_default = script;
}

int FakeIatService::totalFrames() const
{
    int n = 0;
    for (const IatSessionRecord& s : m_sessions)
        n += s.frames.size();
    return n;
}

void FakeIatService::sendToSession(int index, const QByteArray& text)
{
    // An index with no session yields null and nothing is sent. The text goes out at once,
    // independently of the script.
    if (QWebSocket* ws = m_sockets.value(index))
        ws->sendTextMessage(QString::fromUtf8(text));
}

void FakeIatService::closeSession(int index, int code)
{
    if (QWebSocket* ws = m_sockets.value(index))
        ws->close(QWebSocketProtocol::CloseCode(code));
}

void FakeIatService::onEncrypted(QSslSocket* socket)
{
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { onHandshakeData(socket); });
    // The request may have arrived along with the end of the TLS handshake, before readyRead was
    // connected, and no further signal would announce it.
    if (socket->bytesAvailable() > 0)
        onHandshakeData(socket);
}

void FakeIatService::onHandshakeData(QSslSocket* socket)
{
    // Peeking leaves the bytes in the socket, because the WebSocket server has to read the same
    // head for its own handshake.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    if (!head.contains("\r\n\r\n")) {
        // A head may arrive in pieces, so an incomplete one waits for more data, but a client that
        // sends over 65536 bytes without a blank line is cut off.
        if (head.size() > 64 * 1024)
            socket->abort();
        return;
    }
    // From here on the data is WebSocket traffic, which must not be examined as an HTTP head
    // again.
    disconnect(socket, &QSslSocket::readyRead, this, nullptr);
    int status = 0;
    QByteArray message;
    QUrl url;
    if (!checkRequest(head.left(head.indexOf("\r\n\r\n")), &status, &message, &url)) {
        // Stored before refused() is emitted, so a slot connected to it finds the entry.
        m_refusals.append({status, message, url});
        const QByteArray body = QJsonDocument(QJsonObject{{"message", QString::fromUtf8(message)}}).toJson(
            QJsonDocument::Compact);
        const QByteArray reason = status == 401 ? "Unauthorized" : status == 404 ? "Not Found" : "Forbidden";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                      + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        emit refused(status);
        return;
    }
    // A valid request: the WebSocket server reads the same bytes again.
    m_ws->handleConnection(socket);
    // The head is already buffered, so the socket may not signal again by itself and the upgrade
    // would hang. The signal is repeated from the event loop, after the WebSocket server has
    // connected to it.
    QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
}

// Query values as the service's gateway reads them: form decoding, so a
// '+' that was not percent-encoded becomes a blank.
static QMap<QString, QString> formDecode(const QByteArray& query)
{
    QMap<QString, QString> out;
    for (const QByteArray& pair : query.split('&')) {
        const int eq = pair.indexOf('=');
        QByteArray k = eq < 0 ? pair : pair.left(eq);
        QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Done before percent-decoding, so that "%2B" still ends up as '+'. A client that sends
        // base64 with a bare '+' loses that character here.
        k.replace('+', ' ');
        v.replace('+', ' ');
        out.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(k)),
                   QString::fromUtf8(QByteArray::fromPercentEncoding(v)));
    }
    return out;
}

// Checks the request line, path, presence of the parameters, date, key with algorithm, and
// signature, in that order. The first failure sets status and message; on success both are left as
// they were.
bool FakeIatService::checkRequest(const QByteArray& head, int* status, QByteArray* message, QUrl* url) const
{
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || parts[0] != "GET") {
        *status = 400;
        *message = "bad request";
        return false;
    }
    const QByteArray target = parts[1];
    *url = QUrl::fromEncoded(target);
    const int q = target.indexOf('?');
    const QByteArray path = q < 0 ? target : target.left(q);
    if (path != "/v2/iat") {
        *status = 404;
        *message = "no Route matched with those values";
        return false;
    }
    const QMap<QString, QString> query = formDecode(q < 0 ? QByteArray() : target.mid(q + 1));
    const QString host = query.value("host");
    const QString date = query.value("date");
    const QByteArray auth = QByteArray::fromBase64(query.value("authorization").toLatin1());
    if (host.isEmpty() || date.isEmpty() || auth.isEmpty()) {
        *status = 401;
        *message = "Unauthorized";
        return false;
    }
    // api_key="..", algorithm="..", headers="..", signature=".."
    QMap<QString, QString> fields;
    // Splitting at commas works because none of the expected values contains one.
    for (const QString& item : QString::fromLatin1(auth).split(',')) {
        const QString t = item.trimmed();
        // The first '=' separates name and value, so padding at the end of the signature stays
        // part of the value.
        const int eq = t.indexOf('=');
        if (eq < 0)
            continue;
        QString v = t.mid(eq + 1);
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        fields.insert(t.left(eq), v);
    }
    // The quoted GMT is literal text to the parser and sets no time zone. The next line therefore
    // marks the result as UTC, leaving the hours unchanged.
    QDateTime when = QLocale::c().toDateTime(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    when.setTimeSpec(Qt::UTC);
    // The difference counts in both directions, and one exactly equal to the limit is accepted.
    if (!when.isValid() || qAbs(when.secsTo(m_clock())) > m_maxSkew) {
        *status = 403;
        *message = "HMAC signature cannot be verified, a valid date or x-date header is required for HMAC "
                   "Authentication";
        return false;
    }
    if (fields.value("api_key") != m_apiKey || fields.value("algorithm") != QLatin1String("hmac-sha256")) {
        *status = 401;
        *message = "HMAC signature cannot be verified";
        return false;
    }
    QStringList lines;
    // The signed text is rebuilt in the order the client listed the names. "host date
    // request-line" gives "host: ..", "date: .." and "GET /v2/iat HTTP/1.1", joined by line feeds
    // with none at the end. The request line leaves out the query, which carries the signature
    // itself. Unknown names add no line.
    for (const QString& h : fields.value("headers").split(' ', Qt::SkipEmptyParts)) {
        if (h == QLatin1String("host"))
            lines << QStringLiteral("host: ") + host;
        else if (h == QLatin1String("date"))
            lines << QStringLiteral("date: ") + date;
        else if (h == QLatin1String("request-line"))
            lines << QString::fromLatin1(parts[0] + ' ' + path + ' ' + parts[2]);
    }
    const QByteArray expected = QMessageAuthenticationCode::hash(lines.join('\n').toUtf8(), m_apiSecret.toLatin1(),
                                                                 QCryptographicHash::Sha256)
                                    .toBase64();
    // The count refuses a client that signs too few parts, even if its signature over them is
    // correct.
    if (lines.size() != 3 || fields.value("signature").toLatin1() != expected) {
        *status = 401;
        *message = "HMAC signature does not match";
        return false;
    }
    return true;
}

// ---- sessions ----------------------------------------------------------------

void FakeIatService::onWebSocket()
{
    // Several connections may be waiting by the time the signal is handled, so all are taken.
    while (QWebSocket* ws = m_ws->nextPendingConnection()) {
        ws->setParent(this);
        // The size before appending is the new session's index. Sessions are not removed when they
        // close, so an index stays valid for the lambdas below.
        const int index = m_sessions.size();
        IatSessionRecord record;
        record.requestUrl = ws->requestUrl();
        m_sessions.append(record);
        m_sockets.append(ws);
        m_opened.append(QElapsedTimer());
        m_opened.last().start();
        m_running.append(m_scripts.isEmpty() ? m_default : m_scripts.takeFirst());
        connect(ws, &QWebSocket::binaryMessageReceived, this,
                [this, index, ws](const QByteArray& m) { onMessage(index, ws, m, false); });
        connect(ws, &QWebSocket::textMessageReceived, this,
                [this, index, ws](const QString& m) { onMessage(index, ws, m.toUtf8(), true); });
        connect(ws, &QWebSocket::disconnected, this, [this, index, ws] {
            m_sessions[index].closed = true;
            if (ws->closeCode() != QWebSocketProtocol::CloseCodeNormal || !ws->closeReason().isNull())
                m_sessions[index].clientCloseCode = ws->closeCode();
            else
                m_sessions[index].clientCloseCode = QWebSocketProtocol::CloseCodeNormal;
            emit sessionClosed(index);
            // Deletion is deferred because this runs inside a signal of the same socket, possibly
            // below run() when a script aborts.
            ws->deleteLater();
        });
        // Emitted before the script starts, so a listener learns of the session before the first
        // scripted reply or close.
        emit sessionOpened(index);
        run(index, ws, IatScript::OnConnect, 0);
    }
}

void FakeIatService::onMessage(int index, QWebSocket* ws, const QByteArray& data, bool text)
{
    IatSessionRecord& s = m_sessions[index];
    // Data that is not a JSON object becomes an empty frame, which is still recorded and counted.
    const QJsonObject frame = QJsonDocument::fromJson(data).object();
    s.frames.append(frame);
    s.frameTimes.append(m_opened.at(index).elapsed());
    s.textMessages += text;
    // Taken after appending, so the first message is number 1, as atFrame() expects.
    const int n = s.frames.size();
    emit frameReceived(index, n);
    const bool last = frame.value("data").toObject().value("status").toInt() == 2;
    // One trigger per message: if the fifth frame has status 2, atLastFrame() actions run and
    // atFrame(5) actions do not.
    run(index, ws, last ? IatScript::OnLastFrame : IatScript::OnFrame, n);
}

void FakeIatService::run(int index, QWebSocket* ws, IatScript::Trigger trigger, int frame)
{
    for (const IatScript::Action& a : m_running.at(index).actions) {
        // The frame number matters for OnFrame alone; the other triggers ignore it.
        if (a.trigger != trigger || (trigger == IatScript::OnFrame && a.frame != frame))
            continue;
        // Checked before each action, so whatever follows a close() or abort() in the script is
        // skipped, as is everything once the client has left.
        if (ws->state() != QAbstractSocket::ConnectedState)
            return;
        switch (a.kind) {
        case IatScript::Action::Send:
            ws->sendTextMessage(QString::fromUtf8(a.text));
            break;
        case IatScript::Action::Close:
            // The cast lets a script use codes that the enumeration does not name.
            ws->close(QWebSocketProtocol::CloseCode(a.closeCode));
            break;
        case IatScript::Action::Abort:
            ws->abort();
            break;
        }
    }
}
