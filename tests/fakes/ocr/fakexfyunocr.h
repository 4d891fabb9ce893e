#pragma once
#include "tests/fakes/cloudfake.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// iFlytek document recognition ("POST /v1/private/hh_ocr_recognize_doc")
// on 127.0.0.1. Like the service it reads authorization, host and date from
// the form-decoded query, checks the date (at most 300 s off) and the
// HMAC-SHA256 signature over "host date request-line", refuses a failed
// check with 401/403 and {"message": ...}, then checks the app id and the
// image. It answers with the text registered for the image's bytes (an
// unknown image yields an empty text). Error replies on demand.
class FakeXfyunOcr
{
public:
    enum class Failure {
        None,
        HttpError,       // 500
        NotJson,         // 200 with an HTML page
        HeaderError,     // header code 10110
        CapitalSuccess,  // code 0 with the message "Success"
        NoPayload,       // success header, no payload
        BadPayload,      // payload text is Base64 of something not JSON
        Stall,
    };

    explicit FakeXfyunOcr(const QSslConfiguration& serverConf,
                          const QString& appId = QStringLiteral("5f3a9c1e"),
                          const QString& apiKey = QStringLiteral("9d0c4b6a1e2f3a4b5c6d7e8f9a0b1c2d"),
                          const QString& apiSecret = QStringLiteral("Zm9vYmFyYmF6cXV4c2VjcmV0a2V5MTIz"));

    QString host() const;
    QString appId() const { return m_appId; }
    QString apiKey() const { return m_apiKey; }
    QString apiSecret() const { return m_apiSecret; }
    QMap<QString, QString> serviceIni() const;

    void addImage(const QByteArray& image, const QString& text);
    void setFailure(Failure failure);

    QList<FakeHttpRequest> requests() const { return m_server.requests(); }
    QStringList refusals() const { return m_refusals.reasons(); }

private:
    FakeHttpResponse handle(const FakeHttpRequest& request);

    const QString m_appId;
    const QString m_apiKey;
    const QString m_apiSecret;
    mutable QMutex m_mutex;
    Failure m_failure = Failure::None;
    QHash<QByteArray, QString> m_texts;
    CloudFake::RefusalLog m_refusals;
    FakeHttpsServer m_server;
};
