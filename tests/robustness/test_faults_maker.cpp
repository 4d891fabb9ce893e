// Faults of the maker's credential service, at the fetch made while the
// dispatcher is built and at a later refresh: the fetch gives up within its
// bound, logs why without a credential, and the clients keep what they had.
#include "dispatch/credentialfetch.h"
#include "tests/support/faulttable.h"
#include "tests/support/logcapture.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

namespace {
// The refresh's bound is 15 s and the start's 4 s; the margin is for a
// loaded machine: the times measured are printed.
constexpr int kMarginMs = 3000;
} // namespace

class TestFaultsMaker : public QObject
{
    Q_OBJECT
    Services m_services;

    // The maker service (trusted or not) that service.ini points at, with
    // the given fault.
    void newMaker(int mode, bool trusted)
    {
        QVERIFY(m_services.start());   // serves the valid document
        if (!trusted) {
            m_services.maker.reset(new FakeCredentialService(m_services.env.ca.selfSignedConfiguration()));
        } else if (mode != int(FakeCredentialService::Mode::Valid)) {
            FakeCredentialService::Reply reply;
            reply.mode = FakeCredentialService::Mode(mode);
            m_services.maker->setReply(reply);
        }
        m_services.newDictation();
    }

    // A hold is typed: the dictation service accepts the client's signature.
    void holdIsTyped(FunControlCenter& fcc)
    {
        TextField field;
        m_services.attach(fcc, field);
        m_services.iat->addSession(sentence());
        m_services.speak(fcc, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(field.value(), kSentence, 10000);
        QCOMPARE(m_services.iat->refusals().size(), 0);
    }

    static void checkLog(const LogCapture& log, const QString& fragment)
    {
        QVERIFY2(log.contains(fragment), qPrintable(log.lines().join('\n')));
        for (const QString& line : log.lines())
            QVERIFY(!line.contains(kApiKey) && !line.contains(kApiSecret));
    }

    void faults()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("trusted");   // false: the server's certificate is not signed by the test CA
        QTest::addColumn<QString>("logged");
        using M = FakeCredentialService::Mode;
        const QString failed = QStringLiteral("credential fetch failed");
        QTest::newRow("connection dropped mid-reply") << int(M::DropMidReply) << true << failed;
        QTest::newRow("stalls") << int(M::Stall) << true << failed;
        QTest::newRow("answers garbage") << int(M::NotJson) << true << QStringLiteral("JSON 解析失败");
        QTest::newRow("closes without answering") << int(M::CloseEarly) << true << failed;
        QTest::newRow("untrusted certificate") << int(M::Valid) << false << failed;
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    void refreshKeepsTheCredentials_data() { faults(); }
    void refreshKeepsTheCredentials()
    {
        QFETCH(int, mode);
        QFETCH(bool, trusted);
        QFETCH(QString, logged);
        newMaker(int(FakeCredentialService::Mode::Valid), true);
        FunControlCenter fcc;   // fetches the valid credentials
        newMaker(mode, trusted);
        const int requests = m_services.maker->requestCount();

        qint64 elapsed = 0;
        {
            LogCapture log;
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!fcc.getKey());
            elapsed = clock.elapsed();
            checkLog(log, logged);
        }
        QVERIFY(faulttable::within("refresh gave up", elapsed, kShortRequestLimits.totalTimeoutMs + kMarginMs));
        QCOMPARE(m_services.maker->requestCount(), requests + (trusted ? 1 : 0));
        holdIsTyped(fcc);
    }

    void startKeepsGoing_data() { faults(); }
    void startKeepsGoing()
    {
        QFETCH(int, mode);
        QFETCH(bool, trusted);
        QFETCH(QString, logged);
        newMaker(mode, trusted);

        qint64 elapsed = 0;
        std::unique_ptr<LogCapture> log(new LogCapture);
        QElapsedTimer clock;
        clock.start();
        FunControlCenter fcc;
        elapsed = clock.elapsed();
        checkLog(*log, logged);
        log.reset();
        QVERIFY(faulttable::within("start went on", elapsed,
                                   CredentialFetch::kStartupLimits.totalTimeoutMs + kMarginMs));

        // The service well again: the refresh fetches, and a hold is typed.
        newMaker(int(FakeCredentialService::Mode::Valid), true);
        QVERIFY(fcc.getKey());
        holdIsTyped(fcc);
    }
};

QTEST_MAIN(TestFaultsMaker)
#include "test_faults_maker.moc"
