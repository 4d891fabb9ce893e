// Faults of the iFlytek dictation service during a voice input: each ends
// the hold with one error for the result dialog within a bound, nothing is
// typed, and the next hold is typed once.
#include "dispatch/typingqueue.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>

using namespace voicefixture;

Q_DECLARE_METATYPE(IatScript)

namespace {
// The error must be on screen by then; generous so that a loaded machine
// does not fail the test: the times measured are printed. A service that
// takes the audio and never answers is given 10 s (the client's bound).
constexpr int kShownWithinMs = 15000;
} // namespace

class TestFaultsIflytek : public QObject
{
    Q_OBJECT
    Services m_services;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    void faultEndsTheHoldOnce_data()
    {
        using namespace IatReply;
        QTest::addColumn<IatScript>("script");
        QTest::addColumn<bool>("trusted");   // false: the server's certificate is not signed by the test CA
        QTest::newRow("connection dropped mid-reply") << IatScript().atLastFrame().abort() << true;
        QTest::newRow("stalls") << IatScript() << true;
        QTest::newRow("answers garbage")
            << IatScript().atFrame(2).send("{\"code\":0,\"data\":{\"result\":").atLastFrame().send("\x01\xff not json")
            << true;
        QTest::newRow("closes without answering") << IatScript().atFrame(1).close() << true;
        QTest::newRow("untrusted certificate") << IatScript() << false;
    }

    void faultEndsTheHoldOnce()
    {
        QFETCH(IatScript, script);
        QFETCH(bool, trusted);
        m_services.newDictation(trusted);
        m_services.iat->addSession(script);
        FunControlCenter fcc;
        m_services.attach(fcc);
        TextField field;
        TypingTaskQueue queue;
        field.typeFor(fcc, queue);
        QStringList shown;
        connect(&fcc, &FunControlCenter::speechWindowText, this, [&shown](const QString& text) { shown << text; });
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        QElapsedTimer clock;
        m_services.speak(fcc, 600);
        clock.start();
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 16000));
        const qint64 elapsed = clock.elapsed();
        qInfo().noquote() << QTest::currentDataTag() << "error shown after" << elapsed << "ms";
        QVERIFY2(elapsed <= kShownWithinMs, qPrintable(QString::number(elapsed)));
        QTest::qWait(1000);   // nothing follows: no second error, no late text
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
