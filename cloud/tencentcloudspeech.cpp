#include "cloud/tencentcloudspeech.h"

#include "base/servicesettings.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMessageAuthenticationCode>
#include <QMetaType>
#include <QUrl>
#include <QUuid>
#include <QWebSocket>

#include <cstring>
#include <limits>
#include <random>

namespace {

// The service takes audio at most at real-time rate: "send 40 ms of audio
// every 40 ms (a 1:1 real-time rate); sending faster than 1:1 may make the
// engine fail and the service close the connection". So audio held while
// connecting is sent on at that rate, never faster.
constexpr qint64 kBytesPerMs = 32;      // 16 kHz, 16-bit, mono
constexpr qint64 kPacketBytes = 1280;   // 40 ms of audio

// True for characters of scripts written without blanks between sentences.
bool isWideScript(QChar c)
{
    return c.unicode() >= 0x2E80;
}

} // namespace

// Qt's HMAC: the program links no cryptographic library of its own for one
// signature (OpenSSL's libcrypto, loaded with the program, cost start-up
// time).
int hmacSha1(const unsigned char* key, int keyLen, const unsigned char* data, size_t dataLen,
             unsigned char* out)
{
    if (keyLen < 0 || dataLen > size_t(std::numeric_limits<int>::max()))
        return -1;
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(dataLen)),
        QByteArray::fromRawData(reinterpret_cast<const char*>(key), keyLen), QCryptographicHash::Sha1);
    std::memcpy(out, mac.constData(), size_t(mac.size()));
    return mac.size();
}

namespace TencentAsrSigning {

QMap<QByteArray, QByteArray> parameters(const QString& secretId, const Request& request)
{
    QMap<QByteArray, QByteArray> p;
    p.insert("engine_model_type", request.engineModel.toUtf8());
    p.insert("expired", QByteArray::number(request.timestamp + kValidity));
    p.insert("needvad", "1");
    p.insert("nonce", QByteArray::number(request.nonce));
    p.insert("secretid", secretId.toUtf8());
    p.insert("timestamp", QByteArray::number(request.timestamp));
    p.insert("voice_format", "1");
    p.insert("voice_id", request.voiceId.toUtf8());
    return p;
}

QByteArray signedAddress(const QByteArray& servicePath, const QString& appId, const QString& secretId,
                         const QString& secretKey, const Request& request)
{
    const QMap<QByteArray, QByteArray> params = parameters(secretId, request);
    QByteArray query;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        query += it.key() + '=' + it.value() + '&';
    query.chop(1);

    const QByteArray text = servicePath + appId.toUtf8() + query;
    const QByteArray key = secretKey.toUtf8();
    unsigned char mac[20];
    const int len = hmacSha1(reinterpret_cast<const unsigned char*>(key.constData()), key.size(),
                             reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()), mac);
    if (len < 0)
        return QByteArray();
    const QByteArray signature = QByteArray(reinterpret_cast<const char*>(mac), len).toBase64();
    // Keeps letters, digits and "-._~"; everything else becomes upper-case %XX.
    return text + "&signature=" + signature.toPercentEncoding();
}

quint64 randomNonce()
{
    constexpr quint64 bound = 10000000000ULL;
    constexpr quint64 limit = (std::numeric_limits<quint64>::max() / bound) * bound;
    std::random_device device;
    std::mt19937_64 generator(device());
    quint64 v;
    do {
        v = generator();
    } while (v >= limit);
    return v % bound;
}

} // namespace TencentAsrSigning

