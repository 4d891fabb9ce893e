#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Pieces the fake cloud services share: the server with its record of
// requests and refusals, a table of canned answers, a failure mode chosen by
// the test, JSON replies, and the checks of iFlytek's HMAC gateway, written
// from the provider's documented rules (independently of the program's own
// signing code).
namespace CloudFake {

FakeHttpResponse json(int status, const QJsonDocument& doc);
FakeHttpResponse json(int status, const QByteArray& body);
// A 200 reply with an HTML page instead of JSON (a proxy's error page).
FakeHttpResponse htmlPage();
// A request accepted and never answered.
FakeHttpResponse stalled();
// The connection closed without an answer.
FakeHttpResponse closedWithoutAnswer();
// {"message": "..."}: how iFlytek's gateway refuses a request.
QByteArray messageBody(const char* message);
// PNG, JPEG or BMP signature.
bool looksLikeImage(const QByteArray& bytes);

// Decodes a query as a form (application/x-www-form-urlencoded): '+' is a
// blank, %XX a byte; values are UTF-8.
QMap<QString, QString> decodeFormQuery(const QByteArray& query);
// Parses `k1="v1", k2="v2"` into its pairs; empty when malformed.
QMap<QString, QString> parseAuthParams(const QString& text);
// True when the RFC 1123 date lies within maxSkewSecs of now.
bool dateIsFresh(const QString& date, int maxSkewSecs = 300);

struct IflytekCredentials
{
    QString appId = QStringLiteral("5f3a9c1e");
    QString apiKey = QStringLiteral("9d0c4b6a1e2f3a4b5c6d7e8f9a0b1c2d");
    QString apiSecret = QStringLiteral("Zm9vYmFyYmF6cXV4c2VjcmV0a2V5MTIz");
};

// One fake service on 127.0.0.1 over TLS. Subclasses answer in handle()
// (called on the server's thread with the service's mutex held) and call
// stop() first in their destructor.
class Service
{
public:
    virtual ~Service();

    QString host() const;   // "127.0.0.1:<port>"
    QList<FakeHttpRequest> requests() const;
    // Why requests were refused, in order ("key", "signature", ...).
    QStringList refusals() const;

protected:
    explicit Service(const QSslConfiguration& serverConf);
    virtual FakeHttpResponse handle(const FakeHttpRequest& request) = 0;
    void stop();

    FakeHttpResponse refuse(int status, const QString& reason, const QByteArray& body);
    // iFlytek's gateway: date, api_key, algorithm, signed header names and
    // the HMAC-SHA256 signature over `origin`. A refusal, or nothing.
    std::optional<FakeHttpResponse> checkIflytekAuth(const IflytekCredentials& creds, const QString& date,
                                                     const QMap<QString, QString>& auth, const QString& signedHeaders,
                                                     const QByteArray& origin);

    void setEntry(const QByteArray& key, const QString& value);
    QString entry(const QByteArray& key, const QString& fallback = QString()) const;
    void setFailureCode(int failure);
    int failureCode() const { return m_failure; }

private:
    mutable QMutex m_mutex;
    QHash<QByteArray, QString> m_entries;
    int m_failure = 0;
    QStringList m_refusals;
    std::unique_ptr<FakeHttpsServer> m_server;
};

} // namespace CloudFake
