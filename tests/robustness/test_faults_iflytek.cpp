// Faults of the iFlytek dictation service during a voice input: each ends
// the hold with one error for the result dialog within a bound, nothing is
// typed, and the next hold is typed once. A service that takes the audio
// and never answers is given 10 s (the client's bound).
#include "tests/support/faulttable.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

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
};

QTEST_MAIN(TestFaultsIflytek)
#include "test_faults_iflytek.moc"
