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
#include <memory>
#include <limits>
#include <random>

namespace {

// The service takes audio at most at real-time rate: "send 40 ms of audio
// every 40 ms (a 1:1 real-time rate); sending faster than 1:1 may make the
// engine fail and the service close the connection". Chunks go as they
// come, one message each, never ahead of real time by more than one 40 ms
// packet.
const streaming::Pacing kPacing{0, 0, 32000, 1280, true};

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
    connect(&m_handover, &streaming::Handover::result, this,
            [this](const QString& text, QZASRResultType type) { emit asrResult(true, text, type); });
    connect(&m_handover, &streaming::Handover::previousEnded, this, &TencentCloudSpeech::previousUtteranceEnded);
}

TencentCloudSpeech::~TencentCloudSpeech()
{
    // The caller's socket outlives this object; it must not call back into it.
    m_handover.reset();
    delete m_connection;
}

void TencentCloudSpeech::connectAudioSource(QWebSocket* socket)
{
    m_socket = socket;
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

void TencentCloudSpeech::dropConnection()
{
    if (!m_connection)
        return;
    // This may run inside one of the connection's own signals.
    m_connection->discard();
    m_connection = nullptr;
    m_sender = nullptr;
}

void TencentCloudSpeech::newConnection()
{
    m_connection = new streaming::Connection(this);
    // The caller's socket serves one connection at a time; a connection
    // made while it finishes the previous recognition has its own.
    if (m_socket && !m_handover.isActive())
        m_connection->setSocket(m_socket);
    m_connection->setBounds(m_bounds);
    m_sender = new streaming::PacedSender(kPacing, m_connection);
    connect(m_connection, &streaming::Connection::opened, this, &TencentCloudSpeech::onOpened);
    connect(m_connection, &streaming::Connection::textReceived, this, &TencentCloudSpeech::onReply);
    connect(m_connection, &streaming::Connection::binaryReceived, this,
            [](const QByteArray& message) { qDebug() << "TencentCloudSpeech: binary reply of" << message.size() << "bytes"; });
    connect(m_connection, &streaming::Connection::failed, this, &TencentCloudSpeech::onFailed);
}

void TencentCloudSpeech::startRecognition(const QString& engineModel)
{
    qInfo() << "TencentCloudSpeech::startRecognition" << engineModel;
    if (m_state == State::Streaming && m_connection && m_connection->isOpen())
        handOver();
    // Leave the previous recognition first, so that its end is not taken
    // for a failure of the new one.
    dropConnection();
    m_ending = false;
    m_endSent = false;
    m_sentences = Sentences();
    m_state = State::Connecting;
    newConnection();

    // A failure found here is reported after the caller's start sequence.
    auto failLater = [this](const QString& text) {
        QTimer::singleShot(0, this, [this, text] {
            if (m_state == State::Connecting)
                fail(text);
        });
    };
    if (!hasCredentials()) {
        qWarning() << "TencentCloudSpeech: credentials missing";
        failLater(tr("语音识别服务未配置"));
        return;
    }
    const QString address = encodeEncrypt(engineModel);
    if (address.isEmpty()) {
        failLater(servicefailure::report("Tencent speech", servicefailure::Kind::Unreachable,
                                         QStringLiteral("the address could not be signed")));
        return;
    }
    QNetworkRequest request(QUrl(QStringLiteral("wss://") + address, QUrl::TolerantMode));
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    m_connection->open(request);
}

void TencentCloudSpeech::sendAudioFrame(const QByteArray& pcm)
{
    if (pcm.isEmpty() || m_ending || (m_state != State::Connecting && m_state != State::Streaming))
        return;
    m_sender->push(pcm);
}

void TencentCloudSpeech::sendEndFrame()
{
    qInfo() << "TencentCloudSpeech::sendEndFrame";
    if (m_ending || (m_state != State::Connecting && m_state != State::Streaming))
        return;
    m_ending = true;
    // After every chunk received so far, once the connection is up.
    m_sender->drain([this] { sendEnd(); });
}

void TencentCloudSpeech::sendEnd()
{
    if (m_endSent || !m_connection)
        return;
    m_endSent = true;
    m_connection->sendText(QString::fromLatin1(endMessage()));
    m_connection->expectReply();
}

void TencentCloudSpeech::onOpened()
{
    qInfo() << "TencentCloudSpeech::onOpened";
    if (m_state != State::Connecting)
        return;
    m_state = State::Streaming;
    if (!m_sender->isEmpty())
        qDebug() << "TencentCloudSpeech: sending" << m_sender->queuedPieces() << "chunks held while connecting";
    streaming::Connection* connection = m_connection;
    m_sender->start([connection](const QByteArray& chunk) { return connection->sendBinary(chunk) >= 0; });
}

void TencentCloudSpeech::onFailed(streaming::Failure failure, const QString& detail)
{
    qWarning().noquote() << "TencentCloudSpeech: connection failed:" << detail;
    if (m_state == State::Connecting || m_state == State::Streaming)
        fail(servicefailure::report("Tencent speech", streaming::failureKind(failure, detail), detail));
}

namespace {

// One reply of the service, as far as the client reads it.
struct Reply
{
    bool valid = false;
    int code = 0;
    bool final = false;
    bool hasResult = false;
    int index = -1;        // the sentence; -1 when the reply does not say
    bool sentenceEnd = false; // the service made the sentence final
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
        r.sentenceEnd = result.value(QLatin1String("slice_type")).toInt() == 2;
        r.text = result.value(QLatin1String("voice_text_str")).toString();
    }
    return r;
}

// Reads one reply into the recognition's sentences and delivers what it
// gives. Returns true when the recognition has ended with it.
template <typename Sentences, typename Deliver>
bool readReply(const Reply& reply, Sentences& sentences, const Deliver& deliver)
{
    if (reply.hasResult) {
        // One sentence per result, numbered from 0; a later result of the
        // same sentence replaces its text.
        const int index = reply.index >= 0 ? reply.index : (sentences.text.isEmpty() ? 0 : sentences.text.lastKey());
        sentences.text.insert(index, reply.text);
        if (reply.sentenceEnd)
            sentences.final.insert(index);
        else
            sentences.final.remove(index);
        const QString text = sentences.joined();
        if (!deliver(text, QZASRResultType::Continue) || !deliver(text, QZASRResultType::ShowText))
            return false;
    }
    if (!reply.final)
        return false;
    const QString text = sentences.joined();
    qInfo() << "TencentCloudSpeech: recognised" << text.size() << "characters";
    if (text.isEmpty())
        deliver(QString(), QZASRResultType::ShowTextEmpty);
    else
        deliver(text, QZASRResultType::Finish);
    return true;
}

} // namespace

