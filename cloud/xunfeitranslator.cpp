/*
 * Sends a text for translation as a signed JSON POST and turns the reply into one signal, the
 * translation or an error. translate checks the length, builds the body, hashes it and signs the
 * hash together with host, date and request line; handleTranslationReply sorts the reply into
 * transport failure, business error, missing translation or success. Body, digest, signature and
 * headers build on each other in that order, so a value changed after signing no longer matches
 * its signature.
 */
#include "cloud/xunfeitranslator.h"

#include "base/servicesettings.h"
#include "cloud/iflytekauth.h"
#include "cloud/machinetrans.h"
#include "cloud/servicefailure.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
const char kPath[] = "/v2/ots";
}

XunFeiTranslator::XunFeiTranslator(const QString& appId, const QString& apiKey, const QString& apiSecret,
                                   QObject* parent)
    : QObject(parent), appId(appId), apiKey(apiKey), apiSecret(apiSecret)
{
}

void XunFeiTranslator::setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret)
{
    // A request already sent keeps the credentials it was signed with; the new ones count from the
    // next translate.
    this->appId = appId;
    this->apiKey = apiKey;
    this->apiSecret = apiSecret;
}

QString XunFeiTranslator::host()
{
    return ServiceSettings::value(QStringLiteral("iflytek/otsHost"), QStringLiteral("ntrans.xfyun.cn"));
}

QByteArray XunFeiTranslator::requestBody(const QString& appId, const QString& text, const QString& from,
                                         const QString& to)
{
    // Base64 is plain ASCII, so fromLatin1 loses nothing: "Hi" becomes "SGk=".
    const QJsonObject body{
        {QStringLiteral("common"), QJsonObject{{QStringLiteral("app_id"), appId}}},
        {QStringLiteral("business"), QJsonObject{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}}},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("text"), QString::fromLatin1(text.toUtf8().toBase64())}}},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// The lines follow the names "host date request-line digest" that translate puts into the
// authorization text. host() is asked again here, so it must give the same host that translate
// uses for the URL and the Host header.
QString XunFeiTranslator::buildSignature(const QString& date, const QString& digest) const
{
    const QString origin = QStringLiteral("host: ") + host() + QLatin1Char('\n')
        + QStringLiteral("date: ") + date + QLatin1Char('\n')
        + QStringLiteral("POST ") + QLatin1String(kPath) + QStringLiteral(" HTTP/1.1\n")
        + QStringLiteral("digest: ") + digest;
    return QString::fromLatin1(IflytekAuth::hmacSha256Base64(apiSecret.toLatin1(), origin.toUtf8()));
}

void XunFeiTranslator::translate(const QString& text, const QString& from, const QString& to)
{
    // Counts code points, not UTF-16 units: an emoji that size() counts as 2 counts once here.
    // 5000 characters still pass, 5001 do not.
    const int characters = text.toUcs4().size();
    if (characters > kMaxTextChars) {
        qWarning().noquote() << "XunFeiTranslator: text of" << characters << "characters not sent, limit"
                             << kMaxTextChars;
        const QString message = tr("要翻译的文字有 %1 字，超过了翻译服务每次 %2 字的上限，请分段翻译")
                                    .arg(characters)
                                    .arg(kMaxTextChars);
        QPointer<XunFeiTranslator> self(this);
        // With this object as context, the call is dropped if the object is destroyed before the
        // event loop gets to it.
        QTimer::singleShot(0, this, [self, message] {
            if (self)
                emit self->errorOccurred(message);
        });
        return;
    }
    const QString h = host();
    const QUrl url(QStringLiteral("https://%1%2").arg(h, QLatin1String(kPath)));
    // Taken once, because the signed date and the Date header must be the same text; a second call
    // could fall into the next second.
    const QString date = IflytekAuth::rfc1123Date();
    qDebug().noquote() << "XunFeiTranslator: date " << date;

    // These exact bytes are both hashed and sent.
    const QByteArray body = requestBody(appId, text, from, to);
    const QByteArray digest = IflytekAuth::bodyDigest(body);
    const QString signature = buildSignature(date, QString::fromLatin1(digest));

    QNetworkRequest request(url);
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    // A transfer aborted by the timeout also ends in finished, so it reaches the caller through
    // the error branch of handleTranslationReply.
    request.setTransferTimeout(MachineTrans::transferTimeoutMs());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json,version=1.0");
    request.setRawHeader("Date", date.toLatin1());
    request.setRawHeader("Method", "POST");
    request.setRawHeader("Host", h.toLatin1());
    request.setRawHeader("Digest", digest);
    request.setRawHeader("Authorization",
                         IflytekAuth::authorizationText(apiKey, QStringLiteral("host date request-line digest"),
                                                        signature).toLatin1());

    if (!manager)
        manager = new QNetworkAccessManager(this);
    QNetworkReply* reply = manager->post(request, body);
    // Requests may overlap: each reply gets its own handler call, and the signals come in the
    // order the replies finish, with nothing in them to tell which request they answer.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleTranslationReply(reply); });
}

void XunFeiTranslator::handleTranslationReply(QNetworkReply* reply)
{
    // Deletion waits for the event loop, so the reply can still be read below and the early
    // returns need no cleanup of their own.
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "XunFeiTranslator: request failed, body length" << body.size() << "code"
                             << MachineTrans::errorCode(body);
        emit errorOccurred(servicefailure::reportReply("translation", reply));
        return;
    }
    qDebug().noquote() << "XunFeiTranslator000: body length" << body.size();

    // Bytes that are not JSON give an empty object: the code reads as 0 and "data" is missing, so
    // the check below still reports an error.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QString message = root.value(QLatin1String("message")).toString();
    // A business error carries a non-zero code, whether or not "data" is there.
    const int code = root.value(QLatin1String("code")).toInt(0);
    if (!root.contains(QLatin1String("data")) || code != 0) {
        // The message may echo the text: only its length.
        emit errorOccurred(servicefailure::report(
            "translation", servicefailure::ofIflytekCode(code),
            QStringLiteral("result error, code %1, message length %2").arg(code).arg(message.size())));
        return;
    }
    bool found = false;
    // found decides, not the text, so an empty text with found set would still go out as a
    // translation.
    const QString text = MachineTrans::analysisMTFromNet(body, &found);
    if (!found) {
        emit errorOccurred(servicefailure::report("translation", servicefailure::Kind::ServiceError,
                                                  QStringLiteral("reply without a translation")));
        return;
    }
    emit translationFinished(text);
}
