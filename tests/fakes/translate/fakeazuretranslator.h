#pragma once
#include "tests/fakes/cloudfake.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// Azure Translator 3.0 on 127.0.0.1: POST /translate?api-version=3.0&to=X
// with the subscription key and region headers and a JSON array of
// {"Text": ...}. It refuses requests as the service does (401 for a wrong
// key or region, 400 for a bad version, target or body) and answers from a
// small dictionary; a text it does not know comes back unchanged.
class FakeAzureTranslator
{
public:
    enum class Failure { None, HttpError, NotJson, ErrorObject, Stall };

    explicit FakeAzureTranslator(const QSslConfiguration& serverConf,
                                 const QString& key = QStringLiteral("0123456789abcdef0123456789abcdef"),
                                 const QString& region = QStringLiteral("southeastasia"));

    QString host() const;   // "127.0.0.1:<port>"
    QString key() const;
    QString region() const;
    // service.ini values that point the client here.
    QMap<QString, QString> serviceIni() const;

    void addTranslation(const QString& text, const QString& to, const QString& translation);
    void setFailure(Failure failure);

    QList<FakeHttpRequest> requests() const { return m_server.requests(); }
    QStringList refusals() const { return m_refusals.reasons(); }

private:
    FakeHttpResponse handle(const FakeHttpRequest& request);

    mutable QMutex m_mutex;
    QString m_key;
    QString m_region;
    Failure m_failure = Failure::None;
    QHash<QString, QString> m_dictionary;   // "to\ntext" -> translation
    CloudFake::RefusalLog m_refusals;
    FakeHttpsServer m_server;   // last: stops before the state above goes
};
