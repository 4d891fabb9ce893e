/*
 * Plays the server side of a streaming speech recognition over TLS WebSockets on loopback.
 * onNewConnection checks each address: a refused one gets an error message and a close, an
 * accepted one its own Connection with a copy of the script and behaviour set so far, so both must
 * be set before the client connects. Audio then enters through onBinary and releases scripted
 * replies through playDue, until the end message in onText leads to answerEnd and the final reply.
 * Connection records live until the fake is destroyed and can be read after their sockets have
 * gone.
 */
#include "tests/fakes/tencent/faketencentasr.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// The query's name=value pairs exactly as sent (values not decoded).
QList<QPair<QByteArray, QByteArray>> rawPairs(const QByteArray& query)
{
    // An item without '=' gets an empty value, and only the first '=' splits: a=b=c gives a and
    // b=c.
    QList<QPair<QByteArray, QByteArray>> pairs;
    for (const QByteArray& part : query.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        pairs.append(eq < 0 ? qMakePair(part, QByteArray()) : qMakePair(part.left(eq), part.mid(eq + 1)));
    }
    return pairs;
}

// Takes digits only, no sign or blank, and refuses an empty value. With the limit of 12 digits
// used for the times, toLongLong cannot overflow.
bool isDecimal(const QByteArray& v, int maxDigits)
{
    if (v.isEmpty() || v.size() > maxDigits)
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

FakeTencentAsr::FakeTencentAsr(const QSslConfiguration& serverConf, QObject* parent, quint16 port)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("fake-tencent-asr"), QWebSocketServer::SecureMode, this))
{
    m_server->setSslConfiguration(serverConf);
    connect(m_server, &QWebSocketServer::newConnection, this, &FakeTencentAsr::onNewConnection);
    m_server->listen(QHostAddress::LocalHost, port);
}

FakeTencentAsr::~FakeTencentAsr()
{
    // The server's sockets belong to the fake: those still there go with it.
    for (const QPointer<QWebSocket>& ws : qAsConst(m_sockets)) {
        if (ws) {
            // Cuts the handlers first, so that abort() cannot run the disconnected lambda of an
            // object being destroyed.
            ws->disconnect(this);
            ws->abort();
            delete ws.data();
        }
    }
    qDeleteAll(m_all);
}

const FakeTencentAsr::Connection& FakeTencentAsr::latest() const
{
    static const Connection none;
    return m_all.isEmpty() ? none : *m_all.last();
}

// n counts accepted connections from 0 in order of arrival; refused ones get no number.
QByteArray FakeTencentAsr::audioOf(int n) const
{
    return n >= 0 && n < m_all.size() ? m_all.at(n)->audio : QByteArray();
}

bool FakeTencentAsr::endReceivedOn(int n) const
{
    return n >= 0 && n < m_all.size() && m_all.at(n)->endReceived;
}

bool FakeTencentAsr::isListening() const { return m_server->isListening(); }
quint16 FakeTencentAsr::port() const { return m_server->serverPort(); }
QString FakeTencentAsr::host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

void FakeTencentAsr::setCredentials(const QString& appId, const QString& secretId, const QString& secretKey)
{
    m_appId = appId;
    m_secretId = secretId;
    m_secretKey = secretKey;
}

void FakeTencentAsr::clearScript()
{
    m_script.clear();
    m_behaviour = Behaviour();
}

void FakeTencentAsr::addReply(const Reply& reply) { m_script.append(reply); }

void FakeTencentAsr::addPartial(int index, const QString& text, int afterAudioBytes)
{
    addReply({afterAudioBytes, false, index, 1, text, QString()});
}

void FakeTencentAsr::addSentenceEnd(int index, const QString& text, int afterAudioBytes)
{
    addReply({afterAudioBytes, false, index, 2, text, QString()});
}

void FakeTencentAsr::addFinalResult(int index, const QString& text)
{
    addReply({0, true, index, 2, text, QString()});
}

void FakeTencentAsr::failAfterAudio(int bytes, int code)
{
    m_behaviour.failAfter = bytes;
    m_behaviour.failCode = code;
}

void FakeTencentAsr::dropAfterAudio(int bytes) { m_behaviour.dropAfter = bytes; }
void FakeTencentAsr::setIgnoreEnd(bool ignore) { m_behaviour.ignoreEnd = ignore; }
void FakeTencentAsr::setGarbled(bool garbled) { m_behaviour.garbled = garbled; }
void FakeTencentAsr::setCloseOnEnd(bool close) { m_behaviour.closeOnEnd = close; }
void FakeTencentAsr::setFinalDelay(int ms) { m_behaviour.finalDelayMs = ms; }
void FakeTencentAsr::setCloseAfterFinal(bool close) { m_behaviour.closeAfterFinal = close; }

