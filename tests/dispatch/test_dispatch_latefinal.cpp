// A new press while the previous utterance still waits for its last reply:
// the late final is routed to the function that utterance was spoken for,
// typed or pasted once, and ends no task; the new utterance follows it, in
// order, with nothing typed twice. For both streaming services.
#include "tests/support/tencentfixture.h"

using namespace voicefixture;

namespace {
const QString kFirst = QStringLiteral("第一句。");
const QString kSecond = QStringLiteral("第二句。");
} // namespace

class TestDispatchLateFinal : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeTencentAsr> m_tencent;

    // The first utterance gives a running text and holds back its final
    // reply; the second answers at once.
    void scriptServices(bool tencent)
    {
        m_services.newDictation();
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("voiceInput"));
        if (tencent) {
            m_tencent = tencentfixture::useTencent(m_services);
            m_tencent->addPartial(0, QStringLiteral("第一"), 3200);
            m_tencent->addFinalResult(0, kFirst);
            m_tencent->setFinalDelay(1200);
            return;
        }
        m_tencent.reset();
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("zh_cn"));
        using namespace IatReply;
        m_services.iat->addSession(IatScript().atFrame(2).send(result(1, "第一", false, 1, "apd")));
        m_services.iat->addSession(IatScript().atLastFrame().send(result(1, kSecond, true, 2, "apd")));
    }
    // The second utterance's script, once the first connection is up.
    void scriptSecond()
    {
        if (!m_tencent)
            return;
        m_tencent->clearScript();
        m_tencent->addFinalResult(0, kSecond);
    }
    // The first utterance's late final reply (the Tencent fake sends its own).
    void sendLateFinal()
    {
        if (!m_tencent)
            m_services.iat->sendToSession(0, IatReply::result(2, "句。", true, 2, "apd"));
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    void lateFinalGoesToItsOwnFunction_data()
    {
        QTest::addColumn<bool>("tencent");
        QTest::addColumn<bool>("dynamic");   // dynamic typing, else whole-sentence paste
        QTest::addColumn<bool>("search");    // the second press is a voice search
        for (bool tencent : {false, true}) {
            const char* service = tencent ? "Tencent" : "iFlytek";
            QTest::addRow("%s, typed, then voice input", service) << tencent << true << false;
            QTest::addRow("%s, pasted, then voice input", service) << tencent << false << false;
            QTest::addRow("%s, typed, then voice search", service) << tencent << true << true;
        }
    }
    void lateFinalGoesToItsOwnFunction()
    {
        QFETCH(bool, tencent);
        QFETCH(bool, dynamic);
        QFETCH(bool, search);
        scriptServices(tencent);
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        TextField field;
        if (dynamic)
            field.typeFor(fcc);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        QStringList searched;
        connect(&fcc, &FunControlCenter::voiceAssCallback, this, [&searched](const QString& t) { searched << t; });

        m_services.speak(fcc, 600);
        // The first utterance is on the wire whole before the next press.
        if (tencent)
            QTRY_VERIFY_WITH_TIMEOUT(m_tencent->endReceivedOn(0), 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_services.iat->sessions().value(0).lastFrames(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!dynamic || field.value() == QStringLiteral("第一"), 10000);

        scriptSecond();
        if (search)
            IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("aiAssistantKey"));
        m_services.speak(fcc, 600);
        sendLateFinal();

        const QString inField = search ? kFirst : kFirst + kSecond;
        if (dynamic)
            QTRY_COMPARE_WITH_TIMEOUT(field.value(), inField, 15000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(keys, (QStringList{kFirst, "up", kSecond, "up"}), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QTest::qWait(500);   // nothing more: no second finish, nothing typed twice
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<SENCE_TYPE>(), search ? VOICE_SEARCH : VOICE_INPUT);
        if (dynamic)
            QCOMPARE(field.value(), inField);
        QCOMPARE(searched, search ? QStringList{kSecond} : QStringList());
    }
};

QTEST_MAIN(TestDispatchLateFinal)
#include "test_dispatch_latefinal.moc"
