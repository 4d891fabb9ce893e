// Faults of Tencent Cloud's real-time recognition during a voice input in a
// dialect: each ends the hold with one error for the result dialog within a
// bound, what was typed before the failure stays, and the next hold, with
// the service well again at the same address, is typed after it.
#include "cloud/tencentcloudspeech.h"
#include "dispatch/tencentrecogniser.h"
#include "tests/support/cloudfaults.h"
#include "tests/support/tencentfixture.h"

using namespace voicefixture;
using namespace cloudfaults;

namespace {
// The client's bounds for the connection and for the last reply in this
// test (10 s each in the program).
constexpr int kTimeoutMs = 3000;
using Fault = StreamingFault;
} // namespace

class TestFaultsTencent : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeTencentAsr> m_tencent;
    std::unique_ptr<SilentPeer> m_silent;
    std::unique_ptr<StalledConnectPeer> m_stalledConnect;
    std::unique_ptr<StalledUpgradePeer> m_stalledUpgrade;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init() { m_services.newDictation(); }
    void cleanup()
    {
        m_tencent.reset();
        m_silent.reset();
        m_stalledConnect.reset();
        m_stalledUpgrade.reset();
    }

    void faultEndsTheHoldOnce_data() { addStreamingFaultRows(QStringLiteral("今天")); }

    void faultEndsTheHoldOnce()
    {
        QFETCH(int, fault);
        QFETCH(QString, typed);
        const QSslConfiguration selfSigned = m_services.env.ca.selfSignedConfiguration();
        quint16 port = 0;
        switch (Fault(fault)) {
        case Fault::StallConnect:
            m_stalledConnect.reset(new StalledConnectPeer);
            QVERIFY(m_stalledConnect->isValid());
            port = m_stalledConnect->host().section(QLatin1Char(':'), 1).toUShort();
            break;
        case Fault::StallHandshake:
            m_silent.reset(new SilentPeer);
            port = m_silent->server.serverPort();
            break;
        case Fault::StallUpgrade:
            m_stalledUpgrade.reset(new StalledUpgradePeer(m_services.env.ca.serverConfiguration()));
            port = m_stalledUpgrade->host().section(QLatin1Char(':'), 1).toUShort();
            break;
        case Fault::NothingListening:
            port = closedPort();
            break;
        default:
            m_tencent = tencentfixture::newFake(m_services, Fault(fault) == Fault::Untrusted
                                                                ? std::optional<QSslConfiguration>(selfSigned)
                                                                : std::nullopt);
            port = m_tencent->port();
            m_tencent->addPartial(0, QStringLiteral("今天"), 6400);
            break;
        }
        switch (Fault(fault)) {
        case Fault::DropMidReply:
            m_tencent->dropAfterAudio(12800);
            break;
        case Fault::Stall:   // the last reply comes after the client's bound
            m_tencent->setFinalDelay(kTimeoutMs + 500);
            break;
        case Fault::Garbage:
            m_tencent->clearScript();
            m_tencent->setGarbled(true);
            break;
        case Fault::CloseWithoutAnswer:
            m_tencent->setCloseOnEnd(true);
            break;
        case Fault::ServiceError:
            m_tencent->failAfterAudio(600 * 32, 4008);   // once all the audio is in: nothing is sent after the close
            break;
        default:
            break;
        }
        tencentfixture::pointAt(m_services, QStringLiteral("127.0.0.1:%1").arg(port));

        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        auto* client = fcc.findChild<TencentCloudSpeech*>();
        QVERIFY(client);
        client->setConnectTimeout(kTimeoutMs);
        client->setFinalTimeout(kTimeoutMs);
        VoiceWatch watch(fcc, fcc.findChild<TencentRecogniser*>());

        const QString error = watch.failingHold(m_services, fcc, 600);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!error.contains(QStringLiteral("今天")));
        QCOMPARE(field.value(), typed);

        // The service is well again at the same address: the next hold is
        // typed after what the failed one left.
        m_tencent.reset();
        m_silent.reset();
        m_stalledConnect.reset();
        m_stalledUpgrade.reset();
        m_tencent = tencentfixture::newFake(m_services, std::nullopt, port);
        QVERIFY(m_tencent->isListening());
        m_tencent->addPartial(0, QStringLiteral("今天"), 6000);
        m_tencent->addSentenceEnd(0, QStringLiteral("今天天气好，"), 12000);
        m_tencent->addFinalResult(1, QStringLiteral("出去走走。"));
        QVERIFY(watch.wellHold(m_services, fcc, 1500));
        QCOMPARE(field.value(), typed + QStringLiteral("今天天气好，出去走走。"));
    }
};

QTEST_MAIN(TestFaultsTencent)
#include "test_faults_tencent.moc"
