// Faults of the translation service during a voice translation: each ends
// with one error for the result dialog within a bound, nothing is typed,
// and the next hold is translated and typed once.
#include "cloud/machinetrans.h"
#include "dispatch/typingqueue.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>

using namespace voicefixture;

namespace {
// The transfer bound of the translators in this test (15 s in the program).
constexpr int kTimeoutMs = 2000;
// The error must be on screen by then; generous so that a loaded machine
// does not fail the test: the times measured are printed.
constexpr int kShownWithinMs = 15000;
} // namespace

class TestFaultsTranslate : public QObject
{
    Q_OBJECT
    Services m_services;

    void newTranslator(bool trusted)
    {
        const CloudFake::IflytekCredentials creds = m_services.translator->credentials();
        m_services.translator.reset(new FakeXfyunTranslator(
            trusted ? m_services.env.ca.serverConfiguration() : m_services.env.ca.selfSignedConfiguration(), creds));
        m_services.translator->addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        m_services.newDictation();
        using namespace IatReply;
        m_services.iat->setDefaultScript(IatScript().atLastFrame().send(result(1, "你好", true, 2, "apd")));
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("translationKey"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
    }

private slots:
    void initTestCase()
    {
        MachineTrans::setTransferTimeout(kTimeoutMs);
        QVERIFY(m_services.start());
    }

    void faultEndsTheTaskOnce_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("trusted");   // false: the server's certificate is not signed by the test CA
        using F = FakeXfyunTranslator::Failure;
        QTest::newRow("connection dropped mid-reply") << int(F::DropMidReply) << true;
        QTest::newRow("stalls") << int(F::Stall) << true;
        QTest::newRow("answers garbage") << int(F::NotJson) << true;
        QTest::newRow("closes without answering") << int(F::CloseEarly) << true;
        QTest::newRow("untrusted certificate") << int(F::None) << false;
    }

    void faultEndsTheTaskOnce()
    {
        QFETCH(int, failure);
        QFETCH(bool, trusted);
        newTranslator(trusted);
        m_services.translator->setFailure(FakeXfyunTranslator::Failure(failure));
        FunControlCenter fcc;
        m_services.attach(fcc);
        TextField field;
        TypingTaskQueue queue;
        field.typeFor(fcc, queue);
        // The result dialog shows the recognised text and then the
        // translation, or an error in its place.
        QStringList errors;
        connect(&fcc, &FunControlCenter::speechWindowText, this, [&errors](const QString& text) {
            if (text != QStringLiteral("你好"))
                errors << text;
        });
        QSignalSpy translated(&fcc, &FunControlCenter::speechWindowTraText);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        QElapsedTimer clock;
        m_services.speak(fcc, 600);
        clock.start();
        QVERIFY(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 15000));
        const qint64 elapsed = clock.elapsed();
        qInfo().noquote() << QTest::currentDataTag() << "error shown after" << elapsed << "ms";
        QVERIFY2(elapsed <= kShownWithinMs, qPrintable(QString::number(elapsed)));
        QTest::qWait(kTimeoutMs / 2);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!errors.first().isEmpty());
        QCOMPARE(translated.count(), 0);
        QCOMPARE(field.value(), QString());
        // The task ends, as with a translation, so that the dialog and the
        // key are free for the next one.
        QCOMPARE(finished.count(), 1);

        // The next hold, with the service well again, is typed once.
        if (!trusted)
            newTranslator(true);
        m_services.translator->setFailure(FakeXfyunTranslator::Failure::None);
        m_services.speak(fcc, 600);
        QTRY_COMPARE_WITH_TIMEOUT(translated.count(), 1, 10000);
        QCOMPARE(translated.at(0).at(0).toString(), QStringLiteral("hello"));
        QTRY_COMPARE(field.value(), QStringLiteral("hello"));
        QTest::qWait(200);
        QCOMPARE(field.value(), QStringLiteral("hello"));
        QCOMPARE(errors.count(), 1);
    }
};

QTEST_MAIN(TestFaultsTranslate)
#include "test_faults_translate.moc"