QString TencentCloudSpeech::Sentences::joined() const
{
    return streaming::joinSentences(text.values());
}

QString TencentCloudSpeech::Sentences::finalText() const
{
    QStringList done;
    for (auto it = text.constBegin(); it != text.constEnd(); ++it) {
        if (final.contains(it.key()))
            done << it.value();
    }
    return streaming::joinSentences(done);
}

void TencentCloudSpeech::onReply(const QString& message)
{
    if (m_state != State::Streaming) {
        qDebug() << "TencentCloudSpeech: reply outside a recognition ignored, length" << message.size();
        return;
    }
    const Reply reply = parseReply(message);
    if (!reply.valid)
        return;
    if (reply.code != 0) {
        fail(serviceCodeText(reply.code));
        return;
    }
    streaming::Connection* connection = m_connection;
    if (reply.final) {
        // Nothing more is due: the service's close is no failure now.
        m_state = State::Done;
        connection->settle();
        connection->close();
    }
    // A receiver may start another recognition from inside a result.
    readReply(reply, m_sentences, [this, connection](const QString& text, QZASRResultType type) {
        if (m_connection != connection)
            return false;
        deliver(text, type);
        return true;
    });
}

void TencentCloudSpeech::deliver(const QString& text, QZASRResultType type)
{
    m_handover.deliver(text, type);
}

// A new start while the current recognition has audio on the wire: it
// keeps its connection for the rest of its audio, its end message and its
// last reply, read with its own sentences.
void TencentCloudSpeech::handOver()
{
    qInfo() << "new start: the previous recognition keeps its connection for its last reply";
    streaming::Connection* connection = m_connection;
    streaming::PacedSender* sender = m_sender;
    m_connection = nullptr;
    m_sender = nullptr;
    connection->disconnect(this);
    auto sentences = std::make_shared<Sentences>(m_sentences);
    const bool endSent = m_endSent;
    m_handover.begin(
        connection,
        [this, sentences](const QString& message) {
            const Reply reply = parseReply(message);
            if (!reply.valid)
                return false;
            if (reply.code != 0) {
                qWarning() << "previous recognition: service error" << reply.code;
                return false; // the bound or the connection's end decides
            }
            return readReply(reply, *sentences, [this](const QString& text, QZASRResultType type) {
                m_handover.deliverPrevious(text, type);
                return true;
            });
        },
        [this, sentences] {
            // What the service had made final is still the user's text.
            const QString text = sentences->finalText();
            if (!text.isEmpty())
                m_handover.deliverPrevious(text, QZASRResultType::Finish);
        });
    // The rest of its audio at the service's pace, then the end message.
    if (!endSent) {
        sender->drain([connection] {
            connection->sendText(QString::fromLatin1(endMessage()));
            connection->expectReply();
        });
    }
}

// The service's codes that refuse the credentials (signature not verified,
// application not activated); any other is an error of the service.
QString TencentCloudSpeech::serviceCodeText(int code)
{
    using servicefailure::Kind;
    return servicefailure::report("Tencent speech", code == 4002 || code == 4003 ? Kind::KeyRefused : Kind::ServiceError,
                                  QStringLiteral("code %1").arg(code));
}

void TencentCloudSpeech::fail(const QString& text)
{
    m_state = State::Done;
    if (m_sender)
        m_sender->clear();
    if (m_connection) {
        m_connection->settle();
        if (m_sender)
            m_sender->stop();
    }
    deliver(text, QZASRResultType::Error);
}