TencentCloudSpeech::TencentCloudSpeech(QObject* parent)
    : QObject(parent)
{
    registerAsrResultType();
    m_servicePath = ServiceSettings::value(QStringLiteral("tencent/asrHost"), QStringLiteral("asr.cloud.tencent.com"))
                        .toUtf8()
                    + "/asr/v2/";
    setAppId(ServiceSettings::value(QStringLiteral("tencent/appId")));
    setSecretId(ServiceSettings::value(QStringLiteral("tencent/secretId")));
    setSecretKey(ServiceSettings::value(QStringLiteral("tencent/secretKey")));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TencentCloudSpeech::onTimeout);
    m_paceTimer.setInterval(10);
    connect(&m_paceTimer, &QTimer::timeout, this, &TencentCloudSpeech::sendPaced);
    m_finishingTimer.setSingleShot(true);
    m_finishingTimer.setInterval(3000);
    connect(&m_finishingTimer, &QTimer::timeout, this, [this] { endFinishing("no last reply in the grace time"); });
}

void TencentCloudSpeech::setFinishingGrace(int ms)
{
    m_finishingTimer.setInterval(qMax(1, ms));
}

void TencentCloudSpeech::setPacingInterval(int ms)
{
    m_paceTimer.setInterval(qMax(1, ms));
}

TencentCloudSpeech::~TencentCloudSpeech()
{
    // The socket outlives this object; it must not call back into it.
    if (m_socket)
        m_socket->disconnect(this);
}

void TencentCloudSpeech::connectAudioSource(QWebSocket* socket)
{
    if (m_socket)
        m_socket->disconnect(this);
    attach(socket);
}

void TencentCloudSpeech::attach(QWebSocket* socket)
{
    m_socket = socket;
    if (!socket)
        return;
    connect(socket, &QWebSocket::connected, this, &TencentCloudSpeech::onConnected);
    connect(socket, &QWebSocket::disconnected, this, &TencentCloudSpeech::onDisConnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &TencentCloudSpeech::onTextMessageReceived);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &TencentCloudSpeech::onBinaryMessageReceived);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &TencentCloudSpeech::onError);
}

QByteArray TencentCloudSpeech::endMessage()
{
    return QByteArrayLiteral("{\"type\": \"end\"}");
}

void TencentCloudSpeech::setAppId(const QString& appId)
{
    if (appId.isEmpty())
        return;
    m_appId = appId.endsWith(QLatin1Char('?')) ? appId : appId + QLatin1Char('?');
}

void TencentCloudSpeech::setSecretKey(const QString& secretKey)
{
    if (!secretKey.isEmpty())
        m_secretKey = secretKey;
}

void TencentCloudSpeech::setSecretId(const QString& secretId)
{
    if (!secretId.isEmpty())
        m_secretId = secretId;
}

QString TencentCloudSpeech::encodeEncrypt(const QString& engineModel)
{
    qDebug() << "TencentCloudSpeech::encodeEncrypt";
    TencentAsrSigning::Request request;
    request.engineModel = engineModel;
    request.timestamp = QDateTime::currentSecsSinceEpoch();
    request.nonce = TencentAsrSigning::randomNonce();
    request.voiceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray address =
        TencentAsrSigning::signedAddress(m_servicePath, m_appId, m_secretId, m_secretKey, request);
    if (address.isEmpty())
        qDebug() << "err";
    return QString::fromUtf8(address);
}

