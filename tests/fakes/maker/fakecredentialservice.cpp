#include "tests/fakes/maker/fakecredentialservice.h"

#include <QJsonDocument>
#include <QJsonObject>

FakeCredentialService::FakeCredentialService(const QSslConfiguration& serverConf)
    : m_server(serverConf, [this](const FakeHttpRequest& r) { return answer(r); })
{
}

void FakeCredentialService::setMode(Mode mode)
{
    QMutexLocker l(&m_mutex);
    m_mode = mode;
}

void FakeCredentialService::setKey(quint8 key)
{
    QMutexLocker l(&m_mutex);
    m_key = key;
}

void FakeCredentialService::setDocument(const QByteArray& document)
{
    QMutexLocker l(&m_mutex);
    m_document = document;
}

void FakeCredentialService::setErrorCode(int code)
{
    QMutexLocker l(&m_mutex);
    m_errorCode = code;
}

void FakeCredentialService::setRawData(const QByteArray& data)
{
    QMutexLocker l(&m_mutex);
    m_rawData = data;
}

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
    if (request.method != "GET" || request.target != kPath) {
        r.status = 404;
        r.contentType = "text/plain";
        r.body = "not found";
        return r;
    }
    QMutexLocker l(&m_mutex);
    QJsonObject reply{{QStringLiteral("errCode"), 0}};
    switch (m_mode) {
    case Mode::Valid:
        reply.insert(QStringLiteral("data"), QString::fromLatin1(scramble(m_document, m_key)));
        break;
    case Mode::ErrorCode:
        reply.insert(QStringLiteral("errCode"), m_errorCode);
        reply.insert(QStringLiteral("msg"), QStringLiteral("error"));
        break;
    case Mode::BadCheckByte: {
        QByteArray payload = QByteArray::fromHex(scramble(m_document, m_key));
        payload[payload.size() - 1] = char(quint8(payload.back()) + 1);
        reply.insert(QStringLiteral("data"), QString::fromLatin1(payload.toHex()));
        break;
    }
    case Mode::EmptyData:
        reply.insert(QStringLiteral("data"), QString());
        break;
    case Mode::RawData:
        reply.insert(QStringLiteral("data"), QString::fromLatin1(m_rawData));
        break;
    case Mode::NotJson:
        r.contentType = "text/html";
        r.body = "<html>maintenance</html>";
        return r;
    case Mode::Stall:
        r.stall = true;
        return r;
    }
    r.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    return r;
}
