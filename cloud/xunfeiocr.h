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

    // Sends one request for the image of setFilePath. Needs app id, API key,
    // API secret and the path; without them, or when the image cannot be
    // read, the request ends with ocrError and an empty ocrFinished.
    void requestOcr();

    static QString host();
    // "host: H\ndate: D\nPOST /v1/private/hh_ocr_recognize_doc HTTP/1.1", no
    // line end after the request line.
    static QString signatureOrigin(const QString& host, const QString& date);
    // The signed URL; the query values are percent-encoded.
    static QUrl requestUrl(const QString& host, const QString& date, const QString& apiKey,
                           const QString& apiSecret);
    static QByteArray requestBody(const QString& appId, const QByteArray& image);
};
