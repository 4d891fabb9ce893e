#pragma once
#include "tests/fakes/cloudfake.h"

#include <QMap>
#include <QString>

// Azure Computer Vision OCR 3.2 ("POST /vision/v3.2/ocr") on 127.0.0.1:
// checks the subscription key (401), the content type (415) and that the
// body is an image (400 InvalidImageFormat), and answers with regions,
// lines and words of the text registered for the image's bytes (lines
// split at '\n', words at blanks; an unknown image has no regions). Error
// replies on demand.
class FakeAzureOcr : public CloudFake::Service
{
public:
    enum class Failure { None, HttpError, NotJson, Stall };

    explicit FakeAzureOcr(const QSslConfiguration& serverConf,
                          const QString& key = QStringLiteral("fedcba9876543210fedcba9876543210"));
    ~FakeAzureOcr() override { stop(); }

    QString key() const { return m_key; }
    QMap<QString, QString> serviceIni() const;

    void addImage(const QByteArray& image, const QString& text) { setEntry(image, text); }
    void setFailure(Failure failure) { setFailureCode(int(failure)); }

protected:
    FakeHttpResponse handle(const FakeHttpRequest& request) override;

private:
    const QString m_key;
};
