#pragma once
#include "cloud/ocrclient.h"

#include <QUrl>

// Azure Computer Vision OCR, version 3.2 ("/vision/v3.2/ocr"): the image's
// bytes as they are stored, the subscription key in a header. Host of the
// Computer Vision resource from service.ini (azure/visionHost).
class MicrosoftOCR : public OcrClient
{
    Q_OBJECT
public:
    explicit MicrosoftOCR(QObject* parent = nullptr);

    // Sends one request for the image of setFilePath. Needs the key and the
    // path (app id and secret are not used); without them, or when the image
    // cannot be read, the request ends with ocrError and an empty ocrFinished.
    void requestOcr();
    bool hasCredentials() const override { return !apiKey.isEmpty(); }

    static QString host();
    static QUrl requestUrl();
};
