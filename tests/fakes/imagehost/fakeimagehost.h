#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QString>

// The PicGo desktop server's upload endpoint on 127.0.0.1, plain HTTP:
// POST /upload with an empty body uploads the clipboard's image. Answers
// as PicGo does: 200 {"success":true,"result":[url],"items":[...]}, or a
// failure {"success":false,"result":[],"items":[],"message":...} with 500.
// Faults: Stall takes the request and never answers, Garbage answers the
// value as an HTML page, CloseEarly closes the connection without an
// answer, DropMidReply sends the head and half of a success's body.
class FakeImageHost
{
public:
    enum class Mode { Succeed, Fail, Stall, Garbage, CloseEarly, DropMidReply };

    explicit FakeImageHost(quint16 port = 0);

    quint16 port() const { return m_server.port(); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    void setMode(Mode mode, const QString& value = QString());
    QList<FakeHttpRequest> requests() const { return m_server.requests(); }

private:
    FakeHttpsServer m_server;
};
