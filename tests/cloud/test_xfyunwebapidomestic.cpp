#include "cloud/audiosource.h"
#include "cloud/xfyunwebapidomestic.h"
#include "tests/fakes/iflytek/fakeiatservice.h"
#include "tests/fakes/testca.h"
#include "tests/support/logcapture.h"

#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtMath>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(IatScript)

namespace {

const QString kAppId = QStringLiteral("5f3e9a1b");
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kApiSecret = QStringLiteral("MjlmNzkzNmZkMDQ2OTc0ZDdmNGE2ZWZl");

// Voiced, speech-like PCM: a 140 Hz glottal pulse train through two
// formant-like resonances with a syllable envelope. 16 kHz, 16-bit LE, mono.
QByteArray speechLikePcm(int ms)
{
    const int n = 16 * ms;
    QByteArray out(n * 2, '\0');
    for (int i = 0; i < n; ++i) {
        const double t = i / 16000.0;
        const double envelope = 0.5 - 0.5 * qCos(2 * M_PI * 4.0 * t);
        const double f0 = 140.0 + 20.0 * qSin(2 * M_PI * 1.5 * t);
        double s = 0;
        for (int h = 1; h <= 12; ++h) {
            const double f = h * f0;
            const double formant = qExp(-qPow((f - 700) / 180, 2)) + 0.6 * qExp(-qPow((f - 1200) / 250, 2));
            s += (0.15 + formant) / h * qSin(2 * M_PI * f * t);
        }
        const qint16 v = qint16(qBound(-32767.0, 9000 * envelope * s, 32767.0));
        out[2 * i] = char(v & 0xff);
        out[2 * i + 1] = char((v >> 8) & 0xff);
    }
    return out;
}

// A voiced recording made by sox when it is installed (a 140 Hz sawtooth
// through a low-pass with a syllable tremolo), else the generated one.
QByteArray recordedPcm(int ms)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {"-n", "-t", "raw", "-r", "16000", "-e", "signed-integer", "-b", "16", "-c", "1",
                                      "-L", "-", "synth", QString::number(ms / 1000.0), "sawtooth", "140", "lowpass",
                                      "1200", "tremolo", "4", "90"});
    if (sox.waitForFinished(10000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0) {
        const QByteArray pcm = sox.readAllStandardOutput();
        if (pcm.size() == ms * 32)
            return pcm;
    }
    return speechLikePcm(ms);
}

// Stands in for the mouse's audio, hooked to the client as its owner hooks it.
using FakeAudioSource = AudioSource;

struct Result
{
    QZASRResultType type;
    QString text;
};

} // namespace

// The dictation client against the fake dictation service over TLS on
// 127.0.0.1: framing and pacing, correction, errors, release timing,
// consecutive utterances, long audio and signing.
class TestXFYunWebApiDomestic : public QObject
{
    Q_OBJECT
    TestCa m_ca;
    QTemporaryDir m_home;
    std::unique_ptr<FakeIatService> m_fake;
    std::unique_ptr<XFYunWebApiDomestic> m_client;
    std::unique_ptr<QSignalSpy> m_spy;
    FakeAudioSource m_source;

    QList<Result> results() const
    {
        QList<Result> out;
        for (const QList<QVariant>& args : *m_spy) {
            if (!args.at(0).toBool())
                qWarning("check flag false");
            out.append({args.at(2).value<QZASRResultType>(), args.at(1).toString()});
        }
        return out;
    }
    QStringList texts(QZASRResultType type) const
    {
        QStringList out;
        for (const Result& r : results())
            if (r.type == type)
                out << r.text;
        return out;
    }
    int count(QZASRResultType type) const { return texts(type).size(); }

