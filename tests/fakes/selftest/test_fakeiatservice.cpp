/*
 * Opens one WebSocket per data row against a FakeIatService and checks the outcome on both sides.
 * Rows with a status must end in one recorded refusal and no session; the row without one walks
 * through a scripted session: a reply on connect, one audio frame from the client, a close by the
 * service. IflytekIat signs the address, builds the frame and parses the reply, so client code and
 * fake are checked against each other.
 */
#include "cloud/iflytekiat.h"
#include "tests/fakes/iflytek/fakeiatservice.h"
#include "tests/fakes/testca.h"

#include <QSslSocket>
#include <QWebSocket>
#include <QtTest>

// The fake dictation service on its own: what it refuses at the handshake
// and how a script answers an accepted session.
class TestFakeIatService : public QObject
{
    Q_OBJECT
    TestCa m_ca;

    // Replaces the CA list with the test CA alone, so a connection succeeds only if the fake's
    // certificate comes from it.
    QSslConfiguration clientConf() const
    {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(QSslCertificate::fromPath(m_ca.caPath()));
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        return conf;
    }

private slots:
    // If this fails, QtTest runs none of the rows, which all need the certificate.
    void initTestCase() { QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error())); }

    void handshake_data()
    {
        QTest::addColumn<QString>("pathAndQuery"); // empty: a correctly signed URL
        // 0 stands for an accepted handshake; any other value is the HTTP status of the refusal.
        QTest::addColumn<int>("status");
        QTest::newRow("signed") << QString() << 0;
        QTest::newRow("no query") << "/v2/iat" << 401;
        QTest::newRow("wrong path") << "/v1/iat?host=x&date=y&authorization=z" << 404;
        QTest::newRow("undecodable authorization") << "/v2/iat?host=x&date=Tue,%2005%20Mar%202024%2008:09:10%20GMT"
                                                      "&authorization=%00" << 401;
    }

    void handshake()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(int, status);
        FakeIatService fake(m_ca.serverConfiguration());
        fake.setCredentials("key", "secret");
        // The reply leaves before the client has sent anything; the close waits for the first
        // frame, which is why the test sends one further down.
        fake.addSession(IatScript().atConnect().send(IatReply::result(1, "你好", true, 2)).atFrame(1).close(1000));
        const QString endpoint = "wss://" + fake.host() + "/v2/iat";
        const QString url = pathAndQuery.isEmpty()
            ? IflytekIat::signedUrl(endpoint, "key", "secret", rfc1123Date())
            : "wss://" + fake.host() + pathAndQuery;
        QWebSocket ws;
        ws.setSslConfiguration(clientConf());
        QSignalSpy connected(&ws, &QWebSocket::connected);
        QSignalSpy text(&ws, &QWebSocket::textMessageReceived);
        QSignalSpy disconnected(&ws, &QWebSocket::disconnected);
        ws.open(QUrl(url));
        if (status) {
            QTRY_COMPARE(fake.refusals().size(), 1);
            QCOMPARE(fake.refusals().first().httpStatus, status);
            QTRY_VERIFY(disconnected.size() >= 1 || ws.state() == QAbstractSocket::UnconnectedState);
            QCOMPARE(connected.size(), 0);
            QCOMPARE(fake.sessions().size(), 0);
            return;
        }
        QTRY_COMPARE(connected.size(), 1);
        QTRY_COMPARE(text.size(), 1);
        const IflytekIat::Reply reply = IflytekIat::parseReply(text.first().first().toString().toUtf8());
        QCOMPARE(reply.text, QStringLiteral("你好"));
        QCOMPARE(reply.status, 2);
        ws.sendBinaryMessage(IflytekIat::serialise(IflytekIat::middleFrame("abc")));
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(ws.closeCode(), QWebSocketProtocol::CloseCodeNormal);
        QCOMPARE(fake.sessions().size(), 1);
        QCOMPARE(fake.sessions().first().audio(), QByteArray("abc"));
        QCOMPARE(fake.refusals().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFakeIatService)
#include "test_fakeiatservice.moc"
