#pragma once
#include "tests/fakes/cloudfake.h"

#include <QMap>
#include <QString>

// iFlytek document recognition ("POST /v1/private/hh_ocr_recognize_doc")
// on 127.0.0.1. Like the service it reads authorization, host and date from
// the form-decoded query, checks the date (at most 300 s off) and the
// HMAC-SHA256 signature over "host date request-line", refuses a failed
// check with 401/403 and {"message": ...}, then checks the app id and the
// image. It answers with the text registered for the image's bytes (an
// unknown image yields an empty text). Error replies on demand.
class FakeXfyunOcr : public CloudFake::Service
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
        CloseEarly,      // the connection is closed without an answer
        DropMidReply,    // the answer is cut off halfway through its body
    };

    explicit FakeXfyunOcr(const QSslConfiguration& serverConf, const CloudFake::IflytekCredentials& creds = {});
    ~FakeXfyunOcr() override { stop(); }

    const CloudFake::IflytekCredentials& credentials() const { return m_creds; }
    QMap<QString, QString> serviceIni() const;

    void addImage(const QByteArray& image, const QString& text) { setEntry(image, text); }
    void setFailure(Failure failure) { setFailureCode(int(failure)); }

protected:
    FakeHttpResponse handle(const FakeHttpRequest& request) override;

private:
    const CloudFake::IflytekCredentials m_creds;
};
