// Faults of the iFlytek dictation service during a voice input: each ends
// the hold with one error for the result dialog within a bound, nothing is
// typed, and the next hold is typed once. A service that takes the audio
// and never answers is given 10 s (the client's bound); so is a connection
// that never comes up, whichever of its steps stalls.
#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/dictationrecogniser.h"
#include "tests/support/cloudfaults.h"
#include "tests/support/faulttable.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

namespace {
// The client's bound on the connection in this test (10 s in the program).
constexpr int kConnectBoundMs = 2000;
} // namespace

Q_DECLARE_METATYPE(IatScript)

class TestFaultsIflytek : public QObject
{
    Q_OBJECT
    Services m_services;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    void faultEndsTheHoldOnce_data()
    {
        const IatScript garbage =
            IatScript().atFrame(2).send("{\"code\":0,\"data\":{\"result\":").atLastFrame().send("\x01\xff not json");
        faulttable::addFaultRows<IatScript>("script",
                                            IatScript().atLastFrame().abort(),   // connection dropped mid-reply
                                            IatScript(),                         // stalls
                                            garbage,                             // answers garbage
                                            IatScript().atFrame(1).close(),      // closes without answering
                                            IatScript());                        // untrusted certificate
    }

    void faultEndsTheHoldOnce()
    {
        QFETCH(IatScript, script);
        QFETCH(bool, trusted);
        m_services.newDictation(trusted);
        m_services.iat->addSession(script);
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QStringList shown;
        connect(&fcc, &FunControlCenter::speechWindowText, this, [&shown](const QString& text) { shown << text; });
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        QElapsedTimer clock;
        m_services.speak(fcc, 600);
        clock.start();
        QVERIFY(faulttable::shownWithin(clock, [&] { return !shown.isEmpty(); }, 16000));
        faulttable::nothingFollows();   // no second error, no late text
        QCOMPARE(shown.count(), 1);
        QVERIFY(!shown.first().isEmpty());
        QVERIFY(!kSentence.startsWith(shown.first()));
        QCOMPARE(field.value(), QString());
        // The error stays in the result dialog (no automatic hiding) until
        // the user closes it or speaks again; the key is free at once.
        QCOMPARE(finished.count(), 0);
        const int endedBefore = finished.count();

        // The next hold, with the service well again, is typed once.
        if (!trusted)
            m_services.newDictation(true);
        m_services.iat->addSession(sentence());
        m_services.speak(fcc, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(field.value(), kSentence, 10000);
        QTRY_COMPARE(finished.count(), endedBefore + 1);
        QTest::qWait(200);
        QCOMPARE(field.value(), kSentence);
    }

    // A connection that never comes up, at whichever step it stalls, ends
    // the hold with one error within the client's bound; nothing is typed
    // and the next hold, with the service well again, is typed once.
    void connectionFaultEndsTheHoldOnce_data()
    {
        using F = cloudfaults::StreamingFault;
        QTest::addColumn<int>("fault");
        QTest::newRow("connect never answered") << int(F::StallConnect);
        QTest::newRow("TLS handshake never answered") << int(F::StallHandshake);
        QTest::newRow("upgrade never answered") << int(F::StallUpgrade);
        QTest::newRow("nothing listening") << int(F::NothingListening);
    }

    void connectionFaultEndsTheHoldOnce()
    {
        using F = cloudfaults::StreamingFault;
        QFETCH(int, fault);
        std::unique_ptr<StalledConnectPeer> stalledConnect;
        std::unique_ptr<SilentPeer> silent;
        std::unique_ptr<StalledUpgradePeer> stalledUpgrade;
        QString host;
        switch (F(fault)) {
        case F::StallConnect:
            stalledConnect.reset(new StalledConnectPeer);
            QVERIFY(stalledConnect->isValid());
            host = stalledConnect->host();
            break;
        case F::StallHandshake:
            silent.reset(new SilentPeer);
            host = silent->host();
            break;
        case F::StallUpgrade:
            stalledUpgrade.reset(new StalledUpgradePeer(m_services.env.ca.serverConfiguration()));
            host = stalledUpgrade->host();
            break;
        default:
            host = QStringLiteral("127.0.0.1:%1").arg(closedPort());
            break;
        }
        m_services.newDictation();
        const QMap<QString, QString> ini{{"maker/adminServer", m_services.maker->origin()},
                                         {"maker/credentialKey", QString::number(kKey)},
                                         {"iflytek/iatHost", host},
                                         {"iflytek/iatMinorLanguageHost", host},
                                         {"iflytek/iatInternationalHost", host}};
        m_services.env.ca.writeServiceIni(m_services.env.home.path(), ini);
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        auto* dictation = fcc.findChild<DictationRecogniser*>();
        QVERIFY(dictation);
        dictation->client()->setConnectTimeout(kConnectBoundMs);
        cloudfaults::VoiceWatch watch(fcc, dictation);

        QElapsedTimer clock;
        clock.start();
        const QString error = watch.failingHold(m_services, fcc, 600);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(faulttable::within("bounded by the connection's bound", clock.elapsed(), kConnectBoundMs + 3000));
        QCOMPARE(field.value(), QString());
        if (stalledUpgrade)
            QCOMPARE(stalledUpgrade->requests(), 1);   // the upgrade was asked for, once

        // The service is well again: the next hold is typed once.
        m_services.newDictation();
        m_services.iat->addSession(sentence());
        QVERIFY(watch.wellHold(m_services, fcc, 1200));
        QCOMPARE(field.value(), kSentence);
    }
};

QTEST_MAIN(TestFaultsIflytek)
#include "test_faults_iflytek.moc"