    void feed(const QByteArray& pcm, int chunk = 240)
    {
        for (int i = 0; i < pcm.size(); i += chunk)
            emit m_source.onAudioData(pcm.mid(i, chunk));
    }
    // host:port on 127.0.0.1 where nobody listens.
    static QString closedAddress()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return QString();
        return QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    }
    static QString queryValue(const QUrl& url, const QString& key)
    {
        return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        qRegisterMetaType<XFYunWebApiDomestic::QZASRResultType>("XFYunWebApiDomestic::QZASRResultType");
    }

    void init()
    {
        m_fake.reset(new FakeIatService(m_ca.serverConfiguration()));
        m_fake->setCredentials(kApiKey, kApiSecret);
        m_ca.writeServiceIni(m_home.path(), {{"iflytek/iatHost", m_fake->host()},
                                             {"iflytek/iatMinorLanguageHost", m_fake->host()},
                                             {"iflytek/iatInternationalHost", m_fake->host()}});
        m_client.reset(new XFYunWebApiDomestic);
        m_client->setAppId(kAppId);
        m_client->setApiKey(kApiKey);
        m_client->setApiSecret(kApiSecret);
        m_client->setPacingInterval(2);
        m_client->setReconnectPolicy(3, 1);
        connect(&m_source, &AudioSource::onAudioData, m_client.get(), &XFYunWebApiDomestic::receiveAudio);
        m_spy.reset(new QSignalSpy(m_client.get(), &XFYunWebApiDomestic::mAudioResultBlock));
    }

    void cleanup()
    {
        m_spy.reset();
        m_client.reset();
        m_fake.reset();
    }

    // 240-byte chunks make 960-byte frames; a bigger chunk that crosses the
    // threshold makes one longer frame; a remainder under 960 bytes at the
    // release is never sent; the last frame carries no audio.
    void framing_data()
    {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<QList<int>>("frames"); // audio bytes of each frame before the last
        QTest::newRow("240-byte chunks") << QList<int>{240, 240, 240, 240, 240, 240, 240, 240, 240}
                                         << QList<int>{960, 960};
        QTest::newRow("720 then 960") << QList<int>{720, 960} << QList<int>{1680};
        QTest::newRow("one large chunk") << QList<int>{5000, 100} << QList<int>{5000};
        QTest::newRow("only a remainder") << QList<int>{500, 400} << QList<int>{};
    }

    void framing()
    {
        QFETCH(QList<int>, chunks);
        QFETCH(QList<int>, frames);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "好", true, 2, "apd")));
        m_client->setPtt(0);
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50); // the connection is up on the client's side too
        const QByteArray pcm = speechLikePcm(2000);
        int at = 0;
        for (int size : chunks) {
            emit m_source.onAudioData(pcm.mid(at, size));
            at += size;
        }
        m_client->stopRecognition();
        if (frames.isEmpty()) {
            // Nothing complete to send: the session ends without a frame.
            QTRY_VERIFY(m_fake->sessions().at(0).closed);
            QCOMPARE(m_fake->sessions().at(0).frames.size(), 0);
            QTRY_COMPARE(count(QZASRResultType::Error), 1);
            return;
        }
        QTRY_COMPARE(count(QZASRResultType::Finish), 1);
        const IatSessionRecord s = m_fake->sessions().at(0);
        QCOMPARE(s.textMessages, 0); // audio goes as binary messages
        QCOMPARE(s.frames.size(), frames.size() + 1);
        int sent = 0;
        for (int i = 0; i < frames.size(); ++i) {
            const QJsonObject data = s.frames.at(i).value("data").toObject();
            QCOMPARE(data.value("status").toInt(), i == 0 ? 0 : 1);
            QCOMPARE(s.frames.at(i).contains("common"), i == 0);
            QCOMPARE(QByteArray::fromBase64(data.value("audio").toString().toLatin1()).size(), frames.at(i));
            sent += frames.at(i);
        }
        const QJsonObject first = s.frames.first();
        QCOMPARE(first.value("common").toObject().value("app_id").toString(), kAppId);
        QCOMPARE(first.value("business").toObject().value("ptt").toInt(), 0);
        QCOMPARE(first.value("business").toObject().value("vad_eos").toInt(), 10000);
        const QJsonObject last = s.frames.last().value("data").toObject();
        QCOMPARE(last.value("status").toInt(), 2);
        QCOMPARE(last.value("audio").toString(), QString(""));
        QCOMPARE(s.audio(), pcm.left(sent));
    }

    // A backlog is paced: one frame per interval, not all at once.
    void pacing()
    {
        m_client->setPacingInterval(20);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "好", true, 2)));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(240), 960); // eight frames queued before the connection is up
        m_client->stopRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(count(QZASRResultType::Finish), 1, 10000);
        const IatSessionRecord s = m_fake->sessions().at(0);
        QCOMPARE(s.frames.size(), 9);
        QCOMPARE(s.audio(), speechLikePcm(240));
        // First frame at the connection, then seven paced frames and the last.
        QVERIFY2(s.frameTimes.last() - s.frameTimes.first() >= 8 * 20 * 9 / 10,
                 qPrintable(QString::number(s.frameTimes.last() - s.frameTimes.first())));
    }

    // A recording streamed as the receiver delivers it (240-byte chunks)
    // while the service corrects itself: the whole audio arrives in order
    // and the corrected text comes out.
    void recordingEndToEnd()
    {
        using namespace IatReply;
        m_fake->addSession(IatScript()
                               .atFrame(3).send(result(1, "今天", false, 1, "apd"))
                               .atFrame(6).send(result(2, "今天天汽", false, 1, "rpl", 1, 1))
                               .atFrame(9).send(result(3, "今天天气", false, 1, "rpl", 2, 2))
                               .atLastFrame().send(result(4, "不错。", true, 2, "apd")));
        const QByteArray pcm = recordedPcm(1500);
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        for (int i = 0; i < pcm.size(); i += 240) {
            emit m_source.onAudioData(pcm.mid(i, 240));
            if (i % 2400 == 0)
                QTest::qWait(5);
        }
        m_client->stopRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(count(QZASRResultType::Finish), 1, 10000);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{"今天天气不错。"});
        QCOMPARE(texts(QZASRResultType::Continue), (QStringList{"今天天汽", "今天天气"}));
        QCOMPARE(texts(QZASRResultType::Confirm), (QStringList{"今天", "不错。"}));
        const IatSessionRecord s = m_fake->sessions().at(0);
        QCOMPARE(s.audio(), pcm); // 1500 ms is a whole number of 960-byte frames
        QCOMPARE(s.lastFrames(), 1);
        QCOMPARE(count(QZASRResultType::Error), 0);
    }

    // Replies of one session, all played when the last frame arrives; the
    // final text is what the results say after every replacement.
    void correction_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QStringList>("continues");
        using namespace IatReply;
        QTest::newRow("first result is the last")
            << QList<QByteArray>{result(1, "今天", true, 2, "apd")} << "今天" << QStringList{};
        QTest::newRow("replacement then append")
            << QList<QByteArray>{result(1, "A", false, 1, "apd"), result(2, "AB", false, 1, "rpl", 1, 1),
                                 result(3, "C", false, 1, "apd"), result(4, "。", true, 2, "apd")}
            << "ABC。" << QStringList{"AB"};
        QTest::newRow("replacement over two results")
            << QList<QByteArray>{result(1, "今天", false, 1, "apd"), result(2, "天汽", false, 1, "apd"),
                                 result(3, "今天天气", false, 1, "rpl", 1, 2), result(4, "很好", false, 1, "apd"),
                                 result(5, "很好。", true, 2, "rpl", 4, 4)}
            << "今天天气很好。" << QStringList{"今天天气", "很好。"};
        QTest::newRow("replacement of the tail only")
            << QList<QByteArray>{result(1, "我们", false, 1, "apd"), result(2, "去把", false, 1, "apd"),
                                 result(3, "去吧", false, 1, "rpl", 2, 2), result(4, "", true, 2, "apd")}
            << "我们去吧" << QStringList{"去吧"};
        QTest::newRow("without correction")
            << QList<QByteArray>{result(1, "你好"), result(2, "世界"), result(3, "。", true, 2)} << "你好世界。"
            << QStringList{};
    }

    void correction()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QString, finish);
        QFETCH(QStringList, continues);
        IatScript script;
        script.atLastFrame();
        for (const QByteArray& r : replies)
            script.send(r);
        m_fake->addSession(script);
        LogCapture log;
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(300));
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::Finish), 1);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(30);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{finish});
        QCOMPARE(texts(QZASRResultType::ShowText).last(), finish);
        QCOMPARE(texts(QZASRResultType::Continue), continues);
        QCOMPARE(count(QZASRResultType::Error), 0);
        QCOMPARE(m_fake->sessions().size(), 1); // released: no next-utterance connection
        QCOMPARE(m_fake->sessions().at(0).clientCloseCode, 1000);
        // Recognised text and credentials never reach the log.
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(finish.left(2)), qPrintable(line));
            QVERIFY(!line.contains(kApiSecret) && !line.contains(kApiKey));
            QVERIFY(!line.contains("authorization"));
        }
    }

    void nothingRecognised()
    {
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "", true, 2, "apd")).close());
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(100));
        m_client->stopRecognition();
        QTRY_VERIFY(m_fake->sessions().value(0).closed);
        QTest::qWait(50);
        QCOMPARE(count(QZASRResultType::Finish), 0);
        QCOMPARE(texts(QZASRResultType::Error), QStringList{"您好像没有说话或者按键时间过短"});
    }

    // A service error code gives exactly one Error, in words the user
    // reads (the code goes to the log); the client leaves the connection to
    // the service, and its closing adds no second Error.
    void serviceErrorCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::newRow("invalid handle") << 10165 << int(servicefailure::Kind::ServiceError);
        QTest::newRow("no permission") << 10105 << int(servicefailure::Kind::KeyRefused);
        QTest::newRow("not authorised") << 11200 << int(servicefailure::Kind::KeyRefused);
    }
    void serviceErrorCode()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        LogCapture log;
        m_fake->addSession(IatScript().atFrame(1).send(IatReply::error(code, "invalid handle")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(200));
        QTRY_COMPARE(count(QZASRResultType::Error), 1);
        QCOMPARE(texts(QZASRResultType::Error), QStringList{servicefailure::text(servicefailure::Kind(kind))});
        QVERIFY(log.contains(QStringLiteral("dictation failed:")) && log.contains(QStringLiteral("code %1").arg(code)));
        QTest::qWait(100);
        QVERIFY(!m_fake->sessions().at(0).closed);
        m_fake->closeSession(0, 1011);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(50);
        QCOMPARE(m_spy->size(), 1);
    }

    // The key released before the connection is up: without audio the
    // client closes at once and reports that nothing was said; audio that
    // was already recorded is still sent and recognised.
    void releaseBeforeConnect_data()
    {
        QTest::addColumn<int>("audioMs");
        QTest::newRow("no audio") << 0;
        QTest::newRow("audio recorded") << 300;
    }

    void releaseBeforeConnect()
    {
        QFETCH(int, audioMs);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "好的", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(audioMs));
        m_client->stopRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(50);
        const IatSessionRecord s = m_fake->sessions().at(0);
        if (audioMs == 0) {
            QCOMPARE(s.frames.size(), 0);
            QCOMPARE(s.clientCloseCode, 1000);
            QCOMPARE(texts(QZASRResultType::Error), QStringList{"您好像没有说话或者按键时间过短"});
            QCOMPARE(count(QZASRResultType::Finish), 0);
        } else {
            QCOMPARE(s.lastFrames(), 1);
            QCOMPARE(s.audio(), speechLikePcm(audioMs).left(s.audio().size()));
            QVERIFY(s.audio().size() >= 9600 - 960);
            QCOMPARE(texts(QZASRResultType::Finish), QStringList{"好的"});
            QCOMPARE(count(QZASRResultType::Error), 0);
        }
    }

    // The service ends an utterance while the key is held (its end of speech
    // after silence, or its session limit): the client signs again and
    // opens a connection for the next one, with or without dynamic
    // correction, so every word of the hold is recognised. The old
    // connection's closing neither reports an error nor loses the audio;
    // the next utterance's text follows the first by the rule for joining
    // sentences.
    void nextUtteranceWhileHeld_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pgs");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("finals");
        QTest::newRow("dynamic correction") << "zh_cn" << "apd" << QStringList{"第一句", "第二句"}
                                            << QStringList{"第一句", "第二句"};
        QTest::newRow("plain") << "en_us" << "" << QStringList{"hello world.", "see you tomorrow."}
                               << QStringList{"hello world.", " see you tomorrow."};
    }
    void nextUtteranceWhileHeld()
    {
        QFETCH(QString, language);
        QFETCH(QString, pgs);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, finals);
        m_fake->addSession(IatScript().atFrame(3).send(IatReply::result(1, spoken.at(0), true, 2, pgs)));
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, spoken.at(1), true, 2, pgs)));
        m_client->startRecognition(language, false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        feed(speechLikePcm(200));
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(50);
        feed(speechLikePcm(300));
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::Finish), 2);
        QTRY_VERIFY(m_fake->sessions().at(1).closed);
        QTest::qWait(50);
        QCOMPARE(texts(QZASRResultType::Finish), finals);
        QCOMPARE(count(QZASRResultType::Error), 0);
        const IatSessionRecord second = m_fake->sessions().at(1);
        QVERIFY(second.frames.size() >= 5);
        QVERIFY(second.frames.first().contains("common"));
        QCOMPARE(second.lastFrames(), 1);
        // Nothing fed after the first utterance's end is lost.
        QVERIFY(second.audio().size() >= speechLikePcm(300).size() - 960);
    }

    // Released on the next utterance's connection without saying more: the
    // hold already gave its text, so no nothing-said error follows.
    void nextUtteranceNothingMore()
    {
        m_fake->addSession(IatScript().atFrame(2).send(IatReply::result(1, "说完了", true, 2, "apd")));
        m_fake->addSession(IatScript());
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(120));
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QTest::qWait(50);
        m_client->stopRecognition();
        QTRY_VERIFY(m_fake->sessions().at(1).closed);
        QTest::qWait(50);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{"说完了"});
        QCOMPARE(count(QZASRResultType::Error), 0);
        QCOMPARE(m_fake->sessions().at(1).frames.size(), 0);
    }

    // A new start while a session is open (here a silent one) keeps it for
    // its final reply; the service never gives it, so after the bound one
    // message says that the rest was not recognised in time, before the
    // new utterance's text, and the old connection is closed.
    void restartWhileOpen()
    {
        m_client->setFinishingGrace(300);
        m_fake->addSession(IatScript()); // silence
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "再来", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(200));
        m_client->stopRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTRY_COMPARE(m_fake->sessions().at(0).lastFrames(), 1);
        QTest::qWait(50);
        QCOMPARE(m_spy->size(), 0); // the service stays silent; no time-out of the client's own
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        const QByteArray pcm = speechLikePcm(240);
        feed(pcm);
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::Finish), 1);
        QTRY_VERIFY(m_fake->sessions().at(1).closed);
        QTest::qWait(50);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{"再来"});
        QCOMPARE(texts(QZASRResultType::Error), QStringList{streaming::Handover::lateMessage()});
        QCOMPARE(results().first().type, QZASRResultType::Error);
        // The audio is hooked once however often the client starts.
        QCOMPARE(m_fake->sessions().at(1).audio(), pcm);
        // After the session the client takes no audio: nothing more is queued or sent.
        feed(speechLikePcm(100));
        QTest::qWait(50);
        QCOMPARE(m_fake->sessions().size(), 2);
        QCOMPARE(m_fake->sessions().at(1).audio(), pcm);
    }

    // A new press while the previous utterance still waits for its final
    // reply: that reply is still delivered, before anything of the new
    // utterance, each final exactly once; with no reply within the bound
    // what was recognised of the old utterance is still delivered, with one
    // message that the rest was not recognised in time.
    void supersededUtteranceKeepsItsFinal_data()
    {
        QTest::addColumn<QString>("lateFinal"); // when session 0's final comes
        QTest::addColumn<int>("graceMs");
        QTest::addColumn<QStringList>("finals");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("before the new final") << "before" << 5000 << QStringList{"第一句", "第二句"} << QStringList();
        QTest::newRow("after the new final") << "after" << 5000 << QStringList{"第一句", "第二句"} << QStringList();
        // The program's own bound (0: not set by the test).
        QTest::newRow("4.5 s late, within the bound") << "late" << 0 << QStringList{"第一句", "第二句"}
                                                      << QStringList();
        QTest::newRow("never: what was recognised, and a message") << "never" << 1500
                                                                   << QStringList{"第一", "第二句"}
                                                                   << QStringList{streaming::Handover::lateMessage()};
    }
    void supersededUtteranceKeepsItsFinal()
    {
        QFETCH(QString, lateFinal);
        QFETCH(int, graceMs);
        QFETCH(QStringList, finals);
        QFETCH(QStringList, errors);
        if (graceMs > 0)
            m_client->setFinishingGrace(graceMs);
        m_fake->addSession(IatScript().atFrame(1).send(IatReply::result(1, "第一", false, 1, "apd")));
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "第二句", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        feed(speechLikePcm(200));
        m_client->stopRecognition();
        QTRY_COMPARE(m_fake->sessions().at(0).lastFrames(), 1);
        QTRY_COMPARE(texts(QZASRResultType::ShowText), QStringList{"第一"});

        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QVERIFY(!m_fake->sessions().at(0).closed);
        const QByteArray final0 = IatReply::result(2, "句", true, 2, "apd");
        if (lateFinal == "before")
            m_fake->sendToSession(0, final0);
        feed(speechLikePcm(200));
        m_client->stopRecognition();
        QTRY_COMPARE(m_fake->sessions().at(1).lastFrames(), 1);
        if (lateFinal == "after" || lateFinal == "late") {
            QTest::qWait(lateFinal == "late" ? 4500 : 100);
            QCOMPARE(count(QZASRResultType::Finish), 0); // held behind the old utterance
            m_fake->sendToSession(0, final0);
        }
        QTRY_COMPARE(count(QZASRResultType::Finish), finals.size());
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(50);
        QCOMPARE(texts(QZASRResultType::Finish), finals);
        QCOMPARE(texts(QZASRResultType::Error), errors);
        // Nothing of the new utterance comes before the old one's final.
        const QList<Result> all = results();
        int firstNew = -1, lastOld = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).text.startsWith(QStringLiteral("第二")) && firstNew < 0)
                firstNew = i;
            if (all.at(i).text.startsWith(QStringLiteral("第一")) || all.at(i).text == QStringLiteral("句")
                || all.at(i).type == QZASRResultType::Error)
                lastOld = i;
        }
        QVERIFY(firstNew > lastOld);
        QCOMPARE(m_fake->sessions().size(), 2);
    }

    // Long audio: after the frame limit a session ends with a last frame
    // and the next one is signed afresh; nothing queued is lost and the end
    // marker comes once, after the last result.
    void longAudioOverTwoSessions()
    {
        int tick = 0;
        const QDateTime base(QDate(2026, 12, 17), QTime(3, 0, 0), Qt::UTC);
        m_client->setClock([&tick, base] { return base.addSecs(tick++); });
        m_fake->setClock([base] { return base.addSecs(5); });
        m_client->setLongAudioFrameLimit(5);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "第一段", true, 2, "apd")));
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "第二段", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        const QByteArray pcm = speechLikePcm(300); // ten frames
        feed(pcm);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QTRY_VERIFY(m_fake->sessions().at(1).frames.size() >= 4);
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::EndOfAudio), 1);
        QTRY_VERIFY(m_fake->sessions().at(1).closed);
        QTest::qWait(50);
        const IatSessionRecord a = m_fake->sessions().at(0);
        const IatSessionRecord b = m_fake->sessions().at(1);
        QCOMPARE(a.frames.size(), 1 + 5 + 1); // first, five paced, last
        QCOMPARE(b.frames.size(), 1 + 3 + 1);
        QCOMPARE(a.lastFrames(), 1);
        QVERIFY(b.frames.first().contains("common"));
        QCOMPARE(b.lastFrames(), 1);
        QCOMPARE(a.audio() + b.audio(), pcm);
        QVERIFY(queryValue(a.requestUrl, "date") != queryValue(b.requestUrl, "date"));
        QCOMPARE(texts(QZASRResultType::Finish), (QStringList{"第一段", "第一段第二段"}));
        QCOMPARE(results().last().type, QZASRResultType::EndOfAudio);
        QCOMPARE(results().last().text, QString());
        QCOMPARE(count(QZASRResultType::Error), 0);
        QCOMPARE(m_fake->sessions().size(), 2);
    }

    // A long recording goes to the service in sessions of less than the 60 s
    // it recognises, so nothing past a session's limit is lost.
    void longAudioSessionsStayUnderTheServiceLimit()
    {
        m_client->setPacingInterval(1);
        m_fake->setDefaultScript(IatScript().atLastFrame().send(IatReply::result(1, "段", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QByteArray pcm(150 * 32000, '\0');
        for (int i = 0; i < pcm.size(); i += 2)
            pcm[i] = char(i / 2 % 251);   // every sample tells where it belongs
        feed(pcm, 9600);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 3, 20000);
        m_client->stopRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(count(QZASRResultType::EndOfAudio), 1, 20000);
        QByteArray recognised;
        for (const IatSessionRecord& session : m_fake->sessions()) {
            QVERIFY2(session.audio().size() <= IatSessionRecord::kMaxSessionAudioBytes,
                     qPrintable(QString::number(session.audio().size())));
            recognised += session.recognisedAudio();
        }
        QCOMPARE(recognised.size(), pcm.size());
        QVERIFY(recognised == pcm);
        QCOMPARE(count(QZASRResultType::Error), 0);
    }

    // The service takes the last frame and never answers: after the bound
    // the session ends with one Error, whatever came before.
    void silentAfterLastFrame_data()
    {
        QTest::addColumn<bool>("partial");
        QTest::newRow("nothing recognised") << false;
        QTest::newRow("partial text") << true;
    }
    void silentAfterLastFrame()
    {
        QFETCH(bool, partial);
        m_client->setFinalTimeout(150);
        IatScript script;
        if (partial)
            script.atFrame(1).send(IatReply::result(1, "半句", false, 1, "apd"));
        m_fake->addSession(script);
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(200));
        m_client->stopRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTRY_COMPARE(m_fake->sessions().at(0).lastFrames(), 1);
        QTRY_COMPARE(count(QZASRResultType::Error), 1);
        QTRY_VERIFY(m_fake->sessions().at(0).closed);
        QTest::qWait(200);
        QCOMPARE(texts(QZASRResultType::Error), QStringList{servicefailure::text(servicefailure::Kind::NoAnswer)});
        QCOMPARE(count(QZASRResultType::Finish), 0);
    }

    // Released while a rolled-over session is still closing, with audio
    // queued: that audio and the end marker still go out in a new session.
    void longAudioReleasedDuringRollover()
    {
        m_client->setLongAudioFrameLimit(2);
        m_fake->addSession(IatScript()); // answered by hand below
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "乙", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        const QByteArray pcm = speechLikePcm(180); // six frames
        emit m_source.onAudioData(pcm.left(960));
        for (int i = 1; i < 6; ++i)
            emit m_source.onAudioData(pcm.mid(i * 960, 960));
        QTRY_COMPARE(m_fake->sessions().at(0).lastFrames(), 1);
        m_client->stopRecognition();
        m_fake->sendToSession(0, IatReply::result(1, "甲", true, 2, "apd"));
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 2, 10000);
        QTRY_COMPARE(count(QZASRResultType::EndOfAudio), 1);
        QTest::qWait(50);
        const IatSessionRecord a = m_fake->sessions().at(0);
        const IatSessionRecord b = m_fake->sessions().at(1);
        QCOMPARE(a.frames.size(), 1 + 2 + 1);
        QCOMPARE(b.frames.size(), 3 + 1);
        QCOMPARE(a.audio() + b.audio(), pcm);
        QCOMPARE(texts(QZASRResultType::Finish), (QStringList{"甲", "甲乙"}));
        QCOMPARE(results().last().type, QZASRResultType::EndOfAudio);
        QCOMPARE(count(QZASRResultType::Error), 0);
    }

    // A reopened long-audio session that the service keeps refusing: the
    // client stops after three attempts with one Error.
    void longAudioReopenGivesUp()
    {
        m_client->setLongAudioFrameLimit(2);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "甲", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        m_fake->setCredentials(kApiKey, QStringLiteral("another secret"));
        feed(speechLikePcm(300));
        QTRY_COMPARE(count(QZASRResultType::Error), 1);
        QTest::qWait(100);
        QCOMPARE(m_fake->refusals().size(), 3);
        QCOMPARE(count(QZASRResultType::Error), 1);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{"甲"});
        // The client takes no more audio: more audio opens nothing.
        feed(speechLikePcm(100));
        QTest::qWait(50);
        QCOMPARE(m_fake->refusals().size(), 3);
        QCOMPARE(m_fake->sessions().size(), 1);
    }

    // The last session of a released long recording fails: its error is
    // reported (not hidden behind earlier text or the nothing-said text),
    // and the end marker still comes, last.
    void longAudioLastSessionFails_data()
    {
        QTest::addColumn<bool>("earlierText");
        QTest::newRow("after a result") << true;
        QTest::newRow("without any result") << false;
    }

    void longAudioLastSessionFails()
    {
        QFETCH(bool, earlierText);
        IatScript script;
        if (earlierText)
            script.atFrame(1).send(IatReply::result(1, "甲", false, 1, "apd"));
        script.atLastFrame().send(IatReply::error(10800, "over max connect limit")).close(1011);
        m_fake->addSession(script);
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        feed(speechLikePcm(120));
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::EndOfAudio), 1);
        QTest::qWait(100);
        QCOMPARE(texts(QZASRResultType::Error), QStringList{servicefailure::text(servicefailure::Kind::ServiceError)});
        QCOMPARE(results().last().type, QZASRResultType::EndOfAudio);
        QCOMPARE(count(QZASRResultType::EndOfAudio), 1);
        QCOMPARE(m_fake->sessions().size(), 1);
    }

    // A long recording whose next session cannot be opened gives up with one
    // Error; the end marker still comes once the key is released, whether
    // that was before or after the client gave up.
    void longAudioGivesUpThenEnds_data()
    {
        QTest::addColumn<bool>("releasedFirst");
        QTest::newRow("released during the rollover") << true;
        QTest::newRow("released after giving up") << false;
    }

    void longAudioGivesUpThenEnds()
    {
        QFETCH(bool, releasedFirst);
        const QString closed = closedAddress();
        QVERIFY(!closed.isEmpty());
        m_client->setLongAudioFrameLimit(2);
        m_fake->addSession(IatScript()); // answered by hand below
        m_client->startRecognition(QStringLiteral("zh_cn"), true);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(50);
        feed(speechLikePcm(180), 960); // six frames: three stay queued at the rollover
        QTRY_COMPARE(m_fake->sessions().at(0).lastFrames(), 1);
        m_ca.writeServiceIni(m_home.path(), {{"iflytek/iatHost", closed}});
        if (releasedFirst)
            m_client->stopRecognition();
        m_fake->sendToSession(0, IatReply::result(1, "甲", true, 2, "apd"));
        QTRY_COMPARE_WITH_TIMEOUT(count(QZASRResultType::Error), 1, 5000);
        if (!releasedFirst) {
            QTest::qWait(50);
            QCOMPARE(count(QZASRResultType::EndOfAudio), 0); // the key is still held
            m_client->stopRecognition();
        }
        QTRY_COMPARE(count(QZASRResultType::EndOfAudio), 1);
        QTest::qWait(100);
        QCOMPARE(count(QZASRResultType::Error), 1);
        QCOMPARE(count(QZASRResultType::EndOfAudio), 1);
        QCOMPARE(results().last().type, QZASRResultType::EndOfAudio);
        QCOMPARE(texts(QZASRResultType::Finish), QStringList{"甲"});
    }

    // Nobody listens at the service's address (the connection is refused
    // before any disconnection could be reported): one Error ends the
    // recording, also when a long recording tries to open its next session,
    // and the client takes no more audio.
    void serviceUnreachable_data()
    {
        QTest::addColumn<bool>("longAudio");
        QTest::newRow("short recording") << false;
        QTest::newRow("long recording, next session") << true;
    }

    void serviceUnreachable()
    {
        QFETCH(bool, longAudio);
        const QString closed = closedAddress();
        QVERIFY(!closed.isEmpty());
        const QMap<QString, QString> unreachable{{"iflytek/iatHost", closed},
                                                 {"iflytek/iatMinorLanguageHost", closed},
                                                 {"iflytek/iatInternationalHost", closed}};
        if (longAudio) {
            m_client->setLongAudioFrameLimit(2);
            m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "甲", true, 2, "apd")));
            m_client->startRecognition(QStringLiteral("zh_cn"), true);
            QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
            QTest::qWait(50);
            m_ca.writeServiceIni(m_home.path(), unreachable);
            feed(speechLikePcm(300));
            QTRY_VERIFY(m_fake->sessions().at(0).closed);
        } else {
            m_ca.writeServiceIni(m_home.path(), unreachable);
            m_client->startRecognition(QStringLiteral("zh_cn"), false);
            feed(speechLikePcm(100));
        }
        QTRY_COMPARE_WITH_TIMEOUT(count(QZASRResultType::Error), 1, 5000);
        QTest::qWait(100);
        QCOMPARE(count(QZASRResultType::Error), 1);
        QCOMPARE(texts(QZASRResultType::Error), QStringList{servicefailure::text(servicefailure::Kind::Unreachable)});
        QCOMPARE(texts(QZASRResultType::Finish), longAudio ? QStringList{"甲"} : QStringList{});
        // The recording is over: more audio opens nothing and gives nothing.
        const int sessions = m_fake->sessions().size();
        const int before = m_spy->size();
        feed(speechLikePcm(100));
        QTest::qWait(100);
        QCOMPARE(m_fake->sessions().size(), sessions);
        QCOMPARE(m_spy->size(), before);
    }

    // The service checks the signed URL; a request it refuses gives one
    // Error (the key was refused; the socket's text is logged) and nothing
    // else.
    void signedUrlChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<int>("skewSeconds");
        QTest::addColumn<int>("httpStatus"); // 0: accepted
        QTest::newRow("valid") << kApiKey << kApiSecret << 0 << 0;
        QTest::newRow("wrong secret") << kApiKey << "bm90IHRoZSBzZWNyZXQgYXQgYWxsISE=" << 0 << 401;
        QTest::newRow("wrong key") << "ffffffffffffffffffffffffffffffff" << kApiSecret << 0 << 401;
        QTest::newRow("stale date") << kApiKey << kApiSecret << 600 << 403;
        QTest::newRow("date within skew") << kApiKey << kApiSecret << 200 << 0;
    }

    void signedUrlChecked()
    {
        QFETCH(QString, key);
        QFETCH(QString, secret);
        QFETCH(int, skewSeconds);
        QFETCH(int, httpStatus);
        m_client->setApiKey(key);
        m_client->setApiSecret(secret);
        m_client->setClock([skewSeconds] { return QDateTime::currentDateTimeUtc().addSecs(-skewSeconds); });
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "好", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        if (httpStatus) {
            QTRY_COMPARE(m_fake->refusals().size(), 1);
            QCOMPARE(m_fake->refusals().first().httpStatus, httpStatus);
            QTRY_COMPARE(count(QZASRResultType::Error), 1);
            QTest::qWait(100);
            QCOMPARE(m_spy->size(), 1);
            QCOMPARE(texts(QZASRResultType::Error).first(), servicefailure::text(servicefailure::Kind::KeyRefused));
            QCOMPARE(m_fake->sessions().size(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
            QTest::qWait(30);
            feed(speechLikePcm(100));
            m_client->stopRecognition();
            QTRY_COMPARE(count(QZASRResultType::Finish), 1);
            QCOMPARE(m_fake->refusals().size(), 0);
            // The query's host is the whole endpoint URL.
            QCOMPARE(queryValue(m_fake->sessions().first().requestUrl, "host"),
                     "wss://" + m_fake->host() + "/v2/iat");
        }
    }

    // Region and language pick the credentials sent in the first frame.
    void credentialsByRegion_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appId");
        QTest::newRow("cn, Japanese: domestic set") << "cn" << "ja_jp" << kAppId;
        QTest::newRow("other region: international set") << "en" << "en_us" << "a1b2c3d4";
    }

    void credentialsByRegion()
    {
        QFETCH(QString, region);
        QFETCH(QString, language);
        QFETCH(QString, appId);
        m_client->setIntAppId("a1b2c3d4");
        m_client->setIntApiKey(region == "cn" ? QString("unused") : kApiKey);
        m_client->setIntApiSecret(region == "cn" ? QString("unused") : kApiSecret);
        if (region != "cn") {
            m_client->setApiKey("domestic key");
            m_client->setApiSecret("domestic secret");
        }
        m_client->setRegion(region);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "x", true, 2)));
        m_client->startRecognition(language, false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->sessions().size() >= 1, 10000);
        QTest::qWait(30);
        feed(speechLikePcm(60));
        m_client->stopRecognition();
        QTRY_COMPARE(count(QZASRResultType::Finish), 1);
        const QJsonObject first = m_fake->sessions().first().frames.first();
        QCOMPARE(first.value("common").toObject().value("app_id").toString(), appId);
        QCOMPARE(first.value("business").toObject().value("language").toString(), language);
        QVERIFY(!first.value("business").toObject().contains("dwa"));
    }

    // Results cross threads under the registered name.
    void queuedDelivery()
    {
        QThread thread;
        QObject receiver;
        receiver.moveToThread(&thread);
        thread.start();
        QAtomicInt got = 0;
        connect(m_client.get(), &XFYunWebApiDomestic::mAudioResultBlock, &receiver,
                [&got](bool, QString, XFYunWebApiDomestic::QZASRResultType t) {
                    if (t == QZASRResultType::Finish)
                        got = 1;
                },
                Qt::QueuedConnection);
        m_fake->addSession(IatScript().atLastFrame().send(IatReply::result(1, "好", true, 2, "apd")));
        m_client->startRecognition(QStringLiteral("zh_cn"), false);
        feed(speechLikePcm(60));
        m_client->stopRecognition();
        QTRY_COMPARE(int(got), 1);
        thread.quit();
        thread.wait();
    }
};

QTEST_GUILESS_MAIN(TestXFYunWebApiDomestic)
#include "test_xfyunwebapidomestic.moc"
