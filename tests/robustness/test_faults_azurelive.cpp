// Faults of Azure's live speech recognition during a voice input: each ends
// the hold with one error for the result dialog within a bound, what was
// typed before the failure stays, and the next hold, with the service well,
// is typed after it.
#include "cloud/microsoftspeech.h"
#include "dispatch/azurespeechrecogniser.h"
#include "platform/system/windowsversion.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"
#include "tests/support/cloudfaults.h"
#include "tests/support/logcapture.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;
using namespace cloudfaults;
using Step = FakeAzureSpeech::Step;

namespace {
// The fakes and the written service settings share this key, so a row's failure comes from its
// fault and not from a key mismatch.
const QString kAzureKey = QStringLiteral("5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d");
// The client's bounds on the start and on the end of the session in this
// test (10 s and 20 s in the program, the speech engine's own 15 s).
constexpr int kStartWaitMs = 3000;
constexpr int kEndWaitMs = 3000;
constexpr int kStopWaitMs = 1000;

using Fault = StreamingFault;

QString endpointAt(const QString& host)
{
    return QStringLiteral("wss://") + host + QLatin1String(FakeAzureSpeech::RecognitionPath);
}
} // namespace

class TestFaultsAzureLive : public QObject
{
    Q_OBJECT
    Services m_services;
    // One instance serves all rows, so whatever script or garbling a row sets stays in force until
    // it is reset.
    std::unique_ptr<FakeAzureSpeech> m_speech;

    // Called before the dispatcher is built, and again between the two holds while that dispatcher
    // is alive. The second hold can therefore succeed only if the changed endpoint is picked up
    // without a new dispatcher.
    void useEndpoint(const QString& endpoint)
    {
        m_services.env.ca.writeServiceIni(m_services.env.home.path(),
                                          {{"azure/speechEndpoint", endpoint}, {"azure/speechKey", kAzureKey}});
        IniFileInf::setValue(QStringLiteral("asr_engine"), QStringLiteral("microsoft"));
        IniFileInf::setValue(QStringLiteral("mscognition"), QStringLiteral("en-US"));
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("en-US"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        m_speech.reset(new FakeAzureSpeech(m_services.env.ca.serverConfiguration(), kAzureKey));
    }
    void init()
    {
        platform::overrideWindowsMajorVersion(-1);   // live recognition
        m_services.newDictation();
        // Clears what the previous row left in the shared fake, which may have ended early on a
        // failed check.
        m_speech->setScript({});
        m_speech->setGarbled(false);
    }

    // The text passed here has to match the partial result scripted in the test below, since the
    // typed column is compared with the field after the failure.
    void faultEndsTheHoldOnce_data() { addStreamingFaultRows(QStringLiteral("good morning")); }

    void faultEndsTheHoldOnce()
    {
        QFETCH(int, fault);
        QFETCH(QString, typed);
        using F = FakeAzureSpeech;
        // Its position, 3200, is below the 12800 of the drop, stall and error steps, so there is
        // text in progress before those faults strike.
        const Step partial = F::hypothesis(3200, QStringLiteral("good morning"));
        // The peers are declared outside the switch because they must outlive it: one owned by a
        // case block would be gone before the hold began.
        std::unique_ptr<FakeAzureSpeech> untrusted;
        std::unique_ptr<SilentPeer> silent;
        std::unique_ptr<StalledConnectPeer> stalledConnect;
        std::unique_ptr<StalledUpgradePeer> stalledUpgrade;
        QString endpoint = m_speech->recognitionEndpoint();
        switch (Fault(fault)) {
        case Fault::DropMidReply:
            m_speech->setScript({partial, F::drop(12800)});
            break;
        case Fault::Stall:
            m_speech->setScript({partial, F::stall(12800)});
            break;
        case Fault::StallConnect:
            stalledConnect.reset(new StalledConnectPeer);
            QVERIFY(stalledConnect->isValid());
            endpoint = endpointAt(stalledConnect->host());
            break;
        case Fault::StallHandshake:
            silent.reset(new SilentPeer);
            endpoint = endpointAt(silent->host());
            break;
        case Fault::StallUpgrade:
            stalledUpgrade.reset(new StalledUpgradePeer(m_services.env.ca.serverConfiguration()));
            endpoint = endpointAt(stalledUpgrade->host());
            break;
        case Fault::Garbage:
            m_speech->setScript({F::phrase(3200, QStringLiteral("Good morning."))});
            // Garbling is a setting apart from the script, so replacing the script for the next
            // hold does not end it.
            m_speech->setGarbled(true);
            break;
        case Fault::CloseWithoutAnswer:
            m_speech->setScript({partial, F::close(-1, 1000, QString())});
            break;
        case Fault::ServiceError:
            m_speech->setScript({partial, F::status(12800, QStringLiteral("Error"))});
            break;
        case Fault::Untrusted:
            // Only the certificate differs from the good service; the key is the same.
            untrusted.reset(new FakeAzureSpeech(m_services.env.ca.selfSignedConfiguration(), kAzureKey));
            endpoint = untrusted->recognitionEndpoint();
            break;
        case Fault::NothingListening:
            endpoint = endpointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
            break;
        }
        useEndpoint(endpoint);

        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        auto* azure = fcc.findChild<AzureSpeechRecogniser*>();
        QVERIFY(azure);
        // Has to come before the hold, or the client would wait for its longer default bounds.
        azure->client()->setLiveWaitLimits(kStartWaitMs, kEndWaitMs, kStopWaitMs);
        VoiceWatch watch(fcc, azure);

        // Starts before the hold so that messages logged during the connection attempt are
        // captured.
        LogCapture log;
        const QString error = watch.failingHold(m_services, fcc, 600);
        // A failed check inside failingHold returns only from that helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        // The log says why the connection failed in the TLS layer's own words.
        if (Fault(fault) == Fault::Untrusted || Fault(fault) == Fault::NothingListening) {
            QVERIFY(!log.contains(QStringLiteral("Unknown error")));
            QVERIFY(log.contains(Fault(fault) == Fault::Untrusted ? QStringLiteral("self-signed")
                                                                  : QStringLiteral("Connection refused")));
        }
        // The dialog must show an error and not the transcript. Ignoring case covers both the
        // partial "good morning" and the garbled row's "Good morning."
        QVERIFY(!error.contains(QStringLiteral("morning"), Qt::CaseInsensitive));
        QCOMPARE(field.value(), typed);

        // The next hold, with the service well, is typed after what the
        // failed one left.
        untrusted.reset();
        silent.reset();
        stalledConnect.reset();
        stalledUpgrade.reset();
        m_speech->setGarbled(false);
        m_speech->setScript({F::phrase(9600, QStringLiteral("Hello world.")), F::phrase(-1, QStringLiteral("How are you?"))});
        useEndpoint(m_speech->recognitionEndpoint());
        QVERIFY(watch.wellHold(m_services, fcc, 1500));
        // The two phrases are joined by a space, but nothing separates them from the earlier text:
        // with "good morning" left by the failed hold, the field must read "good morningHello
        // world. How are you?"
        QCOMPARE(field.value(), typed + QStringLiteral("Hello world. How are you?"));
    }

    void cleanupTestCase() { platform::overrideWindowsMajorVersion(-1); }
};

QTEST_MAIN(TestFaultsAzureLive)
#include "test_faults_azurelive.moc"
