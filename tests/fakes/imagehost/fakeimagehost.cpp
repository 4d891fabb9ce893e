/*
 * Builds a canned reply for each upload request from the mode and value last set. setMode packs
 * both by value into a lambda and installs it as the server's handler, so a handler shares no
 * state with the host object and a later change replaces it whole. Faulty modes only raise a flag
 * on the response.
 */
#include "tests/fakes/imagehost/fakeimagehost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

FakeHttpResponse json(int status, const QJsonObject& object)
{
    FakeHttpResponse response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

FakeHttpResponse answer(FakeImageHost::Mode mode, const QString& value, const FakeHttpRequest& request)
{
    // Only the path is compared, so "/upload?x=1" passes. The check comes before the mode, so a
    // wrong method or path gets 404 even under Stall.
    if (request.method != "POST" || QUrl(QString::fromLatin1(request.target)).path() != QLatin1String("/upload"))
        return FakeHttpResponse{404, "text/plain", {}, "404 Not Found", false};
    switch (mode) {
    case FakeImageHost::Mode::Succeed: {
        QJsonObject item{{"fileName", "image.png"}, {"imgUrl", value}};
        return json(200, {{"success", true}, {"result", QJsonArray{value}}, {"items", QJsonArray{item}}});
    }
    case FakeImageHost::Mode::Fail:
        return json(500, {{"success", false}, {"result", QJsonArray()}, {"items", QJsonArray()}, {"message", value}});
    case FakeImageHost::Mode::Stall: {
        FakeHttpResponse response;
        response.stall = true;
        return response;
    }
    case FakeImageHost::Mode::Garbage:
        return FakeHttpResponse{200, "text/html", {}, value.toUtf8(), false};
    case FakeImageHost::Mode::CloseEarly: {
        FakeHttpResponse response;
        response.closeEarly = true;
        return response;
    }
    case FakeImageHost::Mode::DropMidReply: {
        // The request has already passed the check above, so this call yields the full success
        // reply and only the flag differs.
        FakeHttpResponse response = answer(FakeImageHost::Mode::Succeed, value, request);
        response.dropMidBody = true;
        return response;
    }
    }
    return FakeHttpResponse{};
}

} // namespace

FakeImageHost::FakeImageHost(quint16 port)
    : m_server(QSslConfiguration(), {}, port)
{
    // The server was constructed with an empty handler; this installs the first one.
    setMode(Mode::Succeed, QStringLiteral("https://images.example/1.png"));
}

void FakeImageHost::setMode(Mode mode, const QString& value)
{
    m_server.setHandler([mode, value](const FakeHttpRequest& request) { return answer(mode, value, request); });
}
