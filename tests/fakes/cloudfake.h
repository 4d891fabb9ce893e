#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// Pieces the fake cloud services share: JSON replies, the record of refused
// requests, and the checks of iFlytek's HMAC gateway, written from the
// provider's documented rules (independently of the program's own signing).
namespace CloudFake {

FakeHttpResponse json(int status, const QJsonDocument& doc);
FakeHttpResponse json(int status, const QByteArray& body);

// The refusals of one fake service, readable by the test.
class RefusalLog
{
public:
    FakeHttpResponse refuse(int status, const QString& reason, const QByteArray& body);
    QStringList reasons() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_reasons;
};

// Decodes a query as a form (application/x-www-form-urlencoded): '+' is a
// blank, %XX a byte; values are UTF-8.
QMap<QString, QString> decodeFormQuery(const QByteArray& query);

// Parses `k1="v1", k2="v2"` into its pairs.
QMap<QString, QString> parseAuthParams(const QString& text);

// True when the RFC 1123 date lies within maxSkewSecs of now.
bool dateIsFresh(const QString& date, int maxSkewSecs = 300);

// Base64(HMAC-SHA256(secret, text)).
QByteArray hmacBase64(const QByteArray& secret, const QByteArray& text);

} // namespace CloudFake
