/*
 * Serves a configurable reply to the update query and configurable bytes as the installer, each
 * with its own fault. The setters and answer() share one mutex, since the server calls answer() on
 * its own thread, so body, status and fault are read together for a request.
 */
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

// versionsJson goes in as it is, so a string must bring its own quotes. The url is quoted here but
// not escaped, so it must hold no quote or backslash.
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

void FakeUpdateService::setFaults(Fault query, Fault installer)
{
    QMutexLocker l(&m_mutex);
    m_queryFault = query;
    m_installerFault = installer;
}

namespace {
// Sets all three flags from the one fault, so at most one is on and None clears them; status and
// body stay as built.
FakeHttpResponse withFault(FakeHttpResponse r, FakeUpdateService::Fault fault)
{
    r.stall = fault == FakeUpdateService::Fault::Stall;
    r.closeEarly = fault == FakeUpdateService::Fault::CloseEarly;
    r.dropMidBody = fault == FakeUpdateService::Fault::DropMidBody;
    return r;
}
} // namespace

FakeHttpResponse FakeUpdateService::answer(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    FakeHttpResponse r;
    // The query carries its key as a parameter, so only the path is compared here, while the
    // installer's target must match in full.
    if (request.method == "GET" && request.url().path() == QLatin1String(kQueryPath)) {
        r.body = m_reply;
        return withFault(r, m_queryFault);
    }
    if (request.method == "GET" && request.target == kInstallerPath) {
        r.status = m_installerStatus;
        r.contentType = "application/octet-stream";
        r.body = m_installer;
        return withFault(r, m_installerFault);
    }
    r.status = 404;
    r.contentType = "text/plain";
    r.body = "not found";
    return r;
}
