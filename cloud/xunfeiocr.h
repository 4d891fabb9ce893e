#pragma once
#include "cloud/ocrclient.h"

#include <QUrl>

// iFlytek document recognition ("/v1/private/hh_ocr_recognize_doc"), signed
// with HMAC-SHA256 in the URL's query. Host from service.ini
// (iflytek/ocrHost).
class XunfeiOCR : public OcrClient
{
    Q_OBJECT
public:
    explicit XunfeiOCR(QObject* parent = nullptr);

    // The service takes at most 4 MiB of Base64 image.
    static constexpr int kMaxBase64Image = 4 * 1024 * 1024;

    // Sends one request for the image of setFilePath. Needs app id, API key,
    // API secret and the path; without them, or when the image cannot be
    // read or made small enough, the request ends with ocrError and an empty
    // ocrFinished. An image too large is scaled down first (fitImage).
    void requestOcr();
    bool hasCredentials() const override { return !appId.isEmpty() && !apiKey.isEmpty() && !apiSecret.isEmpty(); }

    // The image as it is when its Base64 fits in maxBase64 bytes; otherwise
    // scaled down (aspect kept) and saved as PNG until it fits. Empty when
    // the bytes are no image or it cannot be brought under the limit.
    static QByteArray fitImage(const QByteArray& image, int maxBase64 = kMaxBase64Image);

    static QString host();
    // "host: H\ndate: D\nPOST /v1/private/hh_ocr_recognize_doc HTTP/1.1", no
    // line end after the request line.
    static QString signatureOrigin(const QString& host, const QString& date);
    // The signed URL; the query values are percent-encoded.
    static QUrl requestUrl(const QString& host, const QString& date, const QString& apiKey,
                           const QString& apiSecret);
    static QByteArray requestBody(const QString& appId, const QByteArray& image);
};
