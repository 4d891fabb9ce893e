// Faults of the maker's credential service, at the fetch made while the
// dispatcher is built and at a later refresh: the fetch gives up within its
// bound, logs why without a credential, and the clients keep what they had.
#include "cloud/servicefailure.h"
#include "dispatch/credentialfetch.h"
#include "dispatch/credentialkeeper.h"
#include "tests/fakes/stalledpeers.h"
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

    // The program is told of a maker's service at a port where nothing
    // listens yet (the network is not up); returns the port.
    quint16 makerNotUpYet()
    {
        if (!m_services.start())
            return 0;
        m_services.newDictation();
        m_services.maker.reset();
        const quint16 port = closedPort();
        m_services.env.ca.writeServiceIni(m_services.env.home.path(),
                                          {{"maker/adminServer", QStringLiteral("https://127.0.0.1:%1").arg(port)}});
        return port;
    }
    // The service comes up at that port.
    bool makerComesUp(quint16 port)
    {
        m_services.newMaker(port);
        return m_services.maker->isListening();
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void cleanup() { CredentialKeeper::setDefaultSchedule({}); }

    // The program starts before the maker's service can be reached. The
    // first hold after the service is up is typed: its credentials are
    // fetched then (off the GUI thread, the hold's audio kept meanwhile), or
    // were fetched already by a retry in the background.
    void makerComesUpLater_data()
    {
        QTest::addColumn<bool>("retried");
        QTest::newRow("fetched for the hold") << false;
        QTest::newRow("fetched by a retry") << true;
    }
    void makerComesUpLater()
    {
        QFETCH(bool, retried);
        // Without retries before the hold, or with quick ones.
        CredentialKeeper::setDefaultSchedule(retried ? CredentialKeeper::Schedule{{100, 200, 400}, 800}
                                                     : CredentialKeeper::Schedule{{600000}, 600000});
        const quint16 port = makerNotUpYet();
        QVERIFY(port);
        FunControlCenter fcc;
        QVERIFY(fcc.credentials()->retryScheduled());
        QTest::qWait(500);   // retries, if any, fail meanwhile
        QVERIFY(makerComesUp(port));
        if (retried) {
            QTRY_COMPARE_WITH_TIMEOUT(m_services.maker->requestCount(), 1, 5000);
            QTRY_VERIFY(!fcc.credentials()->retryScheduled() && !fcc.credentials()->isFetching());
            QCOMPARE(fcc.credentials()->attempts(), 0);
        } else {
            QCOMPARE(m_services.maker->requestCount(), 0);
        }

        holdIsTyped(fcc);
        QCOMPARE(m_services.maker->requestCount(), 1);
        QVERIFY(!fcc.credentials()->retryScheduled());
    }

    // The other functions that need credentials wait for them the same way.
    void functionsWaitForCredentials_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("selection translation") << "translation";
        QTest::newRow("capture OCR") << "ocr";
    }
    void functionsWaitForCredentials()
    {
        QFETCH(QString, function);
        CredentialKeeper::setDefaultSchedule({{600000}, 600000});
        const quint16 port = makerNotUpYet();
        QVERIFY(port);
        IniFileInf::setValue(QStringLiteral("screentranlangstr"), QStringLiteral("en"));
        m_services.translator->addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        const QByteArray png = capturePng("late");
        m_services.ocr->addImage(png, QStringLiteral("图片文字"));
        QVERIFY(m_services.writeCapture(png));
        FunControlCenter fcc;
        shortCaptureDelays(fcc);
        QVERIFY(makerComesUp(port));
        QSignalSpy word(&fcc, &FunControlCenter::wordTraCallback);
        QSignalSpy ocr(&fcc, &FunControlCenter::ocrCallback);
        if (function == QLatin1String("translation")) {
            fcc.translateSelectedText(QStringLiteral("你好"));
            QTRY_COMPARE_WITH_TIMEOUT(word.count(), 1, 10000);
            QCOMPARE(word.at(0).at(0).toString(), QStringLiteral("hello"));
        } else {
            fcc.onCaptureResult(2, m_services.env.home.filePath(QStringLiteral("ocr.png")));
            QTRY_COMPARE_WITH_TIMEOUT(ocr.count(), 1, 10000);
            QCOMPARE(ocr.at(0).at(0).toString(), QStringLiteral("图片文字"));
        }
        QCOMPARE(m_services.maker->requestCount(), 1);
    }

    // While the maker's service still cannot be reached, a hold ends with
    // one message that says so and nothing is typed; once it is up, the
    // next hold is typed.
    void holdWhileTheServiceIsAway()
    {
        CredentialKeeper::setDefaultSchedule({{600000}, 600000});
        const quint16 port = makerNotUpYet();
        QVERIFY(port);
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy shown(&fcc, &FunControlCenter::speechWindowText);
        const QString unreachable = servicefailure::text(servicefailure::Kind::Unreachable);
        m_services.iat->addSession(sentence());
        m_services.speak(fcc, 1200);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), CredentialFetch::kOnDemandLimits.totalTimeoutMs + 2000);
        QTest::qWait(500);
        QStringList texts;
        for (const QList<QVariant>& s : shown)
            texts << s.at(0).toString();
        QCOMPARE(texts, QStringList{unreachable});
        QCOMPARE(field.value(), QString());
        QCOMPARE(m_services.iat->sessions().size(), 0);
        QVERIFY(fcc.credentials()->retryScheduled());

        QVERIFY(makerComesUp(port));
        m_services.speak(fcc, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(field.value(), kSentence, 10000);
        QCOMPARE(m_services.maker->requestCount(), 1);
    }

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
