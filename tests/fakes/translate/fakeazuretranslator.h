#pragma once
#include "tests/fakes/cloudfake.h"

#include <QMap>
#include <QString>

// Azure Translator 3.0 on 127.0.0.1: POST /translate?api-version=3.0&to=X
// with the subscription key and region headers and a JSON array of
// {"Text": ...}. It refuses requests as the service does (401 for a wrong
// key or region, 400 for a bad version, target or body, or more than 50,000
// characters of text) and answers from a
// small dictionary; a text it does not know comes back unchanged.
class FakeAzureTranslator : public CloudFake::Service
{
public:
    enum class Failure { None, HttpError, NotJson, ErrorObject, Stall };

    explicit FakeAzureTranslator(const QSslConfiguration& serverConf,
                                 const QString& key = QStringLiteral("0123456789abcdef0123456789abcdef"),
                                 const QString& region = QStringLiteral("southeastasia"));
    ~FakeAzureTranslator() override { stop(); }

    QString key() const { return m_key; }
    QString region() const { return m_region; }
    // service.ini values that point the client here.
    QMap<QString, QString> serviceIni() const;

    void addTranslation(const QString& text, const QString& to, const QString& translation);
    void setFailure(Failure failure) { setFailureCode(int(failure)); }

protected:
    FakeHttpResponse handle(const FakeHttpRequest& request) override;

private:
    const QString m_key;
    const QString m_region;
};
