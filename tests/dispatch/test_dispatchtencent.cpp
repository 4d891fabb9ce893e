// Chinese dialects go to Tencent Cloud: the dispatcher streams the mouse's
// audio to the fake Tencent service and pastes or types the final text once.
#include "tests/support/tencentfixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace voicefixture;

class TestDispatchTencent : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeTencentAsr> m_tencent;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init()
    {
        m_services.newDictation();
        m_tencent = tencentfixture::useTencent(m_services);
        // Two sentences, each growing, then the final reply after the end.
        m_tencent->addPartial(0, QStringLiteral("今天"), 6000);
        m_tencent->addSentenceEnd(0, QStringLiteral("今天天气好，"), 12000);
        m_tencent->addPartial(1, QStringLiteral("出去"), 20000);
        m_tencent->addFinalResult(1, QStringLiteral("出去走走。"));
    }

    // Credentials from service.ini, or only the ones the maker's service
    // hands out: these reach the Tencent client and the recognition signs
    // with them.
    void wholeSentenceIsPastedOnce_data()
    {
        QTest::addColumn<bool>("fetched");
        QTest::newRow("service.ini") << false;
        QTest::newRow("fetched") << true;
    }
    void wholeSentenceIsPastedOnce()
    {
        QFETCH(bool, fetched);
        if (fetched) {
            m_services.env.ca.writeServiceIni(m_services.env.home.path(), {{"tencent/appId", QString()},
                                                                           {"tencent/secretId", QString()},
                                                                           {"tencent/secretKey", QString()}});
            const QJsonObject doc{{"tencent_asr_appid", tencentfixture::kAppId},
                                  {"tencent_asr_secretid", tencentfixture::kSecretId},
                                  {"tencent_asr_secretkey", tencentfixture::kSecretKey}};
            m_services.maker->setReply({FakeCredentialService::Mode::Valid, kKey, QJsonDocument(doc).toJson(), 0, {}});
        }
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(keys, (QStringList{QStringLiteral("今天天气好，出去走走。"), "up"}));
        QVERIFY(m_tencent->endReceived());
        QCOMPARE(m_tencent->audio().size(), 1500 * 32);   // every byte, the first ones included
    }

    void dynamicTypingTypesNothingTwice()
    {
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(field.value(), QStringLiteral("今天天气好，出去走走。"));
    }
};

QTEST_MAIN(TestDispatchTencent)
#include "test_dispatchtencent.moc"
