/*
 * Answers GET on one path with a JSON object whose "data" field holds the scrambled document, or
 * with the fault chosen by the mode. The setters change m_reply and answer() reads it under the
 * same mutex, because the server calls answer() on its own thread; each reply is thus built from
 * one consistent setting.
 */
#include "tests/fakes/maker/fakecredentialservice.h"

#include <QJsonDocument>
#include <QJsonObject>

FakeCredentialService::FakeCredentialService(const QSslConfiguration& serverConf, quint16 port)
    : m_server(serverConf, [this](const FakeHttpRequest& r) { return answer(r); }, port)
{
}

void FakeCredentialService::setReply(const Reply& reply)
{
    QMutexLocker l(&m_mutex);
    m_reply = reply;
}

void FakeCredentialService::setDocument(const QByteArray& document)
{
    QMutexLocker l(&m_mutex);
    m_reply.mode = Mode::Valid;
    m_reply.document = document;
}

// The sum is taken after the exclusive-or and wraps at 256. With key 1, "{}" (7b 7d) becomes 7a
// 7c, the sum is f6 and the result is "7a7cf6". An empty document still gives its check byte,
// "00".
QByteArray FakeCredentialService::scramble(const QByteArray& document, quint8 key)
{
    QByteArray payload;
    quint8 sum = 0;
    for (const char c : document) {
        const quint8 b = quint8(c) ^ key;
        payload.append(char(b));
        sum = quint8(sum + b);
    }
    payload.append(char(sum));
    return payload.toHex();
}

FakeHttpResponse FakeCredentialService::answer(const FakeHttpRequest& request)
{
    FakeHttpResponse r;
    // The whole target is compared, so a query string after the path gives 404.
    if (request.method != "GET" || request.target != kPath) {
        r.status = 404;
        r.contentType = "text/plain";
        r.body = "not found";
        return r;
    }
    QMutexLocker l(&m_mutex);
    QJsonObject reply{{QStringLiteral("errCode"), 0}};
    switch (m_reply.mode) {
    case Mode::Valid:
    case Mode::DropMidReply:
        r.dropMidBody = m_reply.mode == Mode::DropMidReply;
        reply.insert(QStringLiteral("data"), QString::fromLatin1(scramble(m_reply.document, m_reply.key)));
        break;
    case Mode::ErrorCode:
        // Inserting replaces the 0 put in above.
        reply.insert(QStringLiteral("errCode"), m_reply.errorCode);
        reply.insert(QStringLiteral("msg"), QStringLiteral("error"));
        break;
    case Mode::BadCheckByte: {
        QByteArray payload = QByteArray::fromHex(scramble(m_reply.document, m_reply.key));
        // The check byte is present even for an empty document, so the last index is valid. A
        // check byte of ff wraps to 00, which still differs.
        payload[payload.size() - 1] = char(quint8(payload.back()) + 1);
        reply.insert(QStringLiteral("data"), QString::fromLatin1(payload.toHex()));
        break;
    }
    case Mode::EmptyData:
        reply.insert(QStringLiteral("data"), QString());
        break;
    case Mode::RawData:
        reply.insert(QStringLiteral("data"), QString::fromLatin1(m_reply.rawData));
        break;
    case Mode::NotJson:
        r.contentType = "text/html";
        r.body = "<html>maintenance</html>";
        return r;
    case Mode::Stall:
        r.stall = true;
        return r;
    case Mode::CloseEarly:
        r.closeEarly = true;
        return r;
    }
    r.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    return r;
}
