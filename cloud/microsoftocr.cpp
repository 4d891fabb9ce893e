/*
 * Sends one image to Azure's OCR as a single HTTPS POST: prepare, inherited from OcrClient, checks
 * the credentials and supplies the image bytes, and the request built around them goes to the
 * inherited post.
 */
#include "cloud/microsoftocr.h"

#include "base/servicesettings.h"

#include <QNetworkRequest>

MicrosoftOCR::MicrosoftOCR(QObject* parent) : OcrClient(parent) {}

QString MicrosoftOCR::host()
{
    return ServiceSettings::value(QStringLiteral("azure/visionHost"),
                                  QStringLiteral("southeastasia.api.cognitive.microsoft.com"));
}

QUrl MicrosoftOCR::requestUrl()
{
    return QUrl(QStringLiteral("https://") + host() + QStringLiteral("/vision/v3.2/ocr"));
}

void MicrosoftOCR::requestOcr()
{
    QByteArray image;
    // Nothing is built or sent when this step fails.
    if (!prepare(hasCredentials(), &image, "Failed to open image file: "))
        return;
    QNetworkRequest request(requestUrl());
    request.setRawHeader("Content-Type", "application/octet-stream");
    request.setRawHeader("Ocp-Apim-Subscription-Key", apiKey.toLatin1());
    request.setRawHeader("Method", "POST");
    post(request, image);
}
