/*
 * Takes one HTTP request and answers as the recognition service would. The checks in handle() run
 * in a fixed order (route, host, signature, app id, size, image), and the first that fails decides
 * the reply through refuse(). Only a request that passes them all reaches the failure switch,
 * which either returns a substitute reply or alters a part of the good one before it is put
 * together. Failures up to the signature carry a plain message body with 401 or 404, or what
 * checkIflytekAuth() returns; later ones are built by headerOnly().
 */
#include "tests/fakes/ocr/fakexfyunocr.h"

#include <QJsonObject>

namespace {

const char kPath[] = "/v1/private/hh_ocr_recognize_doc";

QJsonObject header(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("sid"), QStringLiteral("ase000d1234@hu18")}};
}

QByteArray headerOnly(int code, const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("header"), header(code, QString::fromLatin1(message))}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

FakeXfyunOcr::FakeXfyunOcr(const QSslConfiguration& serverConf, const CloudFake::IflytekCredentials& creds)
    : Service(serverConf), m_creds(creds)
{
}

QMap<QString, QString> FakeXfyunOcr::serviceIni() const
{
    return {{QStringLiteral("iflytek/ocrHost"), host()}};
}

FakeHttpResponse FakeXfyunOcr::handle(const FakeHttpRequest& request)
{
    // With a '?', the part before it is the path and the part after it the query. Without one, q
    // is -1, the whole target is the path and the query stays empty, so the host check refuses the
    // request.
    const int q = request.target.indexOf('?');
    const QByteArray path = q < 0 ? request.target : request.target.left(q);
    if (request.method != "POST" || path != kPath)
        return refuse(404, QStringLiteral("path"), CloudFake::messageBody("no Route matched with those values"));

    // The gateway reads the query as a form: a '+' left unencoded would turn
    // into a blank.
    const QMap<QString, QString> query = CloudFake::decodeFormQuery(q < 0 ? QByteArray() : request.target.mid(q + 1));
    const QString host = query.value(QStringLiteral("host"));
    const QString date = query.value(QStringLiteral("date"));
    // The signed text below is built from the query's host, so it must first equal the Host header
    // exactly.
    if (host.isEmpty() || host != QString::fromLatin1(request.headers.value("host")))
        return refuse(401, QStringLiteral("host"), CloudFake::messageBody("HMAC signature cannot be verified"));
    // Decoding is strict: one invalid character fails the whole value, and the check then gets an
    // empty parameter map instead of half-decoded text.
    const auto authText = QByteArray::fromBase64Encoding(query.value(QStringLiteral("authorization")).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    // The text the client must have signed, rebuilt byte for byte: three lines joined by line
    // feeds, none after the last, and the path without its query.
    const QByteArray origin = "host: " + host.toLatin1() + "\ndate: " + date.toLatin1() + "\nPOST " + kPath + " HTTP/1.1";
    if (const auto refused = checkIflytekAuth(
            m_creds, date, authText ? CloudFake::parseAuthParams(QString::fromLatin1(*authText)) : QMap<QString, QString>(),
            QStringLiteral("host date request-line"), origin))
        return *refused;

    // The service itself.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // From here on a refusal is HTTP 200 with the error in the header's code. A body that is not
    // JSON parses to an empty object, so its app id is the empty string.
    if (body.value(QStringLiteral("header")).toObject().value(QStringLiteral("app_id")).toString() != m_creds.appId)
        return refuse(200, QStringLiteral("app_id"), headerOnly(10313, "invalid appid"));
    // A missing level gives an empty object, not an error. The size limit below counts encoded
    // characters: 4194304 of them carry 3145728 bytes of image.
    const QJsonObject image = body.value(QStringLiteral("payload")).toObject().value(QStringLiteral("image")).toObject();
    // The service refuses more than 4 MiB of Base64 image.
    if (image.value(QStringLiteral("image")).toString().size() > 4 * 1024 * 1024)
        return refuse(200, QStringLiteral("size"), headerOnly(10044, "image too large"));
    const auto bytes = QByteArray::fromBase64Encoding(image.value(QStringLiteral("image")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || !CloudFake::looksLikeImage(*bytes) || image.value(QStringLiteral("encoding")).toString().isEmpty())
        return refuse(200, QStringLiteral("image"), headerOnly(10043, "invalid image"));

    // The lookup uses the decoded bytes. The result is JSON that travels as Base64 inside the
    // reply's JSON, so a client has to parse twice.
    QByteArray decodedText =
        QJsonDocument(QJsonObject{{QStringLiteral("whole_text"), entry(*bytes)}}).toJson(QJsonDocument::Compact);
    QString message = QStringLiteral("success");
    bool withPayload = true;
    switch (Failure(failureCode())) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, CloudFake::messageBody("An unexpected error occurred"));
    case Failure::NotJson:
        return CloudFake::htmlPage();
    case Failure::HeaderError:
        return CloudFake::json(200, headerOnly(10110, "no license"));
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
        return CloudFake::stalled();
    case Failure::CloseEarly:
        return CloudFake::closedWithoutAnswer();
    case Failure::DropMidReply:
        break;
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
    FakeHttpResponse answer = CloudFake::json(200, QJsonDocument(reply));
    // The reply itself is complete and valid here; only this flag asks for it to be cut.
    answer.dropMidBody = Failure(failureCode()) == Failure::DropMidReply;
    return answer;
}
