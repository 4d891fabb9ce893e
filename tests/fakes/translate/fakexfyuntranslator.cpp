/*
 * Answers signed translation requests from a dictionary, in two stages. handle() first checks
 * path, digest and signature on the raw request and refuses with HTTP error statuses. It then
 * parses the body and reports bad content with status 200 and a non-zero "code", so a client has
 * to check both. A failure chosen with setFailure() applies only once both stages have passed; it
 * either returns its own answer or changes the normal reply on its way out.
 */
#include "tests/fakes/translate/fakexfyuntranslator.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace {

// Returns an object and not bytes, so that handle() can still add "data" to it; businessError()
// serialises the same fields without "data".
QJsonObject businessReply(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("sid"), QStringLiteral("ots000e0001@dx1")}};
}

QByteArray businessError(int code, const char* message)
{
    return QJsonDocument(businessReply(code, QString::fromLatin1(message))).toJson(QJsonDocument::Compact);
}

} // namespace

FakeXfyunTranslator::FakeXfyunTranslator(const QSslConfiguration& serverConf,
                                         const CloudFake::IflytekCredentials& creds)
    : Service(serverConf), m_creds(creds)
{
    addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("Hello"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("en"), QStringLiteral("Good morning"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("ja"), QStringLiteral("おはようございます"));
    // Chinese is keyed as "cn" here; a request with the target "zh" finds no entry and gets its
    // text back.
    addTranslation(QStringLiteral("Hello"), QStringLiteral("cn"), QStringLiteral("你好"));
}

QMap<QString, QString> FakeXfyunTranslator::serviceIni() const
{
    return {{QStringLiteral("iflytek/otsHost"), host()}};
}

void FakeXfyunTranslator::addTranslation(const QString& text, const QString& to, const QString& translation)
{
    // handle() looks up the same key, target first: "en", newline, 你好. Change both together.
    setEntry((to + QLatin1Char('\n') + text).toUtf8(), translation);
}

FakeHttpResponse FakeXfyunTranslator::handle(const FakeHttpRequest& request)
{
    if (request.method != "POST" || request.target != "/v2/ots")
        return refuse(404, QStringLiteral("path"), CloudFake::messageBody("no Route matched with those values"));

    // The gateway: digest of the exact body, then date and signature over
    // the host and date headers, the request line and the digest.
    const QByteArray date = request.headers.value("date");
    const QByteArray digest = request.headers.value("digest");
    // The signature covers the digest header but not the body itself, so this comparison is what
    // ties the body to the signature. It runs over the bytes as received, before any parsing, and
    // includes the "SHA-256=" prefix; a missing header fails as well.
    if (digest != "SHA-256=" + QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toBase64())
        return refuse(401, QStringLiteral("digest"), CloudFake::messageBody("HMAC signature does not match"));
    // The lines follow the order of the header list passed below, joined by newlines with none at
    // the end. The request line can be a literal because method and target were compared exactly
    // above.
    const QByteArray origin = "host: " + request.headers.value("host") + "\ndate: " + date
        + "\nPOST /v2/ots HTTP/1.1\ndigest: " + digest;
    // The result holds a value only when the request is refused, and that value is the answer to
    // send.
    if (const auto refused = checkIflytekAuth(
            m_creds, QString::fromLatin1(date),
            CloudFake::parseAuthParams(QString::fromLatin1(request.headers.value("authorization"))),
            QStringLiteral("host date request-line digest"), origin))
        return *refused;

    // The service itself.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // A body that is not a JSON object parses to an empty object, so it reads as an empty app id
    // and not as a separate parse error.
    if (body.value(QStringLiteral("common")).toObject().value(QStringLiteral("app_id")).toString() != m_creds.appId)
        return refuse(200, QStringLiteral("app_id"), businessError(10313, "invalid appid"));
    const QJsonObject business = body.value(QStringLiteral("business")).toObject();
    const QString from = business.value(QStringLiteral("from")).toString();
    const QString to = business.value(QStringLiteral("to")).toString();
    // With this flag an invalid character makes the result false; by default the decoder would
    // skip it and return altered text.
    const auto decoded = QByteArray::fromBase64Encoding(
        body.value(QStringLiteral("data")).toObject().value(QStringLiteral("text")).toString().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (from.isEmpty() || to.isEmpty() || !decoded)
        return refuse(200, QStringLiteral("business"), businessError(10106, "invalid parameter"));
    // The length below is counted in code points, so an emoji counts once although it takes two
    // UTF-16 units. Exactly 5000 passes.
    const QString text = QString::fromUtf8(*decoded);
    // The service refuses more than 5000 characters in one request.
    if (text.toUcs4().size() > 5000)
        return refuse(200, QStringLiteral("length"), businessError(10163, "text too long"));
    const QString translation = entry((to + QLatin1Char('\n') + text).toUtf8(), text);
    // The source "auto" is reported as "cn" whatever the text is; another source is echoed back.
    QJsonObject result{{QStringLiteral("from"), from == QLatin1String("auto") ? QStringLiteral("cn") : from},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("trans_result"),
                        QJsonObject{{QStringLiteral("src"), text}, {QStringLiteral("dst"), translation}}}};

    QJsonObject reply = businessReply(0, QStringLiteral("success"));
    switch (Failure(failureCode())) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, CloudFake::messageBody("An unexpected error occurred"));
    case Failure::NotJson:
        return CloudFake::htmlPage();
    case Failure::ServiceError:
        return CloudFake::json(200, businessError(10163, "text too long"));
    case Failure::ServiceErrorWithData:
        // Leaves the switch instead of returning, so the translation is still attached below. A
        // client that reads "data" before "code" would take this for a success.
        reply = businessReply(10700, QStringLiteral("engine error"));
        break;
    case Failure::NoTransResult:
        // The reply still carries "data" with "from" and "to"; only the translation is gone.
        result.remove(QStringLiteral("trans_result"));
        break;
    case Failure::Stall:
        return CloudFake::stalled();
    case Failure::CloseEarly:
        return CloudFake::closedWithoutAnswer();
    case Failure::DropMidReply:
        break;
    }
    // Comes after the switch because insert() stores a copy of result: a later removal of
    // "trans_result" would not reach the reply.
    reply.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("result"), result}});
    FakeHttpResponse answer = CloudFake::json(200, QJsonDocument(reply));
    // For this failure the body is a complete success reply, and only its delivery is cut short.
    answer.dropMidBody = Failure(failureCode()) == Failure::DropMidReply;
    return answer;
}
