#pragma once
#include "tests/fakes/fakehttpsserver.h"

#include <QByteArray>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

// The maker's credential endpoint, GET "/api/system/v3/getKey", on loopback
// HTTPS. It answers {"errCode": 0, "data": <hex payload>} where the payload
// is the document, each byte combined with the key by exclusive-or, followed
// by a check byte (the sum of the scrambled bytes modulo 256). Other modes
// give the faulty replies a client must survive.
class FakeCredentialService
{
public:
    enum class Mode {
        Valid,        // the document, scrambled with the key
        ErrorCode,    // errCode set by setErrorCode, no data
        BadCheckByte, // a valid payload whose check byte is one off
        EmptyData,    // errCode 0 and "data": ""
        RawData,      // errCode 0 and "data" exactly as set by setRawData
        NotJson,      // a body that is not JSON
        Stall,        // accepts the request and never answers
    };

    static constexpr const char* kPath = "/api/system/v3/getKey";

    explicit FakeCredentialService(const QSslConfiguration& serverConf);

    QString origin() const { return m_server.origin(); }
    int requestCount() const { return m_server.requests().size(); }
    QList<FakeHttpRequest> requests() const { return m_server.requests(); }

    void setMode(Mode mode);
    void setKey(quint8 key);
    void setDocument(const QByteArray& document);
    void setErrorCode(int code);
    void setRawData(const QByteArray& data);

    // The hexadecimal payload of a document, as the service sends it.
    static QByteArray scramble(const QByteArray& document, quint8 key);

private:
    FakeHttpResponse answer(const FakeHttpRequest& request);

    mutable QMutex m_mutex;
    Mode m_mode = Mode::Valid;
    quint8 m_key = 0;
    QByteArray m_document = "{}";
    int m_errorCode = 0;
    QByteArray m_rawData;
    FakeHttpsServer m_server; // last: its thread calls answer() until it is gone
};
