#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrlQuery>

// The maker's log upload on loopback HTTPS: the token endpoint (form POST
// "/api/package/uploadToken" answering {"code","msg","data":{"token","key",
// "domain"}}) and the object storage (multipart POST "/upload" with the
// parts token, file and key, answering {"hash","key"}).
class FakeLogUpload
{
public:
    enum class TokenMode { Valid, NotJson, NoToken };
    enum class UploadMode { Valid, NotJson, NoHash };
    static constexpr const char* kTokenPath = "/api/package/uploadToken";
    static constexpr const char* kUploadPath = "/upload";

    explicit FakeLogUpload(const QSslConfiguration& serverConf);

    QString origin() const { return m_server.origin(); }
    QString uploadUrl() const { return m_server.origin() + QLatin1String(kUploadPath); }

    void setTokenMode(TokenMode mode);
    void setUploadMode(UploadMode mode);
    // The token request for this file name fails (not JSON).
    void failTokenFor(const QString& fileName);

    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray data;
    };
    struct Upload
    {
        QUrlQuery form;    // the token request's fields
        QList<Part> parts; // the upload's parts in order; empty when none followed
    };
    // Token requests with the upload that followed each, in order.
    QList<Upload> uploads() const;
    QList<FakeHttpRequest> requests() const { return m_server.requests(); }

    static QList<Part> multipartParts(const FakeHttpRequest& request);

private:
    FakeHttpResponse answer(const FakeHttpRequest& request);

    mutable QMutex m_mutex;
    TokenMode m_tokenMode = TokenMode::Valid;
    UploadMode m_uploadMode = UploadMode::Valid;
    QString m_failFile;
    int m_tokens = 0;
    FakeHttpsServer m_server; // last: its thread calls answer() until it is gone
};
