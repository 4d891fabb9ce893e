// The dispatcher against the fake services: it fetches its credentials from
// the fake maker service, streams a voice input to the fake dictation
// service and pastes or types the results, has them translated by the fake
// translation service, and has a capture read by the fake OCR service.
#include "app/inifileinf.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/typingqueue.h"
#include "tests/fakes/iflytek/fakeiatservice.h"
#include "tests/fakes/maker/fakecredentialservice.h"
#include "tests/fakes/ocr/fakexfyunocr.h"
#include "tests/fakes/translate/fakexfyuntranslator.h"
#include "tests/support/curltestenv.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QtMath>
#include <QtTest>

namespace {

const QString kAppId = QStringLiteral("5f3e9a1b");
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kApiSecret = QStringLiteral("MjlmNzkzNmZkMDQ2OTc0ZDdmNGE2ZWZl");
constexpr quint8 kKey = 0x5c;

// Stands in for the mouse: emits onAudioData like it.
class AudioSource : public QObject
{
    Q_OBJECT
signals:
    void onAudioData(const QByteArray& pcm);
};

// A 140 Hz voiced tone with a syllable envelope, 16 kHz 16-bit mono.
QByteArray voicePcm(int ms)
{
    const int n = 16 * ms;
    QByteArray out(n * 2, '\0');
    for (int i = 0; i < n; ++i) {
        const double t = i / 16000.0;
        const double env = 0.5 - 0.5 * qCos(2 * M_PI * 4.0 * t);
        const qint16 v = qint16(8000 * env * qSin(2 * M_PI * 140 * t));
        out[2 * i] = char(v & 0xff);
        out[2 * i + 1] = char((v >> 8) & 0xff);
    }
    return out;
}

// The focused text field: applies what the typing worker sends.
struct TextField
{
    QMutex mutex;
    QString clipboard;
    QString text;
    int pastes = 0;

    TypingTaskQueue::Actions actions()
    {
        TypingTaskQueue::Actions a;
        a.setClipboard = [this](const QString& t) { QMutexLocker l(&mutex); clipboard = t; };
        a.pressPaste = [this] { QMutexLocker l(&mutex); text += clipboard; ++pastes; };
        a.releasePaste = [] {};
        a.backspace = [this] { QMutexLocker l(&mutex); text.chop(1); return true; };
        return a;
    }
    QString value() { QMutexLocker l(&mutex); return text; }
};

} // namespace

