/*
 * Posts to a FakeHttpsServer with a client configured from the test CA's service ini, then sends a
 * second request with Qt's default SSL settings and expects its handshake to fail. One TestCa
 * supplies both sides: the server's certificate and what the first client trusts.
 */
#include "base/servicesettings.h"
#include "tests/fakes/fakehttpsserver.h"
#include "tests/fakes/testca.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

// The test peers themselves: a client that trusts the test CA reaches the
// server; one that does not is refused.
class TestFakeHttpsServer : public QObject
{
    Q_OBJECT
private slots:
    void verifiedRoundTrip()
    {
        TestCa ca;
        QVERIFY2(ca.isValid(), qPrintable(ca.error()));
        QTemporaryDir home;
        // The variable and the ini must be in place before ServiceSettings::sslConfiguration() is
        // called below, since this is how the test CA reaches the client.
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        ca.writeServiceIni(home.path());

        FakeHttpsServer server(ca.serverConfiguration(), [](const FakeHttpRequest& r) {
            // The body is inserted unescaped, so hi comes back as {"echo":"hi"}; a body with
            // quotes in it would not give valid JSON.
            return FakeHttpResponse{200, "application/json", {}, "{\"echo\":\"" + r.body + "\"}", false};
        });
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(server.origin() + QStringLiteral("/api/x?a=1")));
        req.setSslConfiguration(ServiceSettings::sslConfiguration());
        req.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        QNetworkReply* reply = nam.post(req, QByteArray("hi"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("{\"echo\":\"hi\"}"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().target, QByteArray("/api/x?a=1"));

        // Without the CA the same server is refused.
        QNetworkAccessManager other;
        QNetworkRequest plain(QUrl(server.origin() + QStringLiteral("/")));
        QNetworkReply* refused = other.get(plain);
        QSignalSpy refusedDone(refused, &QNetworkReply::finished);
        QVERIFY(refusedDone.wait(10000));
        QCOMPARE(refused->error(), QNetworkReply::SslHandshakeFailedError);
    }
};

QTEST_GUILESS_MAIN(TestFakeHttpsServer)
#include "test_fakehttpsserver.moc"