void TencentCloudSpeech::startRecognition(const QString& engineModel)
{
    qInfo() << "TencentCloudSpeech::startRecognition" << engineModel;
    if (m_finishing)
        endFinishing("superseded by a newer start");
    if (m_state == State::Streaming && m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        keepFinishing();
    // Leave the previous recognition first, so that its disconnection is
    // not taken for a failure of the new one.
    m_state = State::Idle;
    m_timer.stop();
    m_paceTimer.stop();
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();

    m_ending = false;
    m_endSent = false;
    m_pending.clear();
    m_sentences.clear();
    m_state = State::Connecting;

    // A failure found here is reported after the caller's start sequence.
    auto failLater = [this](const QString& text) {
        QTimer::singleShot(0, this, [this, text] {
            if (m_state == State::Connecting)
                fail(text);
        });
    };
    if (!m_socket) {
        qWarning() << "TencentCloudSpeech: no socket";
        failLater(tr("无法连接语音识别服务"));
        return;
    }
    if (m_appId.isEmpty() || m_secretId.isEmpty() || m_secretKey.isEmpty()) {
        qWarning() << "TencentCloudSpeech: credentials missing";
        failLater(tr("语音识别服务未配置"));
        return;
    }
    const QString address = encodeEncrypt(engineModel);
    if (address.isEmpty()) {
        failLater(tr("无法连接语音识别服务"));
        return;
    }
    m_socket->setSslConfiguration(ServiceSettings::sslConfiguration());
    m_socket->open(QUrl(QStringLiteral("wss://") + address, QUrl::TolerantMode));
    if (m_connectTimeoutMs > 0)
        m_timer.start(m_connectTimeoutMs);
}

void TencentCloudSpeech::sendAudioFrame(const QByteArray& pcm)
{
    if (pcm.isEmpty() || m_ending)
        return;
    // Behind a backlog that is still being sent, audio waits its turn.
    if (m_state == State::Connecting || (m_state == State::Streaming && !m_pending.isEmpty()))
        m_pending.append(pcm);
    else if (m_state == State::Streaming && m_socket && m_socket->isValid())
        m_socket->sendBinaryMessage(pcm);
}

void TencentCloudSpeech::sendEndFrame()
{
    qInfo() << "TencentCloudSpeech::sendEndFrame";
    if (m_ending || (m_state != State::Connecting && m_state != State::Streaming))
        return;
    m_ending = true;
    if (m_state == State::Streaming && m_pending.isEmpty())
        sendEnd();
}

void TencentCloudSpeech::sendEnd()
{
    m_endSent = true;
    m_socket->sendTextMessage(QString::fromLatin1(endMessage()));
    if (m_finalTimeoutMs > 0)
        m_timer.start(m_finalTimeoutMs);
}

void TencentCloudSpeech::onConnected()
{
    qInfo() << "TencentCloudSpeech::onConnected";
    if (m_state != State::Connecting)
        return;
    m_state = State::Streaming;
    m_timer.stop();
    if (m_pending.isEmpty()) {
        if (m_ending)
            sendEnd();
        return;
    }
    qDebug() << "TencentCloudSpeech: sending" << m_pending.size() << "chunks held while connecting";
    m_paceClock.start();
    m_pacedBytes = 0;
    sendPaced();
    if (!m_pending.isEmpty())
        m_paceTimer.start();
}

// Sends held audio, whole chunks in order, so that what has gone out since
// the paced sending began never runs ahead of real time by more than one
// 40 ms packet. The end message follows the last chunk.
void TencentCloudSpeech::sendPaced()
{
    if (m_state != State::Streaming || !m_socket) {
        m_paceTimer.stop();
        return;
    }
    const qint64 due = m_paceClock.elapsed() * kBytesPerMs;
    while (!m_pending.isEmpty()) {
        const int size = m_pending.first().size();
        // A chunk longer than a packet goes once the rate has caught up.
        if (m_pacedBytes + size > due + kPacketBytes && m_pacedBytes > due)
            return;
        if (m_pacedBytes + size > due + kPacketBytes && size <= kPacketBytes)
            return;
        m_socket->sendBinaryMessage(m_pending.takeFirst());
        m_pacedBytes += size;
    }
    m_paceTimer.stop();
    if (m_ending)
        sendEnd();
}

void TencentCloudSpeech::onDisConnected()
{
    qInfo() << "TencentCloudSpeech::onDisConnected"
            << (m_socket ? int(m_socket->closeCode()) : 0);
    if (m_state == State::Connecting)
        fail(tr("无法连接语音识别服务"));
    else if (m_state == State::Streaming)
        fail(tr("语音识别服务连接中断"));
}

void TencentCloudSpeech::onError(QAbstractSocket::SocketError error)
{
    qWarning() << "TencentCloudSpeech::onError" << error << (m_socket ? m_socket->errorString() : QString());
    if (m_state == State::Connecting) {
        fail(tr("无法连接语音识别服务"));
    } else if (m_state == State::Streaming) {
        fail(tr("语音识别服务连接中断"));
    }
}

void TencentCloudSpeech::onTimeout()
{
    if (m_state == State::Connecting) {
        qWarning() << "TencentCloudSpeech: connection not up in" << m_connectTimeoutMs << "ms";
        fail(tr("无法连接语音识别服务"));
    } else if (m_state == State::Streaming) {
        qWarning() << "TencentCloudSpeech: no last reply in" << m_finalTimeoutMs << "ms";
        fail(tr("语音识别服务连接中断"));
    } else {
        return;
    }
    if (m_socket)
        m_socket->abort();
}

void TencentCloudSpeech::onBinaryMessageReceived(const QByteArray& message)
{
    qDebug() << "TencentCloudSpeech: binary reply of" << message.size() << "bytes";
}

namespace {

// One reply of the service, as far as the client reads it.
struct Reply
{
    bool valid = false;
    int code = 0;
    bool final = false;
    bool hasResult = false;
    int index = -1;   // the sentence; -1 when the reply does not say
    QString text;
};

Reply parseReply(const QString& message)
{
    Reply r;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qWarning() << "JSON 解析错误:" << parseError.errorString();
        return r;
    }
    if (!doc.isObject())
        return r;
    const QJsonObject obj = doc.object();
    r.valid = true;
    r.code = obj.value(QLatin1String("code")).toInt();
    r.final = obj.value(QLatin1String("final")).toInt() == 1;
    const QJsonValue resultValue = obj.value(QLatin1String("result"));
    r.hasResult = resultValue.isObject();
    qDebug() << "TencentCloudSpeech reply: code" << r.code << "final" << r.final << "result" << r.hasResult
             << "length" << message.size();
    if (r.hasResult) {
        const QJsonObject result = resultValue.toObject();
        if (result.contains(QLatin1String("index")))
            r.index = qMax(0, result.value(QLatin1String("index")).toInt());
        r.text = result.value(QLatin1String("voice_text_str")).toString();
    }
    return r;
}

// The service reports one sentence per result, numbered from 0; a later
// result of the same sentence replaces its text.
void addSentence(QMap<int, QString>& sentences, const Reply& r)
{
    const int index = r.index >= 0 ? r.index : (sentences.isEmpty() ? 0 : sentences.lastKey());
    sentences.insert(index, r.text);
}

// The sentences joined: a blank between two where neither side is a wide
// script or white space.
QString joinSentences(const QMap<int, QString>& sentences)
{
    QString text;
    for (const QString& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        if (!text.isEmpty() && !text.back().isSpace() && !sentence.front().isSpace()
            && !isWideScript(text.back()) && !isWideScript(sentence.front()))
            text += QLatin1Char(' ');
        text += sentence;
    }
    return text;
}

} // namespace