class TestDispatchDictation : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;
    std::unique_ptr<FakeCredentialService> m_maker;
    std::unique_ptr<FakeIatService> m_iat;
    std::unique_ptr<FakeXfyunTranslator> m_translator;
    std::unique_ptr<FakeXfyunOcr> m_ocr;
    AudioSource m_mouse;

    void speak(FunControlCenter& fcc, int ms)
    {
        fcc.onVoiceKeyLongPress();
        const QByteArray pcm = voicePcm(ms);
        for (int i = 0; i < pcm.size(); i += 240) {
            emit m_mouse.onAudioData(pcm.mid(i, 240));
            if (i % 4800 == 0)
                QTest::qWait(2);
        }
        fcc.onVoiceKeyRelease();
    }

    static IatScript sentence()
    {
        using namespace IatReply;
        return IatScript()
            .atFrame(3).send(result(1, "今天", false, 1, "apd"))
            .atFrame(6).send(result(2, "今天天汽", false, 1, "rpl", 1, 1))
            .atFrame(9).send(result(3, "今天天气", false, 1, "rpl", 2, 2))
            .atLastFrame().send(result(4, "不错。", true, 2, "apd"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        m_maker.reset(new FakeCredentialService(m_env.ca.serverConfiguration()));
        m_translator.reset(new FakeXfyunTranslator(m_env.ca.serverConfiguration()));
        m_ocr.reset(new FakeXfyunOcr(m_env.ca.serverConfiguration()));
        const CloudFake::IflytekCredentials ots = m_translator->credentials();
        const CloudFake::IflytekCredentials ocr = m_ocr->credentials();
        const QJsonObject doc{{"iat_appid", kAppId},          {"iat_appkey", kApiKey},
                              {"iat_appsecret", kApiSecret},  {"ots_appid", ots.appId},
                              {"ots_appkey", ots.apiKey},     {"ots_appsecret", ots.apiSecret},
                              {"ocr_appid", ocr.appId},       {"ocr_appkey", ocr.apiKey},
                              {"ocr_appsecret", ocr.apiSecret}};
        m_maker->setReply({FakeCredentialService::Mode::Valid, kKey, QJsonDocument(doc).toJson(), 0, {}});
    }

    void init()
    {
        m_iat.reset(new FakeIatService(m_env.ca.serverConfiguration()));
        m_iat->setCredentials(kApiKey, kApiSecret);
        m_env.ca.writeServiceIni(m_env.home.path(), {{"maker/adminServer", m_maker->origin()},
                                                     {"maker/credentialKey", QString::number(kKey)},
                                                     {"iflytek/iatHost", m_iat->host()},
                                                     {"iflytek/iatMinorLanguageHost", m_iat->host()},
                                                     {"iflytek/iatInternationalHost", m_iat->host()},
                                                     {"iflytek/otsHost", m_translator->host()},
                                                     {"iflytek/ocrHost", m_ocr->host()},
                                                     {"tencent/asrHost", QStringLiteral("127.0.0.1:9")}});
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("voiceInput"));
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("zh_cn"));
        IniFileInf::setValue(QStringLiteral("country"), QStringLiteral("cn"));
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
    }

    void cleanup() { m_iat.reset(); }

    void voiceTranslationTypesTheTranslation()
    {
        using namespace IatReply;
        m_iat->addSession(IatScript().atLastFrame().send(result(1, "你好", true, 2, "apd")));
        m_translator->addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("translationKey"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
        FunControlCenter fcc;
        FunControlCenter::MouseHooks hooks;
        hooks.audioSource = [this] { return &m_mouse; };
        fcc.setMouseHooks(hooks);
        TextField field;
        TypingTaskQueue queue;
        queue.setActions(field.actions());
        queue.setTiming({1, 1, 1, 1});
        fcc.setTypingQueue(&queue);
        QSignalSpy shown(&fcc, &FunControlCenter::speechWindowTraText);

        speak(fcc, 600);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("hello"));
        QTRY_COMPARE(field.value(), QStringLiteral("hello"));
    }

    void captureIsReadAndTranslated()
    {
        // A PNG signature is all the fake asks of an image.
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("capture-1");
        QFile file(m_env.home.filePath(QStringLiteral("ocr.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        m_ocr->addImage(png, QStringLiteral("图片文字"));
        m_translator->addTranslation(QStringLiteral("图片文字"), QStringLiteral("ja"), QStringLiteral("画像の文字"));
        IniFileInf::setValue(QStringLiteral("ocrtargetlangstr"), QStringLiteral("ja"));
        FunControlCenter fcc;
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.ocrDelayMs = 10;
        fcc.setTiming(t);
        QSignalSpy ocr(&fcc, &FunControlCenter::ocrCallback);
        QSignalSpy ocrTra(&fcc, &FunControlCenter::ocrTraCallback);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        fcc.onCaptureResult(1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(ocr.count(), 1);
        QCOMPARE(ocr.at(0).at(0).toString(), QStringLiteral("图片文字"));
        QCOMPARE(ocr.at(0).at(1).value<SENCE_TYPE>(), SCREENSHOT_TRANSLATION);
        QCOMPARE(ocrTra.count(), 1);
        QCOMPARE(ocrTra.at(0).at(0).toString(), QStringLiteral("画像の文字"));
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), SCREENSHOT_TRANSLATION);
    }

    void wholeSentenceIsPasted()
    {
        m_iat->addSession(sentence());
        FunControlCenter fcc;
        FunControlCenter::MouseHooks hooks;
        hooks.audioSource = [this] { return &m_mouse; };
        fcc.setMouseHooks(hooks);
        FunControlCenter::Timing t;
        t.finishDelayMs = 50;
        t.pasteDelayMs = 50;
        fcc.setTiming(t);
        QStringList keys;
        fcc.setPasteKeys({[&] { keys << QGuiApplication::clipboard()->text(); }, [&] { keys << "up"; }});
        fcc.setDynamicTyping(false);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(keys, (QStringList{"今天天气不错。", "up"}));
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), VOICE_INPUT);
        // The dictation client got the fetched credentials and the options.
        const QJsonObject first = m_iat->sessions().at(0).frames.first();
        QCOMPARE(first.value("common").toObject().value("app_id").toString(), kAppId);
        QCOMPARE(first.value("business").toObject().value("ptt").toInt(), 1);
    }

    void dynamicTypingTypesTheSameText()
    {
        m_iat->addSession(sentence());
        FunControlCenter fcc;
        FunControlCenter::MouseHooks hooks;
        hooks.audioSource = [this] { return &m_mouse; };
        fcc.setMouseHooks(hooks);
        TextField field;
        TypingTaskQueue queue;
        queue.setActions(field.actions());
        queue.setTiming({1, 1, 1, 1});
        fcc.setTypingQueue(&queue);
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        fcc.setTiming(t);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(field.value(), QStringLiteral("今天天气不错。"));
        QVERIFY(field.pastes >= 3);   // typed piece by piece, not at the end
    }
};

QTEST_MAIN(TestDispatchDictation)
#include "test_dispatchdictation.moc"
