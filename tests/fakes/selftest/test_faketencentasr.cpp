/*
 * Builds a signed address with TencentAsrSigning, spoils it in the way the row names and opens it
 * on a FakeTencentAsr. Some rows change what goes into the signing (time, nonce, key, host),
 * others the finished text (engine, app id, signature). The verdict is read from the first text
 * message, because the fake completes the WebSocket upgrade even for an address it refuses.
 */
#include "base/servicesettings.h"
#include "cloud/tencentcloudspeech.h"
#include "tests/fakes/tencent/faketencentasr.h"
#include "tests/fakes/testca.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

// The fake service itself: a correctly signed address is taken, and every
// address the provider would refuse is refused with its error code.
class TestFakeTencentAsr : public QObject
{
    Q_OBJECT
    TestCa m_ca;
    // A member, because TAVRIK_HOME points to it for as long as the rows run.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        m_ca.writeServiceIni(m_home.path());
    }

    void checksTheAddress_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<int>("code");
        QTest::newRow("signed as documented") << "" << 0;
        QTest::newRow("parameter changed after signing") << "engine" << 4002;
        QTest::newRow("other app id in the path") << "appid" << 4002;
        QTest::newRow("signature of another key") << "key" << 4002;
        QTest::newRow("signed for another host") << "host" << 4002;
        QTest::newRow("expired") << "expired" << 4002;
        QTest::newRow("signature missing") << "nosignature" << 4001;
        QTest::newRow("nonce of eleven digits") << "nonce" << 4001;
    }
    void checksTheAddress()
    {
        QFETCH(QString, tamper);
        QFETCH(int, code);
        FakeTencentAsr fake(m_ca.serverConfiguration());
        QVERIFY(fake.isListening());
        fake.setCredentials("1259228442", "AKIDsecretid", "secretkey");

        TencentAsrSigning::Request r;
        r.engineModel = "16k_id";
        // 6000000 seconds is a little over 69 days. The row expects 4002, so the address must
        // still pass the fake's range check on expired minus timestamp, which would give 4001.
        r.timestamp = QDateTime::currentSecsSinceEpoch() - (tamper == "expired" ? 6000000 : 0);
        // 12345678901 has eleven digits, one more than the fake takes.
        r.nonce = tamper == "nonce" ? 12345678901ULL : 42;
        r.voiceId = "c64385ee-3e5c-4fc5-bbfd-7c71addb35b0";
        const QByteArray host = (tamper == "host" ? QByteArray("asr.cloud.tencent.com") : fake.host().toUtf8());
        QByteArray address = TencentAsrSigning::signedAddress(host + "/asr/v2/", "1259228442?", "AKIDsecretid",
                                                              tamper == "key" ? "otherkey" : "secretkey", r);
        // Only the host row changes here: its address was signed for the other name and is now
        // pointed at the fake, so the signature no longer fits the host it arrives at.
        address.replace(host, fake.host().toUtf8());
        if (tamper == "engine")
            address.replace("16k_id", "16k_zh");
        if (tamper == "appid")
            address.replace("1259228442", "1259228443");
        if (tamper == "nosignature")
            address.truncate(address.indexOf("&signature="));

        QWebSocket ws;
        ws.setSslConfiguration(ServiceSettings::sslConfiguration());
        QSignalSpy replies(&ws, &QWebSocket::textMessageReceived);
        ws.open(QUrl("wss://" + QString::fromUtf8(address)));
        QVERIFY(replies.wait(10000));
        const QJsonObject first = QJsonDocument::fromJson(replies.first().first().toString().toUtf8()).object();
        QCOMPARE(first.value("code").toInt(), code);
        QCOMPARE(first.value("voice_id").toString(), r.voiceId);
        QCOMPARE(fake.refusedCount(), code ? 1 : 0);
        if (code) {
            // The close may already have happened, and a new spy does not see past signals, so the
            // state is looked at first.
            QSignalSpy closed(&ws, &QWebSocket::disconnected);
            QVERIFY(ws.state() == QAbstractSocket::UnconnectedState || closed.wait(10000));
        }
    }
};

QTEST_GUILESS_MAIN(TestFakeTencentAsr)
#include "test_faketencentasr.moc"