QString TencentCloudSpeech::runningText() const
{
    return joinSentences(m_sentences);
}

void TencentCloudSpeech::onTextMessageReceived(const QString& message)
{
    if (m_state != State::Streaming) {
        qDebug() << "TencentCloudSpeech: reply outside a recognition ignored, length" << message.size();
        return;
    }
    const Reply reply = parseReply(message);
    if (!reply.valid)
        return;
    if (reply.code != 0) {
        fail(QStringLiteral("error: code=") + QString::number(reply.code));
        return;
    }

    if (reply.hasResult) {
        addSentence(m_sentences, reply);
        const QString text = runningText();
        deliver(text, QZASRResultType::Continue);
        if (m_state != State::Streaming)
            return; // a receiver started another recognition
        deliver(text, QZASRResultType::ShowText);
        if (m_state != State::Streaming)
            return;
    }

    if (reply.final) {
        m_state = State::Done;
        m_timer.stop();
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        const QString text = runningText();
        qInfo() << "TencentCloudSpeech: recognised" << text.size() << "characters";
        if (text.isEmpty())
            deliver(QString(), QZASRResultType::ShowTextEmpty);
        else
            deliver(text, QZASRResultType::Finish);
    }
}

void TencentCloudSpeech::deliver(const QString& text, QZASRResultType type)
{
    if (m_finishing) {
        m_held.append({text, type});
        return;
    }
    emit asrResult(true, text, type);
}

