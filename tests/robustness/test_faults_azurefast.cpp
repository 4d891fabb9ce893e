// Faults of Azure's fast transcription (systems older than Windows 10), to
// which the dispatcher sends the recording of a voice input: each ends the
// hold with one error for the result dialog within a bound, nothing is
// typed, and the next hold, with the service well, is typed once.
#include "cloud/microsoftspeech.h"
#include "dispatch/azurespeechrecogniser.h"
#include "platform/system/windowsversion.h"
#include "tests/fakes/azurefast/fakefasttranscription.h"
#include "tests/support/cloudfaults.h"
#include "tests/support/voicefixture.h"

#include <QThreadPool>

using namespace voicefixture;
using namespace cloudfaults;
using Failure = FakeFastTranscription::Failure;

namespace {
// The client's transfer bounds in this test (in the program: 30 s to
// connect, 5 minutes in all, 30 s below 1 byte/s).
const HttpLimits kLimits{3000, 20000, 1, 3};

enum class Fault { Service, StallHandshake, Untrusted, NothingListening };
} // namespace

Q_DECLARE_METATYPE(Failure)

class TestFaultsAzureFast : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeFastTranscription> m_fast;

    void useService(const QMap<QString, QString>& ini)
    {
        m_services.env.ca.writeServiceIni(m_services.env.home.path(), ini);
        IniFileInf::setValue(QStringLiteral("asr_engine"), QStringLiteral("microsoft"));
        IniFileInf::setValue(QStringLiteral("mscognition"), QStringLiteral("en-US"));
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("en-US"));
        IniFileInf::setValue(QStringLiteral("asr_mode"), QStringLiteral("Multi"));
    }
    // The spoken tone starts each chunk with a zero sample: this answer is
    // the fake's for all of them.
    void answer(Failure failure)
    {
        FakeFastTranscription::Answer a;
        a.phrases = QStringList{QStringLiteral("Good morning.")};
        a.failure = failure;
        m_fast->setAnswer(0, a);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        m_fast.reset(new FakeFastTranscription(m_services.env.ca.serverConfiguration()));
    }
    void init()
    {
        platform::overrideWindowsMajorVersion(7);   // fast transcription
        m_services.newDictation();
    }
    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone(30000);
        platform::overrideWindowsMajorVersion(-1);
    }

    void faultEndsTheHoldOnce_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<Failure>("failure");   // of the fake service
        QTest::addColumn<int>("ms");            // spoken
        QTest::newRow("connection dropped mid-reply") << int(Fault::Service) << Failure::DropMidReply << 600;
        QTest::newRow("stalls") << int(Fault::Service) << Failure::Stall << 600;
        QTest::newRow("stalls before the handshake") << int(Fault::StallHandshake) << Failure::None << 600;
        QTest::newRow("answers garbage") << int(Fault::Service) << Failure::NotJson << 600;
        QTest::newRow("closes without answering") << int(Fault::Service) << Failure::CloseEarly << 600;
        QTest::newRow("service error reply") << int(Fault::Service) << Failure::ServerError << 600;
        QTest::newRow("too many requests") << int(Fault::Service) << Failure::TooManyRequests << 600;
        // The first six seconds go while the key is still held: their failure
        // ends the task, and the rest is not sent.
        QTest::newRow("fails while recording") << int(Fault::Service) << Failure::ServerError << 7000;
        QTest::newRow("untrusted certificate") << int(Fault::Untrusted) << Failure::None << 600;
        QTest::newRow("nothing listening") << int(Fault::NothingListening) << Failure::None << 600;
    }

    void faultEndsTheHoldOnce()
    {
        QFETCH(int, fault);
        QFETCH(Failure, failure);
        QFETCH(int, ms);
        std::unique_ptr<FakeFastTranscription> untrusted;
        std::unique_ptr<SilentPeer> silent;
        QMap<QString, QString> ini = m_fast->serviceIni();
        answer(failure);
        switch (Fault(fault)) {
        case Fault::StallHandshake:
            silent.reset(new SilentPeer);
            ini.insert(QStringLiteral("azure/speechHost"), silent->host());
            break;
        case Fault::Untrusted:
            untrusted.reset(new FakeFastTranscription(m_services.env.ca.selfSignedConfiguration(), m_fast->key()));
            ini = untrusted->serviceIni();
            break;
        case Fault::NothingListening:
            ini.insert(QStringLiteral("azure/speechHost"), QStringLiteral("127.0.0.1:%1").arg(closedPort()));
            break;
        case Fault::Service:
            break;
        }
        useService(ini);
        const int uploadsBefore = m_fast->uploads().size();

        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        auto* azure = fcc.findChild<AzureSpeechRecogniser*>();
        QVERIFY(azure);
        azure->client()->setTransferLimits(kLimits);
        VoiceWatch watch(fcc, azure);

        const QString error = watch.failingHold(m_services, fcc, ms);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!error.contains(QStringLiteral("morning"), Qt::CaseInsensitive));
        QCOMPARE(field.value(), QString());
        if (Fault(fault) == Fault::Service) {
            // One request per six seconds at most, none after the failure:
            // a second one may have gone before the first one's reply came.
            const int made = m_fast->uploads().size() - uploadsBefore;
            QVERIFY2(made >= 1 && made <= (ms + 5999) / 6000, qPrintable(QString::number(made)));
        }

        // The next hold, with the service well, is typed once.
        untrusted.reset();
        silent.reset();
        answer(Failure::None);
        useService(m_fast->serviceIni());
        QVERIFY(watch.wellHold(m_services, fcc, 1500));
        QCOMPARE(field.value(), QStringLiteral("Good morning"));
    }
};

QTEST_MAIN(TestFaultsAzureFast)
#include "test_faults_azurefast.moc"
