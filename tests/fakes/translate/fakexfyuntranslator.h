#pragma once
#include "tests/fakes/cloudfake.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// iFlytek machine translation ("POST /v2/ots") on 127.0.0.1. Like the
// service's gateway it checks the Date (at most 300 s off), the body's
// SHA-256 Digest and the HMAC-SHA256 signature of the Authorization header,
// and refuses a request that fails with 401/403 and {"message": ...}; then
// it checks the app id and answers from a small dictionary (an unknown text
// comes back unchanged). Error replies on demand.
class FakeXfyunTranslator
{
public:
    enum class Failure {
        None,
        HttpError,          // 500 with a body
        NotJson,            // 200 with an HTML page
        ServiceError,       // {"code": 10163, "message": ...}, no "data"
        ServiceErrorWithData, // non-zero code although "data" is present
        NoTransResult,      // code 0, "data" without "trans_result"
        Stall,              // never answers
    };

    explicit FakeXfyunTranslator(const QSslConfiguration& serverConf,
                                 const QString& appId = QStringLiteral("5f3a9c1e"),
                                 const QString& apiKey = QStringLiteral("9d0c4b6a1e2f3a4b5c6d7e8f9a0b1c2d"),
                                 const QString& apiSecret = QStringLiteral("Zm9vYmFyYmF6cXV4c2VjcmV0a2V5MTIz"));

    QString host() const;   // "127.0.0.1:<port>"
    QString appId() const { return m_appId; }
    QString apiKey() const { return m_apiKey; }
    QString apiSecret() const { return m_apiSecret; }
    QMap<QString, QString> serviceIni() const;

    void addTranslation(const QString& text, const QString& to, const QString& translation);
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
    QHash<QString, QString> m_dictionary;   // "to\ntext" -> translation
    CloudFake::RefusalLog m_refusals;
    FakeHttpsServer m_server;
};
