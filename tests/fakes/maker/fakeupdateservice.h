#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QByteArray>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// The maker's update service on loopback HTTPS: GET
// "/api/app/v1/packageUpdate?p_key=<key>" answers the set reply, and GET
// kInstallerPath serves the set installer bytes.
class FakeUpdateService
{
public:
    // How an answer goes wrong: taken and never answered, the connection
    // closed without an answer, or the head and half the body sent before
    // the connection drops.
    enum class Fault { None, Stall, CloseEarly, DropMidBody };

    static constexpr const char* kQueryPath = "/api/app/v1/packageUpdate";
    static constexpr const char* kInstallerPath = "/files/Update.exe";

    explicit FakeUpdateService(const QSslConfiguration& serverConf);

    QString origin() const { return m_server.origin(); }
    QString installerUrl() const { return m_server.origin() + QLatin1String(kInstallerPath); }
    QList<FakeHttpRequest> requests() const { return m_server.requests(); }
    int installerRequests() const;

    // The query's reply body.
    void setReply(const QByteArray& body);
    // {"code":200,"data":{"p_id":7,"last_record":{"versions":<versions>,"apk_url":<url>}}}
    static QByteArray releaseReply(const QByteArray& versionsJson, const QString& url);
    void setInstaller(const QByteArray& bytes, int status = 200);
    // The faults of the query's and of the installer's answers.
    void setFaults(Fault query, Fault installer);

private:
    FakeHttpResponse answer(const FakeHttpRequest& request);

    mutable QMutex m_mutex;
    QByteArray m_reply;
    QByteArray m_installer;
    int m_installerStatus = 200;
    Fault m_queryFault = Fault::None;
    Fault m_installerFault = Fault::None;
    FakeHttpsServer m_server; // last: its thread calls answer() until it is gone
};
