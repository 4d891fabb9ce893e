#include "cloud/xunfeiocr.h"

#include "base/servicesettings.h"
#include "cloud/iflytekauth.h"

#include <QJsonDocument>
#include <QNetworkRequest>

namespace {
const char kPath[] = "/v1/private/hh_ocr_recognize_doc";
}

XunfeiOCR::XunfeiOCR(QObject* parent) : OcrClient(parent) {}

QString XunfeiOCR::host()
{
    return ServiceSettings::value(QStringLiteral("iflytek/ocrHost"), QStringLiteral("api.xf-yun.com"));
}

QString XunfeiOCR::signatureOrigin(const QString& host, const QString& date)
{
    return QStringLiteral("host: ") + host + QLatin1Char('\n') + QStringLiteral("date: ") + date
        + QLatin1Char('\n') + QStringLiteral("POST ") + QLatin1String(kPath) + QStringLiteral(" HTTP/1.1");
}

QUrl XunfeiOCR::requestUrl(const QString& host, const QString& date, const QString& apiKey,
                           const QString& apiSecret)
{
    const QByteArray signature =
        IflytekAuth::hmacSha256Base64(apiSecret.toLatin1(), signatureOrigin(host, date).toUtf8());
    const QByteArray authorization =
        IflytekAuth::authorizationText(apiKey, QStringLiteral("host date request-line"),
                                       QString::fromLatin1(signature))
            .toLatin1()
            .toBase64();
    // Base64 holds '+', '/' and '=', the date blanks and commas: encode every
    // value so that the service reads back exactly what was signed.
    const QByteArray url = "https://" + host.toUtf8() + kPath
        + "?authorization=" + QUrl::toPercentEncoding(QString::fromLatin1(authorization))
        + "&host=" + QUrl::toPercentEncoding(host) + "&date=" + QUrl::toPercentEncoding(date);
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QByteArray XunfeiOCR::requestBody(const QString& appId, const QByteArray& image)
{
    const QJsonObject body{
        {QStringLiteral("header"),
         QJsonObject{{QStringLiteral("app_id"), appId}, {QStringLiteral("status"), 3}}},
        {QStringLiteral("parameter"),
         QJsonObject{{QStringLiteral("hh_ocr_recognize_doc"),
                      QJsonObject{{QStringLiteral("recognizeDocumentRes"),
                                   QJsonObject{{QStringLiteral("compress"), QStringLiteral("raw")},
                                               {QStringLiteral("encoding"), QStringLiteral("utf8")},
                                               {QStringLiteral("format"), QStringLiteral("json")}}}}}}},
        {QStringLiteral("payload"),
         QJsonObject{{QStringLiteral("image"),
                      QJsonObject{{QStringLiteral("encoding"), QStringLiteral("png")},
                                  {QStringLiteral("image"), QString::fromLatin1(image.toBase64())},
                                  {QStringLiteral("status"), 3}}}}},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

void XunfeiOCR::requestOcr()
{
    QByteArray image;
    if (!prepare(!appId.isEmpty() && !apiKey.isEmpty() && !apiSecret.isEmpty(), &image,
                 "Failed to open image file:"))
        return;
    const QString h = host();
    QNetworkRequest request(requestUrl(h, IflytekAuth::rfc1123Date(), apiKey, apiSecret));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json,version=1.0");
    request.setRawHeader("Method", "POST");
    post(request, requestBody(appId, image));
}
