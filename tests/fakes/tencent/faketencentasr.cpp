#include "tests/fakes/tencent/faketencentasr.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// The query's name=value pairs exactly as sent (values not decoded).
QList<QPair<QByteArray, QByteArray>> rawPairs(const QByteArray& query)
{
    QList<QPair<QByteArray, QByteArray>> pairs;
    for (const QByteArray& part : query.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        pairs.append(eq < 0 ? qMakePair(part, QByteArray()) : qMakePair(part.left(eq), part.mid(eq + 1)));
    }
    return pairs;
}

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

FakeTencentAsr::FakeTencentAsr(const QSslConfiguration& serverConf, QObject* parent)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("fake-tencent-asr"), QWebSocketServer::SecureMode, this))
{
    m_server->setSslConfiguration(serverConf);
    connect(m_server, &QWebSocketServer::newConnection, this, &FakeTencentAsr::onNewConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

FakeTencentAsr::~FakeTencentAsr()
{
    if (m_client)
        m_client->abort();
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
    m_failAfter = m_dropAfter = -1;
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
    m_failAfter = bytes;
    m_failCode = code;
}

void FakeTencentAsr::dropAfterAudio(int bytes) { m_dropAfter = bytes; }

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
    if (given != expectedSignature(host(), m_lastPath, QUrlQuery(QString::fromUtf8(rawQuery)), m_secretKey))
        return QStringLiteral("signature mismatch");
    *code = 0;
    return QString();
}

void FakeTencentAsr::onNewConnection()
{
    while (QWebSocket* ws = m_server->nextPendingConnection()) {
        if (m_client) {
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = ws;
        ++m_connections;
        m_audio.clear();
        m_arrivals.clear();
        m_acceptedAt.start();
        m_audioMessages = m_emptyAudioMessages = m_audioAfterEnd = 0;
        m_endReceived = m_clientClosed = false;
        m_textMessages.clear();
        m_repliesSent.clear();
        m_messageNo = 0;
        m_due = m_script;
        connect(ws, &QWebSocket::binaryMessageReceived, this, &FakeTencentAsr::onBinary);
        connect(ws, &QWebSocket::textMessageReceived, this, &FakeTencentAsr::onText);
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            if (ws == m_client) {
                m_clientClosed = true;
                emit disconnectedClient();
            }
            ws->deleteLater();
        });

        m_voiceId = QUrlQuery(ws->requestUrl()).queryItemValue(QStringLiteral("voice_id"));
        int code = 0;
        const QString refusal = check(ws, &code);
        if (!refusal.isEmpty()) {
            ++m_refused;
            m_lastRefusal = refusal;
            QJsonObject reply{{"code", code},
                              {"message", code == 4002 ? QStringLiteral("鉴权失败") : QStringLiteral("参数不合法")},
                              {"voice_id", m_voiceId}};
            send(reply);
            ws->close();
            continue;
        }
        send(QJsonObject{{"code", 0}, {"message", "success"}, {"voice_id", m_voiceId}});
        emit accepted();
    }
}

void FakeTencentAsr::send(const QJsonObject& obj)
{
    if (!m_client)
        return;
    const QString text = QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
    m_repliesSent.append(text);
    m_client->sendTextMessage(text);
}

void FakeTencentAsr::sendResult(const Reply& r)
{
    if (!r.raw.isEmpty()) {
        if (m_client) {
            m_repliesSent.append(r.raw);
            m_client->sendTextMessage(r.raw);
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
    send(QJsonObject{{"code", 0},
                     {"message", "success"},
                     {"voice_id", m_voiceId},
                     {"message_id", QStringLiteral("%1_%2_0").arg(m_voiceId).arg(++m_messageNo)},
                     {"result", result}});
}

void FakeTencentAsr::sendFinal()
{
    send(QJsonObject{{"code", 0},
                     {"message", "success"},
                     {"voice_id", m_voiceId},
                     {"message_id", QStringLiteral("%1_%2_0").arg(m_voiceId).arg(++m_messageNo)},
                     {"final", 1}});
    emit finalSent();
    if (m_closeAfterFinal && m_client)
        m_client->close();
}

void FakeTencentAsr::playDue()
{
    for (int i = 0; i < m_due.size();) {
        const Reply& r = m_due.at(i);
        if (!r.afterEnd && (r.afterAudioBytes <= m_audio.size() || m_endReceived)) {
            sendResult(r);
            m_due.removeAt(i);
        } else {
            ++i;
        }
    }
}

void FakeTencentAsr::onBinary(const QByteArray& data)
{
    if (sender() != m_client)
        return;
    if (m_endReceived) {
        ++m_audioAfterEnd;
        return;
    }
    ++m_audioMessages;
    m_arrivals.append({m_acceptedAt.elapsed(), data.size()});
    if (data.isEmpty())
        ++m_emptyAudioMessages;
    m_audio += data;
    emit audioReceived(m_audio.size());
    if (m_dropAfter >= 0 && m_audio.size() >= m_dropAfter) {
        m_client->abort();
        return;
    }
    if (m_failAfter >= 0 && m_audio.size() >= m_failAfter) {
        send(QJsonObject{{"code", m_failCode}, {"message", "error"}, {"voice_id", m_voiceId}});
        m_client->close();
        return;
    }
    playDue();
}

void FakeTencentAsr::onText(const QString& text)
{
    if (sender() != m_client)
        return;
    m_textMessages.append(text);
    const QJsonObject obj = QJsonDocument::fromJson(text.toUtf8()).object();
    if (obj.value(QLatin1String("type")).toString() != QLatin1String("end"))
        return;
    m_endReceived = true;
    emit endMessageReceived();
    if (m_ignoreEnd)
        return;
    playDue();
    for (const Reply& r : qAsConst(m_due))
        sendResult(r);
    m_due.clear();
    sendFinal();
}