// A new start while the current recognition has audio on the wire: it gets
// the rest of its audio and the end message now, and keeps its connection
// and sentences for its last reply; the new recognition takes the other
// socket.
void TencentCloudSpeech::keepFinishing()
{
    m_paceTimer.stop();
    m_timer.stop();
    for (const QByteArray& chunk : qAsConst(m_pending))
        m_socket->sendBinaryMessage(chunk);
    m_pending.clear();
    if (!m_endSent)
        m_socket->sendTextMessage(QString::fromLatin1(endMessage()));
    qInfo() << "new start: the previous recognition keeps its connection for its last reply";

    QWebSocket* finishing = m_socket;
    finishing->disconnect(this);
    m_finishing = finishing;
    m_finishingSentences = m_sentences;
    connect(finishing, &QWebSocket::textMessageReceived, this, &TencentCloudSpeech::onFinishingMessage);
    connect(finishing, &QWebSocket::disconnected, this, [this] { endFinishing("closed before its last reply"); });
    m_finishingTimer.start();

    QWebSocket* next = m_spare;
    m_spare = nullptr;
    if (!next)
        next = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    attach(next);
}

// A reply for the superseded recognition, read with its own sentences. Its
// errors are only logged: the user has already moved on.
void TencentCloudSpeech::onFinishingMessage(const QString& message)
{
    if (!m_finishing || sender() != m_finishing)
        return;
    const Reply reply = parseReply(message);
    if (!reply.valid)
        return;
    if (reply.code != 0) {
        qWarning() << "previous recognition: service error" << reply.code;
        endFinishing("service error");
        return;
    }
    if (reply.hasResult) {
        addSentence(m_finishingSentences, reply);
        const QString text = joinSentences(m_finishingSentences);
        emit asrResult(true, text, QZASRResultType::Continue);
        if (!m_finishing)
            return;
        emit asrResult(true, text, QZASRResultType::ShowText);
        if (!m_finishing)
            return;
    }
    if (reply.final) {
        const QString text = joinSentences(m_finishingSentences);
        qInfo() << "previous recognition: recognised" << text.size() << "characters";
        if (text.isEmpty())
            emit asrResult(true, QString(), QZASRResultType::ShowTextEmpty);
        else
            emit asrResult(true, text, QZASRResultType::Finish);
        endFinishing("last reply delivered");
    }
}

// The superseded recognition is over: its socket becomes the idle one, and
// the results held back for the current recognition follow in order.
void TencentCloudSpeech::endFinishing(const char* why)
{
    if (!m_finishing)
        return;
    qInfo() << "previous recognition ended:" << why << "held results" << m_held.size();
    m_finishingTimer.stop();
    QWebSocket* old = m_finishing;
    m_finishing = nullptr;
    old->disconnect(this);
    if (old->state() != QAbstractSocket::UnconnectedState)
        old->abort();
    m_spare = old;
    m_finishingSentences.clear();
    emit previousUtteranceEnded();
    const auto held = m_held;
    m_held.clear();
    for (const auto& result : held)
        emit asrResult(true, result.first, result.second);
}

void TencentCloudSpeech::fail(const QString& text)
{
    m_state = State::Done;
    m_timer.stop();
    m_paceTimer.stop();
    m_pending.clear();
    deliver(text, QZASRResultType::Error);
}