// Rebuilds the text to sign from host, path and the encoded parameters in byte order of their
// names, with the signature left out: for b=2&a=1 on host h and path /p it is h/p?a=1&b=2. The
// result is the Base64 of its HMAC-SHA1 under the secret key.
QByteArray FakeTencentAsr::expectedSignature(const QString& host, const QString& path, const QUrlQuery& query,
                                             const QString& secretKey)
{
    QMap<QByteArray, QByteArray> sorted;
    for (const auto& item : query.queryItems(QUrl::FullyEncoded))
        if (item.first != QLatin1String("signature"))
            sorted.insert(item.first.toUtf8(), item.second.toUtf8());
    QByteArray text = host.toUtf8() + path.toUtf8() + '?';
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it)
        text += it.key() + '=' + it.value() + '&';
    text.chop(1);
    return QMessageAuthenticationCode::hash(text, secretKey.toUtf8(), QCryptographicHash::Sha1).toBase64();
}

// Returns the reason for a refusal, or an empty string for an accepted address. The code is set
// ahead of each group of checks, so every early return carries it: 4001 for missing or malformed
// parameters, then 4002 for identity, expiry and signature. An address with both kinds of error
// therefore gives 4001.
QString FakeTencentAsr::check(QWebSocket* ws, int* code)
{
    const QUrl url = ws->requestUrl();
    m_lastPath = url.path();
    const QByteArray rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
    m_lastQuery = QUrlQuery(url);

    *code = 4001;
    QMap<QByteArray, QByteArray> values;
    for (const auto& pair : rawPairs(rawQuery)) {
        if (values.contains(pair.first))
            return QStringLiteral("duplicate parameter ") + QString::fromUtf8(pair.first);
        values.insert(pair.first, pair.second);
    }
    for (const char* name : {"engine_model_type", "expired", "nonce", "secretid", "timestamp", "voice_id",
                             "signature", "voice_format"}) {
        if (values.value(name).isEmpty())
            return QStringLiteral("missing ") + QLatin1String(name);
    }
    if (!isDecimal(values.value("nonce"), 10))
        return QStringLiteral("bad nonce");
    if (!isDecimal(values.value("timestamp"), 12) || !isDecimal(values.value("expired"), 12))
        return QStringLiteral("bad timestamp");
    const qint64 timestamp = values.value("timestamp").toLongLong();
    const qint64 expired = values.value("expired").toLongLong();
    // The lifetime must be 1 to 7775999 seconds; exactly 90 days is refused.
    if (expired <= timestamp || expired - timestamp >= 90LL * 24 * 3600)
        return QStringLiteral("expired out of range");
    if (values.value("voice_id").size() > 128)
        return QStringLiteral("voice_id too long");
    if (values.value("voice_format") != "1")
        return QStringLiteral("voice_format is not pcm");

    *code = 4002;
    if (m_lastPath != QStringLiteral("/asr/v2/") + m_appId)
        return QStringLiteral("unknown appid");
    if (QString::fromUtf8(values.value("secretid")) != m_secretId)
        return QStringLiteral("unknown secretid");
    if (expired <= QDateTime::currentSecsSinceEpoch())
        return QStringLiteral("signature expired");
    // The signature as sent must decode to exactly the expected Base64.
    const QByteArray given = QByteArray::fromPercentEncoding(values.value("signature"));
    // host() is the fake's own address and port, so an address signed for another host fails here.
    if (given != expectedSignature(host(), m_lastPath, QUrlQuery(QString::fromUtf8(rawQuery)), m_secretKey))
        return QStringLiteral("signature mismatch");
    *code = 0;
    return QString();
}

void FakeTencentAsr::onNewConnection()
{
    while (QWebSocket* ws = m_server->nextPendingConnection()) {
        m_sockets.append(ws);
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        ++m_connections;
        const QString voiceId = QUrlQuery(ws->requestUrl()).queryItemValue(QStringLiteral("voice_id"));
        int code = 0;
        const QString refusal = check(ws, &code);
        if (!refusal.isEmpty()) {
            ++m_refused;
            m_lastRefusal = refusal;
            const QJsonObject reply{{"code", code},
                                    {"message", code == 4002 ? QStringLiteral("鉴权失败") : QStringLiteral("参数不合法")},
                                    {"voice_id", voiceId}};
            // The upgrade is already complete, so the refusal goes out as a message and not as an
            // HTTP status.
            ws->sendTextMessage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
            ws->close();
            continue;
        }
        auto* c = new Connection;
        c->ws = ws;
        c->behaviour = m_behaviour;
        c->due = m_script;
        c->voiceId = voiceId;
        c->acceptedAt.start();
        m_all.append(c);
        connect(ws, &QWebSocket::binaryMessageReceived, this, [this, c](const QByteArray& d) { onBinary(c, d); });
        connect(ws, &QWebSocket::textMessageReceived, this, [this, c](const QString& t) { onText(c, t); });
        // Runs whichever side closed. Only the latest connection emits the signal, so a late close
        // of an earlier one is not taken for the current client's.
        connect(ws, &QWebSocket::disconnected, this, [this, c] {
            c->clientClosed = true;
            if (c == latestConnection())
                emit disconnectedClient();
        });
        send(c, QJsonObject{{"code", 0}, {"message", "success"}, {"voice_id", voiceId}});
        emit accepted();
    }
}

