#include "tests/fakes/translate/fakexfyuntranslator.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace {

QByteArray gatewayMessage(const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), QString::fromLatin1(message)}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject businessError(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("sid"), QStringLiteral("ots000e0001@dx1")}};
}

} // namespace

FakeXfyunTranslator::FakeXfyunTranslator(const QSslConfiguration& serverConf, const QString& appId,
                                         const QString& apiKey, const QString& apiSecret)
    : m_appId(appId), m_apiKey(apiKey), m_apiSecret(apiSecret),
      m_server(serverConf, [this](const FakeHttpRequest& r) { return handle(r); })
{
    addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("Hello"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("en"), QStringLiteral("Good morning"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("ja"), QStringLiteral("おはようございます"));
    addTranslation(QStringLiteral("Hello"), QStringLiteral("cn"), QStringLiteral("你好"));
}

QString FakeXfyunTranslator::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

QMap<QString, QString> FakeXfyunTranslator::serviceIni() const
{
    return {{QStringLiteral("iflytek/otsHost"), host()}};
}

void FakeXfyunTranslator::addTranslation(const QString& text, const QString& to, const QString& translation)
{
    QMutexLocker l(&m_mutex);
    m_dictionary.insert(to + QLatin1Char('\n') + text, translation);
}

void FakeXfyunTranslator::setFailure(Failure failure)
{
    QMutexLocker l(&m_mutex);
    m_failure = failure;
}

FakeHttpResponse FakeXfyunTranslator::handle(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    if (request.method != "POST" || request.target != "/v2/ots")
        return m_refusals.refuse(404, QStringLiteral("path"), gatewayMessage("no Route matched with those values"));

    // The gateway: date, digest, signature.
    const QString hostHeader = QString::fromLatin1(request.headers.value("host"));
    const QString date = QString::fromLatin1(request.headers.value("date"));
    if (!CloudFake::dateIsFresh(date))
        return m_refusals.refuse(403, QStringLiteral("date"),
                                 gatewayMessage("HMAC signature cannot be verified, a valid date or x-date header is required for HMAC Authentication"));
    const QByteArray digest = request.headers.value("digest");
    if (digest != "SHA-256=" + QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toBase64())
        return m_refusals.refuse(401, QStringLiteral("digest"), gatewayMessage("HMAC signature does not match"));
    const QMap<QString, QString> auth = CloudFake::parseAuthParams(QString::fromLatin1(request.headers.value("authorization")));
    if (auth.value(QStringLiteral("api_key")) != m_apiKey)
        return m_refusals.refuse(401, QStringLiteral("api_key"), gatewayMessage("HMAC signature cannot be verified"));
    if (auth.value(QStringLiteral("algorithm")) != QLatin1String("hmac-sha256")
        || auth.value(QStringLiteral("headers")) != QLatin1String("host date request-line digest"))
        return m_refusals.refuse(401, QStringLiteral("authorization"), gatewayMessage("HMAC signature cannot be verified"));
    const QByteArray origin = "host: " + hostHeader.toLatin1() + "\ndate: " + date.toLatin1()
        + "\nPOST /v2/ots HTTP/1.1\ndigest: " + digest;
    if (auth.value(QStringLiteral("signature")).toLatin1() != CloudFake::hmacBase64(m_apiSecret.toLatin1(), origin))
        return m_refusals.refuse(401, QStringLiteral("signature"), gatewayMessage("HMAC signature does not match"));

    // The service itself.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value(QStringLiteral("common")).toObject().value(QStringLiteral("app_id")).toString() != m_appId)
        return m_refusals.refuse(200, QStringLiteral("app_id"),
                                 QJsonDocument(businessError(10313, QStringLiteral("invalid appid"))).toJson(QJsonDocument::Compact));
    const QJsonObject business = body.value(QStringLiteral("business")).toObject();
    const QString from = business.value(QStringLiteral("from")).toString();
    const QString to = business.value(QStringLiteral("to")).toString();
    const QByteArray textB64 = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("text")).toString().toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(textB64, QByteArray::AbortOnBase64DecodingErrors);
    if (from.isEmpty() || to.isEmpty() || !decoded)
        return m_refusals.refuse(200, QStringLiteral("business"),
                                 QJsonDocument(businessError(10106, QStringLiteral("invalid parameter"))).toJson(QJsonDocument::Compact));
    const QString text = QString::fromUtf8(*decoded);
    const QString translation = m_dictionary.value(to + QLatin1Char('\n') + text, text);
    const QJsonObject transResult{{QStringLiteral("src"), text}, {QStringLiteral("dst"), translation}};
    QJsonObject result{{QStringLiteral("from"), from == QLatin1String("auto") ? QStringLiteral("cn") : from},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("trans_result"), transResult}};

    switch (m_failure) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, gatewayMessage("An unexpected error occurred"));
    case Failure::NotJson:
        return FakeHttpResponse{200, "text/html", {}, "<html><body>502 Bad Gateway</body></html>", false};
    case Failure::ServiceError:
        return CloudFake::json(200, QJsonDocument(businessError(10163, QStringLiteral("text too long"))));
    case Failure::ServiceErrorWithData: {
        QJsonObject reply = businessError(10700, QStringLiteral("engine error"));
        reply.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("result"), result}});
        return CloudFake::json(200, QJsonDocument(reply));
    }
    case Failure::NoTransResult:
        result.remove(QStringLiteral("trans_result"));
        break;
    case Failure::Stall:
        return FakeHttpResponse{200, "application/json", {}, {}, true};
    }
    QJsonObject reply = businessError(0, QStringLiteral("success"));
    reply.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("result"), result}});
    return CloudFake::json(200, QJsonDocument(reply));
}
