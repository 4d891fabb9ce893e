/*
 * Sends an image for text recognition as Base64 inside a JSON POST whose signature travels in the
 * URL. requestOcr drives it: the image is loaded, brought under the size limit by fitImage, then
 * the URL is signed and the body built. The signature covers the host, the date and the request
 * line but not the body, so host and date must be the same strings in the signed text and in the
 * query. A failure before that point returns early and nothing is sent.
 */
#include "cloud/xunfeiocr.h"

#include "base/servicesettings.h"
#include "cloud/iflytekauth.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkRequest>

#include <cmath>

namespace {
const char kPath[] = "/v1/private/hh_ocr_recognize_doc";

// Each started group of 3 bytes becomes 4 characters, padding included. 3145728 bytes give exactly
// 4194304, the default limit; one byte more gives 4194308 and no longer fits.
qint64 base64Size(qint64 bytes)
{
    return (bytes + 2) / 3 * 4;
}
} // namespace

XunfeiOCR::XunfeiOCR(QObject* parent) : OcrClient(parent) {}

QString XunfeiOCR::host()
{
    return ServiceSettings::value(QStringLiteral("iflytek/ocrHost"), QStringLiteral("api.xf-yun.com"));
}

// The order of the lines has to match the names "host date request-line" that requestUrl puts into
// the authorization text, and the path has to be the one in the URL, so both use kPath.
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
    // Base64 is applied twice: the signature is already Base64 inside the text, and the whole text
    // is encoded once more for the query.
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

QByteArray XunfeiOCR::fitImage(const QByteArray& image, int maxBase64)
{
    if (base64Size(image.size()) <= maxBase64)
        return image;
    QImage picture;
    if (!picture.loadFromData(image) || picture.isNull())
        return QByteArray();
    // PNG size grows roughly with the pixel count: scale the sides by the
    // square root of the ratio, with a margin, and shrink further while the
    // result is still too large.
    double factor = std::sqrt(double(maxBase64) / double(base64Size(image.size()))) * 0.9;
    // Each attempt scales the original picture, so quality loss does not add up. With Base64 four
    // times the limit the factor starts at 0.5 * 0.9 = 0.45, which makes 4000x3000 about
    // 1800x1350, and the next try about 1260x945.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A very thin picture could get a side of 0 here, which would scale to a null image; 1
        // pixel is the least.
        const QSize size(qMax(1, int(picture.width() * factor)), qMax(1, int(picture.height() * factor)));
        const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!scaled.save(&buffer, "PNG"))
            return QByteArray();
        if (base64Size(png.size()) <= maxBase64)
            return png;
        if (size == QSize(1, 1))
            break;
        factor *= 0.7;
    }
    return QByteArray();
}

void XunfeiOCR::requestOcr()
{
    QByteArray image;
    if (!prepare(hasCredentials(), &image,
                 "Failed to open image file:"))
        return;
    const int original = image.size();
    image = fitImage(image);
    if (image.isEmpty()) {
        qWarning().noquote() << "OCR image of" << original << "bytes cannot be brought under"
                             << kMaxBase64Image << "bytes of Base64";
        failLater(tr("图片太大：缩小后仍超过文字识别服务的 4 MB 上限"));
        return;
    }
    // fitImage returns the same bytes when they fit, and a scaled result is smaller than the
    // original, so a differing size means that scaling took place.
    if (image.size() != original)
        qInfo().noquote() << "OCR image scaled down from" << original << "to" << image.size() << "bytes";
    const QString h = host();
    QNetworkRequest request(requestUrl(h, IflytekAuth::rfc1123Date(), apiKey, apiSecret));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json,version=1.0");
    request.setRawHeader("Method", "POST");
    post(request, requestBody(appId, image));
}
