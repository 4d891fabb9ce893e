#pragma once
// Shared by the dispatcher's tests against the fake services: the fake
// maker, dictation, translation and OCR services with a service.ini that
// points at them, a stand-in for the mouse's audio, and a spoken sentence.
#include "base/inifileinf.h"
#include "cloud/audiosource.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/typingqueue.h"
#include "tests/support/fakemouse.h"
#include "tests/fakes/iflytek/fakeiatservice.h"
#include "tests/fakes/maker/fakecredentialservice.h"
#include "tests/fakes/ocr/fakexfyunocr.h"
#include "tests/fakes/translate/fakexfyuntranslator.h"
#include "tests/support/curltestenv.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMutex>
#include <QJsonObject>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace voicefixture {

inline const QString kAppId = QStringLiteral("5f3e9a1b");
inline const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
inline const QString kApiSecret = QStringLiteral("MjlmNzkzNmZkMDQ2OTc0ZDdmNGE2ZWZl");
constexpr quint8 kKey = 0x5c;

// A 140 Hz voiced tone with a syllable envelope, 16 kHz 16-bit mono.
inline QByteArray voicePcm(int ms)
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

// The service corrects itself on the way: 今天 / 今天天汽 / 今天天气 / 不错。
inline IatScript sentence()
{
    using namespace IatReply;
    return IatScript()
        .atFrame(3).send(result(1, "今天", false, 1, "apd"))
        .atFrame(6).send(result(2, "今天天汽", false, 1, "rpl", 1, 1))
        .atFrame(9).send(result(3, "今天天气", false, 1, "rpl", 2, 2))
        .atLastFrame().send(result(4, "不错。", true, 2, "apd"));
}
inline const QString kSentence = QStringLiteral("今天天气不错。");

struct TextField;

// The fake services of one test case; the dictation service is made anew
// for every test (newDictation) so that its sessions start from the first.
struct Services
{
    CurlTestEnv env;
    std::unique_ptr<FakeCredentialService> maker;
    std::unique_ptr<FakeIatService> iat;
    std::unique_ptr<FakeXfyunTranslator> translator;
    std::unique_ptr<FakeXfyunOcr> ocr;
    AudioSource mouse;   // stands in for the mouse's audio

    bool start()
    {
        if (!env.isValid())
            return false;
        translator.reset(new FakeXfyunTranslator(env.ca.serverConfiguration()));
        ocr.reset(new FakeXfyunOcr(env.ca.serverConfiguration()));
        newMaker();
        return true;
    }

    // The maker's service, handing out the credentials of the fakes; on
    // this port (0: any free one).
    void newMaker(quint16 port = 0)
    {
        maker.reset();
        maker.reset(new FakeCredentialService(env.ca.serverConfiguration(), port));
        const CloudFake::IflytekCredentials ots = translator->credentials();
        const CloudFake::IflytekCredentials ocrCreds = ocr->credentials();
        const QJsonObject doc{{"iat_appid", kAppId},          {"iat_appkey", kApiKey},
                              {"iat_appsecret", kApiSecret},  {"ots_appid", ots.appId},
                              {"ots_appkey", ots.apiKey},     {"ots_appsecret", ots.apiSecret},
                              {"ocr_appid", ocrCreds.appId},  {"ocr_appkey", ocrCreds.apiKey},
                              {"ocr_appsecret", ocrCreds.apiSecret}};
        maker->setReply({FakeCredentialService::Mode::Valid, kKey, QJsonDocument(doc).toJson(), 0, {}});
    }

    // trusted false: the service's certificate is not signed by the test CA.
    void newDictation(bool trusted = true)
    {
        iat.reset(new FakeIatService(trusted ? env.ca.serverConfiguration() : env.ca.selfSignedConfiguration()));
        iat->setCredentials(kApiKey, kApiSecret);
        env.ca.writeServiceIni(env.home.path(), {{"maker/adminServer", maker->origin()},
                                                 {"maker/credentialKey", QString::number(kKey)},
                                                 {"iflytek/iatHost", iat->host()},
                                                 {"iflytek/iatMinorLanguageHost", iat->host()},
                                                 {"iflytek/iatInternationalHost", iat->host()},
                                                 {"iflytek/otsHost", translator->host()},
                                                 {"iflytek/ocrHost", ocr->host()},
                                                 {"tencent/asrHost", QStringLiteral("127.0.0.1:9")}});
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("voiceInput"));
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("zh_cn"));
        IniFileInf::setValue(QStringLiteral("country"), QStringLiteral("cn"));
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
    }

    // The mouse's audio reaches the dispatcher's recognisers.
    void attach(FunControlCenter& fcc)
    {
        auto access = std::make_shared<FakeMouse>();
        access->audio = [this] { return &mouse; };
        fcc.setMouse(access);
    }
    // A voice input: the mouse's audio reaches the dispatcher, which types
    // into field.
    void attach(FunControlCenter& fcc, TextField& field);

    // The picture the capture tool hands over: ocr.png in the program
    // directory.
    bool writeCapture(const QByteArray& png)
    {
        QFile file(env.home.filePath(QStringLiteral("ocr.png")));
        return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
    }

    // Holds the voice key, speaks for ms milliseconds, releases the key.
    void speak(FunControlCenter& fcc, int ms)
    {
        fcc.onVoiceKeyLongPress();
        sendVoice(ms);
        fcc.onVoiceKeyRelease();
    }
    // The mouse's audio of ms milliseconds of speech, in receiver-sized chunks.
    void sendVoice(int ms)
    {
        const QByteArray pcm = voicePcm(ms);
        for (int i = 0; i < pcm.size(); i += 240) {
            emit mouse.onAudioData(pcm.mid(i, 240));
            if (i % 4800 == 0)
                QTest::qWait(2);
        }
    }
};

// Whole-sentence mode with short delays: each Ctrl+V records the clipboard's
// text, each release "up".
inline void recordPastes(FunControlCenter& fcc, QStringList& keys)
{
    FunControlCenter::Timing t;
    t.finishDelayMs = 50;
    t.pasteDelayMs = 50;
    fcc.setTiming(t);
    fcc.setPasteKeys({[&keys] { keys << QGuiApplication::clipboard()->text(); }, [&keys] { keys << "up"; }});
    fcc.setDynamicTyping(false);
}

// The focused text field: applies what the typing worker sends.
struct TextField
{
    QMutex mutex;
    QString clipboard;
    QString text;
    int pastes = 0;
    TypingTaskQueue queue;   // last: its worker ends before the text goes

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

    // The dispatcher types into this field through its queue, without
    // pauses, and announces the end of a task 20 ms after the typing.
    void typeFor(FunControlCenter& fcc)
    {
        queue.setActions(actions());
        queue.setTiming({1, 1, 1, 1});
        fcc.setTypingQueue(&queue);
        fcc.setDynamicTyping(true);
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        fcc.setTiming(t);
    }
};

inline void Services::attach(FunControlCenter& fcc, TextField& field)
{
    attach(fcc);
    field.typeFor(fcc);
}

// A PNG signature is all the fake OCR service asks of an image.
inline QByteArray capturePng(const char* name)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(name);
}

// Short delays for a capture's recognition: the OCR request 10 ms after the
// capture, the end of the task 20 ms after the result.
inline void shortCaptureDelays(FunControlCenter& fcc)
{
    FunControlCenter::Timing t;
    t.finishDelayMs = 20;
    t.ocrDelayMs = 10;
    fcc.setTiming(t);
}

} // namespace voicefixture
