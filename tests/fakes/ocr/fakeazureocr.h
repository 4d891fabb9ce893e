#pragma once
#include "tests/fakes/cloudfake.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// Azure Computer Vision OCR 3.2 ("POST /vision/v3.2/ocr") on 127.0.0.1:
// checks the subscription key (401), the content type (415) and that the
// body is an image (400 InvalidImageFormat), and answers with regions,
// lines and words of the text registered for the image's bytes (lines
// split at '\n', words at blanks; an unknown image has no regions). Error
// replies on demand.
class FakeAzureOcr
{
public:
    enum class Failure { None, HttpError, NotJson, Stall };

    explicit FakeAzureOcr(const QSslConfiguration& serverConf,
                          const QString& key = QStringLiteral("fedcba9876543210fedcba9876543210"));

    QString host() const;
    QString key() const { return m_key; }
    QMap<QString, QString> serviceIni() const;

    void addImage(const QByteArray& image, const QString& text);
    void setFailure(Failure failure);

    QList<FakeHttpRequest> requests() const { return m_server.requests(); }
    QStringList refusals() const { return m_refusals.reasons(); }

private:
    FakeHttpResponse handle(const FakeHttpRequest& request);

    const QString m_key;
    mutable QMutex m_mutex;
    Failure m_failure = Failure::None;
    QHash<QByteArray, QString> m_texts;
    CloudFake::RefusalLog m_refusals;
    FakeHttpsServer m_server;
};
