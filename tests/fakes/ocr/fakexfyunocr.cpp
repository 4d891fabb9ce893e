#include "tests/fakes/ocr/fakexfyunocr.h"

#include <QJsonObject>

namespace {

const char kPath[] = "/v1/private/hh_ocr_recognize_doc";

QByteArray gatewayMessage(const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), QString::fromLatin1(message)}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject header(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("sid"), QStringLiteral("ase000d1234@hu18")}};
}

QByteArray headerOnly(int code, const QString& message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("header"), header(code, message)}}).toJson(QJsonDocument::Compact);
}

bool looksLikeImage(const QByteArray& b)
{
    return b.startsWith("\x89PNG\r\n\x1a\n") || b.startsWith("\xff\xd8\xff") || b.startsWith("BM");
}

} // namespace

FakeXfyunOcr::FakeXfyunOcr(const QSslConfiguration& serverConf, const QString& appId, const QString& apiKey,
                           const QString& apiSecret)
    : m_appId(appId), m_apiKey(apiKey), m_apiSecret(apiSecret),
      m_server(serverConf, [this](const FakeHttpRequest& r) { return handle(r); })
{
}

QString FakeXfyunOcr::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

QMap<QString, QString> FakeXfyunOcr::serviceIni() const
{
    return {{QStringLiteral("iflytek/ocrHost"), host()}};
}

void FakeXfyunOcr::addImage(const QByteArray& image, const QString& text)
{
    QMutexLocker l(&m_mutex);
    m_texts.insert(image, text);
}

void FakeXfyunOcr::setFailure(Failure failure)
{
    QMutexLocker l(&m_mutex);
    m_failure = failure;
}

FakeHttpResponse FakeXfyunOcr::handle(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    const int q = request.target.indexOf('?');
    const QByteArray path = q < 0 ? request.target : request.target.left(q);
    if (request.method != "POST" || path != kPath)
        return m_refusals.refuse(404, QStringLiteral("path"), gatewayMessage("no Route matched with those values"));

    // The gateway reads the query as a form, so a '+' left unencoded turns
    // into a blank and breaks the Base64 authorization.
    const QMap<QString, QString> query = CloudFake::decodeFormQuery(q < 0 ? QByteArray() : request.target.mid(q + 1));
    const QString host = query.value(QStringLiteral("host"));
    const QString date = query.value(QStringLiteral("date"));
    if (host.isEmpty() || host != QString::fromLatin1(request.headers.value("host")))
        return m_refusals.refuse(401, QStringLiteral("host"), gatewayMessage("HMAC signature cannot be verified"));
    if (!CloudFake::dateIsFresh(date))
        return m_refusals.refuse(403, QStringLiteral("date"),
                                 gatewayMessage("HMAC signature cannot be verified, a valid date or x-date header is required for HMAC Authentication"));
    const auto authText = QByteArray::fromBase64Encoding(query.value(QStringLiteral("authorization")).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    const QMap<QString, QString> auth =
        authText ? CloudFake::parseAuthParams(QString::fromLatin1(*authText)) : QMap<QString, QString>();
    if (auth.value(QStringLiteral("api_key")) != m_apiKey)
        return m_refusals.refuse(401, QStringLiteral("api_key"), gatewayMessage("HMAC signature cannot be verified"));
    if (auth.value(QStringLiteral("algorithm")) != QLatin1String("hmac-sha256")
        || auth.value(QStringLiteral("headers")) != QLatin1String("host date request-line"))
        return m_refusals.refuse(401, QStringLiteral("authorization"), gatewayMessage("HMAC signature cannot be verified"));
    const QByteArray origin = "host: " + host.toLatin1() + "\ndate: " + date.toLatin1() + "\nPOST " + kPath + " HTTP/1.1";
    if (auth.value(QStringLiteral("signature")).toLatin1() != CloudFake::hmacBase64(m_apiSecret.toLatin1(), origin))
        return m_refusals.refuse(401, QStringLiteral("signature"), gatewayMessage("HMAC signature does not match"));

    // The service itself.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value(QStringLiteral("header")).toObject().value(QStringLiteral("app_id")).toString() != m_appId)
        return m_refusals.refuse(200, QStringLiteral("app_id"), headerOnly(10313, QStringLiteral("invalid appid")));
    const QJsonObject image = body.value(QStringLiteral("payload")).toObject().value(QStringLiteral("image")).toObject();
    const auto bytes = QByteArray::fromBase64Encoding(image.value(QStringLiteral("image")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || !looksLikeImage(*bytes) || image.value(QStringLiteral("encoding")).toString().isEmpty())
        return m_refusals.refuse(200, QStringLiteral("image"), headerOnly(10043, QStringLiteral("invalid image")));

    const QString text = m_texts.value(*bytes);
    QByteArray decodedText = QJsonDocument(QJsonObject{{QStringLiteral("whole_text"), text}}).toJson(QJsonDocument::Compact);
    QString message = QStringLiteral("success");
    bool withPayload = true;
    switch (m_failure) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, gatewayMessage("An unexpected error occurred"));
    case Failure::NotJson:
        return FakeHttpResponse{200, "text/html", {}, "<html><body>502 Bad Gateway</body></html>", false};
    case Failure::HeaderError:
        return CloudFake::json(200, headerOnly(10110, QStringLiteral("no license")));
    case Failure::CapitalSuccess:
        message = QStringLiteral("Success");
        break;
    case Failure::NoPayload:
        withPayload = false;
        break;
    case Failure::BadPayload:
        decodedText = "whole_text: not json";
        break;
    case Failure::Stall:
        return FakeHttpResponse{200, "application/json", {}, {}, true};
    }
    QJsonObject reply{{QStringLiteral("header"), header(0, message)}};
    if (withPayload)
        reply.insert(QStringLiteral("payload"),
                     QJsonObject{{QStringLiteral("recognizeDocumentRes"),
                                  QJsonObject{{QStringLiteral("compress"), QStringLiteral("raw")},
                                              {QStringLiteral("encoding"), QStringLiteral("utf8")},
                                              {QStringLiteral("format"), QStringLiteral("json")},
                                              {QStringLiteral("status"), QStringLiteral("3")},
                                              {QStringLiteral("text"), QString::fromLatin1(decodedText.toBase64())}}}});
    return CloudFake::json(200, QJsonDocument(reply));
}