// Half of a JSON object is not valid JSON, so garbled makes each reply sent here unreadable, the
// one at acceptance included. The record keeps what went out, not the full text.
void FakeTencentAsr::send(Connection* c, const QJsonObject& obj)
{
    if (!c->ws)
        return;
    QString text = QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
    if (c->behaviour.garbled)
        text.truncate(text.size() / 2);
    c->repliesSent.append(text);
    c->ws->sendTextMessage(text);
}

void FakeTencentAsr::sendResult(Connection* c, const Reply& r)
{
    // A raw reply goes out as it is: not garbled, and without using up a message number.
    if (!r.raw.isEmpty()) {
        if (c->ws) {
            c->repliesSent.append(r.raw);
            c->ws->sendTextMessage(r.raw);
        }
        return;
    }
    QJsonObject result{{"slice_type", r.sliceType},
                       {"index", r.index},
                       {"start_time", 0},
                       {"end_time", 0},
                       {"voice_text_str", r.text},
                       {"word_size", 0},
                       {"word_list", QJsonArray()}};
    // With voice id v the first numbered message is v_1_0 and the next v_2_0; sendFinal continues
    // the same count.
    send(c, QJsonObject{{"code", 0},
                        {"message", "success"},
                        {"voice_id", c->voiceId},
                        {"message_id", QStringLiteral("%1_%2_0").arg(c->voiceId).arg(++c->messageNo)},
                        {"result", result}});
}

void FakeTencentAsr::sendFinal(Connection* c)
{
    send(c, QJsonObject{{"code", 0},
                        {"message", "success"},
                        {"voice_id", c->voiceId},
                        {"message_id", QStringLiteral("%1_%2_0").arg(c->voiceId).arg(++c->messageNo)},
                        {"final", 1}});
    emit finalSent();
    if (c->behaviour.closeAfterFinal && c->ws)
        c->ws->close();
}

// Sends the replies whose audio threshold is reached, in script order. One still waiting does not
// hold back those after it: with thresholds 6400 and 3200, the first 3200 bytes release the second
// alone. After the end message thresholds no longer count.
void FakeTencentAsr::playDue(Connection* c)
{
    for (int i = 0; i < c->due.size();) {
        const Reply& r = c->due.at(i);
        if (!r.afterEnd && (r.afterAudioBytes <= c->audio.size() || c->endReceived)) {
            sendResult(c, r);
            // The next reply moves into slot i, so i stays as it is; r must not be used from here
            // on.
            c->due.removeAt(i);
        } else {
            ++i;
        }
    }
}

void FakeTencentAsr::onBinary(Connection* c, const QByteArray& data)
{
    // Late audio is counted but not stored, so audio holds just what came before the end message.
    if (c->endReceived) {
        ++c->audioAfterEnd;
        return;
    }
    ++c->audioMessages;
    c->arrivals.append({c->acceptedAt.elapsed(), data.size()});
    if (data.isEmpty())
        ++c->emptyAudioMessages;
    c->audio += data;
    emit audioReceived(c->audio.size());
    const Behaviour& b = c->behaviour;
    // A negative limit means off. The current message already counts: with a limit of 3200 and
    // messages of 1280 bytes, the third, at 3840, triggers it. Dropping is tested before failing,
    // and both skip the replies now due.
    if (b.dropAfter >= 0 && c->audio.size() >= b.dropAfter) {
        c->ws->abort();
        return;
    }
    if (b.failAfter >= 0 && c->audio.size() >= b.failAfter) {
        send(c, QJsonObject{{"code", b.failCode}, {"message", "error"}, {"voice_id", c->voiceId}});
        c->ws->close();
        return;
    }
    playDue(c);
}

// Each text is recorded, but only a JSON object of type end has an effect; text that does not
// parse gives an empty object and is passed over. ignoreEnd wins over closeOnEnd, and that over
// the delay.
void FakeTencentAsr::onText(Connection* c, const QString& text)
{
    c->textMessages.append(text);
    const QJsonObject obj = QJsonDocument::fromJson(text.toUtf8()).object();
    if (obj.value(QLatin1String("type")).toString() != QLatin1String("end"))
        return;
    c->endReceived = true;
    emit endMessageReceived();
    if (c->behaviour.ignoreEnd)
        return;
    if (c->behaviour.closeOnEnd) {
        c->ws->close();
        return;
    }
    // c stays valid while the timer runs: records are freed only with the fake, which is also the
    // timer's context object, so the call is dropped if the fake goes first.
    if (c->behaviour.finalDelayMs > 0)
        QTimer::singleShot(c->behaviour.finalDelayMs, this, [this, c] { answerEnd(c); });
    else
        answerEnd(c);
}

// The rest of the script and the last reply, once the end message is in.
void FakeTencentAsr::answerEnd(Connection* c)
{
    if (!c->ws)
        return;
    playDue(c);
    // playDue has just sent all the others, so what is left are the afterEnd replies; they come
    // last even if scripted earlier.
    for (const Reply& r : qAsConst(c->due))
        sendResult(c, r);
    c->due.clear();
    sendFinal(c);
}
