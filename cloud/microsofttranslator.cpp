/*
 * Sends a text to Azure's translator over HTTPS and turns the reply into a signal. translate()
 * builds the URL from the configured host and the target code, puts the key and region into
 * headers and posts a JSON body. The reply reaches finishedSlot, which answers with either the
 * translated text or one sentence for the user. The credentials are read while the request is
 * built, so a later setAppInfo affects only requests still to come.
 */
#include "cloud/microsofttranslator.h"

#include "base/servicesettings.h"
#include "cloud/machinetrans.h"
#include "cloud/servicefailure.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

MicrosoftTranslator::MicrosoftTranslator(const QString& appId, const QString& apiKey, const QString& apiSecret,
                                         QObject* parent)
    : QObject(parent), appId(appId), apiKey(apiKey), apiSecret(apiSecret)
{
}

void MicrosoftTranslator::setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret)
{
    this->appId = appId;
    this->apiKey = apiKey;
    this->apiSecret = apiSecret;
}

QString MicrosoftTranslator::host()
{
    return ServiceSettings::value(QStringLiteral("azure/translatorHost"),
                                  QStringLiteral("api.cognitive.microsofttranslator.com"));
}

QString MicrosoftTranslator::region()
{
    return ServiceSettings::value(QStringLiteral("azure/translatorRegion"), QStringLiteral("southeastasia"));
}

QUrl MicrosoftTranslator::requestUrl(const QString& to)
{
    // The target code is an option value: encode it so that it can never
    // add or change query parameters.
    const QByteArray url = "https://" + host().toUtf8() + "/translate?api-version=3.0&to="
        + QUrl::toPercentEncoding(to);
    // The string is already percent-encoded, so it must be parsed as encoded and not encoded a
    // second time. A target of "zh-Hans&x=1" arrives here as "zh-Hans%26x%3D1" and stays one value
    // of "to".
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

void MicrosoftTranslator::translate(const QString& text, const QString& from, const QString& to)
{
    Q_UNUSED(from)
    const QUrl url = requestUrl(to);
    QNetworkRequest request(url);
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    request.setTransferTimeout(MachineTrans::transferTimeoutMs());
    request.setRawHeader("Method", "POST");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
    request.setRawHeader("Accept", "application/json,version=1.0");
    request.setRawHeader("Ocp-Apim-Subscription-Region", region().toLatin1());
    request.setRawHeader("Ocp-Apim-Subscription-Key", apiKey.toLatin1());
    // The key travels in a header, so the logged URL does not carry it.
    qDebug().noquote() << "wr url:" << url.toString();

    // The body is an array holding one object, e.g. [{"Text":"hello"}].
    const QJsonArray body{QJsonObject{{QStringLiteral("Text"), text}}};
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        // Connected once, when the manager is made: connecting on each request would run
        // finishedSlot several times per reply.
        connect(manager, &QNetworkAccessManager::finished, this, &MicrosoftTranslator::finishedSlot);
    }
    manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
}

void MicrosoftTranslator::finishedSlot(QNetworkReply* reply)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        QByteArrayList names;
        // Only the header names are logged, not their values.
        for (const auto& pair : reply->rawHeaderPairs())
            names << pair.first;
        qDebug().noquote() << "reply headers:" << names.join(", ") << "body length" << body.size();
        qDebug().noquote() << "finishedSlot errors here";
        qDebug().noquote() << QString::asprintf("found error status code .... code: %d\n", int(reply->error()));
        qDebug().noquote() << "Failed: code" << MachineTrans::errorCode(body);
        emit errorOccurred(servicefailure::reportReply("translation", reply));
        return;
    }
    bool found = false;
    // `found` separates a reply without a translation from one whose translation is an empty
    // string; the text alone could not tell them apart.
    const QString text = MachineTrans::analysisMTFromNet(body, &found);
    if (!found) {
        // Not JSON, an error object or no translation at all: an error, not
        // an empty translation that would be typed over the user's text.
        emit errorOccurred(servicefailure::report(
            "translation", servicefailure::Kind::ServiceError,
            QStringLiteral("reply without a translation, body length %1, code %2")
                .arg(body.size())
                .arg(MachineTrans::errorCode(body))));
        return;
    }
    emit translationFinished(text);
}
