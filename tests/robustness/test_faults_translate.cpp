// Faults of the translation service during a voice translation: each ends
// with one error for the result dialog within a bound, nothing is typed,
// and the next hold is translated and typed once.
#include "cloud/machinetrans.h"
#include "tests/support/faulttable.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

namespace {
// The transfer bound of the translators in this test (15 s in the program).
constexpr int kTimeoutMs = 2000;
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
        using F = FakeXfyunTranslator::Failure;
        faulttable::addFaultRows<int>("failure", int(F::DropMidReply), int(F::Stall), int(F::NotJson),
                                      int(F::CloseEarly), int(F::None));
    }

    void faultEndsTheTaskOnce()
    {
        QFETCH(int, failure);
        QFETCH(bool, trusted);
        newTranslator(trusted);
        m_services.translator->setFailure(FakeXfyunTranslator::Failure(failure));
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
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
        QVERIFY(faulttable::shownWithin(clock, [&] { return !errors.isEmpty(); }, 15000));
        faulttable::nothingFollows(kTimeoutMs / 2);   // no second error, no late translation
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
