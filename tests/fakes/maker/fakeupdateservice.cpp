#include "tests/fakes/maker/fakeupdateservice.h"

FakeUpdateService::FakeUpdateService(const QSslConfiguration& serverConf)
    : m_server(serverConf, [this](const FakeHttpRequest& r) { return answer(r); })
{
}

int FakeUpdateService::installerRequests() const
{
    int n = 0;
    for (const FakeHttpRequest& r : m_server.requests())
        n += r.target == kInstallerPath;
    return n;
}

void FakeUpdateService::setReply(const QByteArray& body)
{
    QMutexLocker l(&m_mutex);
    m_reply = body;
}

QByteArray FakeUpdateService::releaseReply(const QByteArray& versionsJson, const QString& url)
{
    return R"({"code":200,"data":{"p_id":7,"last_record":{"versions":)" + versionsJson + R"(,"apk_url":")"
        + url.toUtf8() + R"("}}})";
}

void FakeUpdateService::setInstaller(const QByteArray& bytes, int status)
{
    QMutexLocker l(&m_mutex);
    m_installer = bytes;
    m_installerStatus = status;
}

FakeHttpResponse FakeUpdateService::answer(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    FakeHttpResponse r;
    if (request.method == "GET" && request.url().path() == QLatin1String(kQueryPath)) {
        r.body = m_reply;
        return r;
    }
    if (request.method == "GET" && request.target == kInstallerPath) {
        r.status = m_installerStatus;
        r.contentType = "application/octet-stream";
        r.body = m_installer;
        return r;
    }
    r.status = 404;
    r.contentType = "text/plain";
    r.body = "not found";
    return r;
}
