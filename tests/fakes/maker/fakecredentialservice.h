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
        ErrorCode,    // Reply::errorCode, no data
        BadCheckByte, // a valid payload whose check byte is one off
        EmptyData,    // errCode 0 and "data": ""
        RawData,      // errCode 0 and "data" exactly Reply::rawData
        NotJson,      // a body that is not JSON
        Stall,        // accepts the request and never answers
        CloseEarly,   // closes the connection without answering
        DropMidReply, // a valid reply cut off halfway through its body
    };

    static constexpr const char* kPath = "/api/system/v3/getKey";

    // port 0: any free port (a service that comes up late takes the port
    // the program was told of).
    explicit FakeCredentialService(const QSslConfiguration& serverConf, quint16 port = 0);

    QString origin() const { return m_server.origin(); }
    bool isListening() const { return m_server.port() != 0; }
    int requestCount() const { return m_server.requests().size(); }
    QList<FakeHttpRequest> requests() const { return m_server.requests(); }

    // What the next replies are made of.
    struct Reply
    {
        Mode mode = Mode::Valid;
        quint8 key = 0;
        QByteArray document = "{}"; // Valid and BadCheckByte
        int errorCode = 0;          // ErrorCode
        QByteArray rawData;         // RawData
    };
    void setReply(const Reply& reply);
    // Valid mode with another document, everything else kept.
    void setDocument(const QByteArray& document);

    // The hexadecimal payload of a document, as the service sends it.
    static QByteArray scramble(const QByteArray& document, quint8 key);

private:
    FakeHttpResponse answer(const FakeHttpRequest& request);

    mutable QMutex m_mutex;
    Reply m_reply;
    FakeHttpsServer m_server; // last: its thread calls answer() until it is gone
};
