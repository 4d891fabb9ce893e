#pragma once
#include "tests/fakes/cloudfake.h"

#include <QMap>
#include <QString>

// iFlytek machine translation ("POST /v2/ots") on 127.0.0.1. Like the
// service's gateway it checks the Date (at most 300 s off), the body's
// SHA-256 Digest and the HMAC-SHA256 signature of the Authorization header,
// and refuses a request that fails with 401/403 and {"message": ...}; then
// it checks the app id and answers from a small dictionary (an unknown text
// comes back unchanged). Error replies on demand.
class FakeXfyunTranslator : public CloudFake::Service
{
public:
    enum class Failure {
        None,
        HttpError,             // 500 with a body
        NotJson,               // 200 with an HTML page
        ServiceError,          // {"code": 10163, "message": ...}, no "data"
        ServiceErrorWithData,  // non-zero code although "data" is present
        NoTransResult,         // code 0, "data" without "trans_result"
        Stall,                 // never answers
        CloseEarly,            // the connection is closed without an answer
        DropMidReply,          // the answer is cut off halfway through its body
    };

    explicit FakeXfyunTranslator(const QSslConfiguration& serverConf,
                                 const CloudFake::IflytekCredentials& creds = {});
    ~FakeXfyunTranslator() override { stop(); }

    const CloudFake::IflytekCredentials& credentials() const { return m_creds; }
    QMap<QString, QString> serviceIni() const;

    void addTranslation(const QString& text, const QString& to, const QString& translation);
    void setFailure(Failure failure) { setFailureCode(int(failure)); }

protected:
    FakeHttpResponse handle(const FakeHttpRequest& request) override;

private:
    const CloudFake::IflytekCredentials m_creds;
};
