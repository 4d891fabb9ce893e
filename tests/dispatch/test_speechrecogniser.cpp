// Every recogniser owns the hook of the mouse's audio: start attaches it
// once, however often it starts, end detaches it, a start that fails leaves
// nothing attached, and a device replaced between two starts is no longer
// heard. No client hooks itself.
#include "base/inifileinf.h"
#include "cloud/audiosource.h"
#include "dispatch/azurespeechrecogniser.h"
#include "dispatch/dictationrecogniser.h"
#include "dispatch/meetingrecogniser.h"
#include "dispatch/tencentrecogniser.h"
#include "tests/fakes/stalledpeers.h"
#include "tests/support/curltestenv.h"

#include <QtTest>

#include <memory>

namespace {

// Stands in for the mouse's audio; counts who listens to it.
class CountedSource : public AudioSource
{
public:
    int listeners() const { return receivers(SIGNAL(onAudioData(QByteArray))); }
};

enum class Kind { Dictation, Tencent, Azure, Meeting };

std::unique_ptr<SpeechRecogniser> make(Kind kind)
{
    switch (kind) {
    case Kind::Dictation:
        return std::make_unique<DictationRecogniser>();
    case Kind::Tencent:
        return std::make_unique<TencentRecogniser>();
    case Kind::Azure:
        return std::make_unique<AzureSpeechRecogniser>();
    case Kind::Meeting:
        return std::make_unique<MeetingRecogniser>();
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestSpeechRecogniser : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;

    // Every service at a port where nothing listens; with credentials or
    // without.
    void writeServices(bool credentials)
    {
        const QString host = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        QMap<QString, QString> ini{{"iflytek/iatHost", host},
                                   {"iflytek/iatMinorLanguageHost", host},
                                   {"iflytek/iatInternationalHost", host},
                                   {"tencent/asrHost", host},
                                   {"azure/speechEndpoint", "wss://" + host + "/speech"},
                                   {"aliyun/meetingHost", host}};
        if (credentials) {
            ini.insert("tencent/appId", "1234567890");
            ini.insert("tencent/secretId", "AKIDexample");
            ini.insert("tencent/secretKey", "secret");
            ini.insert("azure/speechKey", "key");
            ini.insert("aliyun/meetingAppId", "tw_abcdefabcdef");
            ini.insert("aliyun/meetingApiKey", "sk-0123456789abcdef0123456789abcdef");
        }
        QFile::remove(m_env.home.filePath(QStringLiteral("service.ini")));
        m_env.ca.writeServiceIni(m_env.home.path(), ini);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        IniFileInf::setValue(QStringLiteral("asr_engine"), QStringLiteral("microsoft"));
    }

    void hookFollowsStartAndEnd_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("iFlytek dictation") << Kind::Dictation;
        QTest::newRow("Tencent") << Kind::Tencent;
        QTest::newRow("Azure") << Kind::Azure;
        QTest::newRow("meeting") << Kind::Meeting;
    }
    void hookFollowsStartAndEnd()
    {
        QFETCH(Kind, kind);
        writeServices(true);
        CountedSource mouse, replacement;
        CountedSource* current = &mouse;
        auto recogniser = make(kind);
        recogniser->setAudioProvider([&current] { return current; });
        QCOMPARE(mouse.listeners(), 0);   // nothing before a start

        QVERIFY(recogniser->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        QCOMPARE(mouse.listeners(), 1);
        QVERIFY(recogniser->isHooked());
        QVERIFY(recogniser->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        QCOMPARE(mouse.listeners(), 1);   // once, however often it starts
        recogniser->end();
        QCOMPARE(mouse.listeners(), 0);
        QVERIFY(!recogniser->isHooked());

        // The device is replaced between two starts: only the new one is heard.
        QVERIFY(recogniser->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        current = &replacement;
        QVERIFY(recogniser->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        QCOMPARE(mouse.listeners(), 0);
        QCOMPARE(replacement.listeners(), 1);
        recogniser->end();
        QCOMPARE(replacement.listeners(), 0);
        recogniser->end();   // a second end detaches nothing more
        QCOMPARE(replacement.listeners(), 0);
    }

    // A start that cannot run (the meeting service without its
    // credentials) leaves nothing attached.
    void failedStartDetaches()
    {
        writeServices(false);
        CountedSource mouse;
        MeetingRecogniser meeting;
        meeting.setAudioProvider([&mouse] { return &mouse; });
        QVERIFY(!meeting.start(QString(), MEETING));
        QCOMPARE(mouse.listeners(), 0);
    }
};

QTEST_MAIN(TestSpeechRecogniser)
#include "test_speechrecogniser.moc"
