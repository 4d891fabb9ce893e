/*
 * Runs the speech client against a fake HTTPS service on the loopback interface and judges it by
 * the asrResult signals it emits. The fake picks its answer by the sample value of the audio, so
 * each test scripts an answer with setAnswer, sends a tone of that value and collects the results
 * with runToEnd. init builds a fresh fake and writes a service.ini pointing at it before a client
 * is created; cleanup waits for the worker threads before the fake goes away. Besides the
 * transcript, the tests check the uploads the fake recorded, the order of results and the log.
 */
#include "cloud/microsoftspeech.h"
#include "device/msbc.h"
#include "tests/fakes/azurefast/fakefasttranscription.h"
#include "tests/support/curltestenv.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

using Answer = FakeFastTranscription::Answer;
using Failure = FakeFastTranscription::Failure;

namespace {

// PCM whose every sample is `sample`: the fake "hears" what is scripted for it.
QByteArray tone(qint16 sample, int bytes)
{
    // The buffer starts uninitialised and is filled two bytes at a time, so bytes should be even.
    // With 0 the loop doesn't run and the result is empty, which the tests without a tail or
    // without audio rely on.
    QByteArray pcm(bytes, Qt::Uninitialized);
    for (int i = 0; i + 1 < bytes; i += 2)
        qToLittleEndian<qint16>(sample, pcm.data() + i);
    return pcm;
}

// Scripts a successful answer. The delay holds it back, which lets a test make later chunks
// overtake earlier ones.
Answer says(const QStringList& phrases, int delayMs = 0)
{
    Answer a;
    a.phrases = phrases;
    a.delayMs = delayMs;
    return a;
}

// Scripts a failing answer; the kind of failure decides what the fake does with the request.
Answer fails(Failure failure, int delayMs = 0)
{
    Answer a;
    a.failure = failure;
    a.delayMs = delayMs;
    return a;
}

// One asrResult emission reduced to text and type; runToEnd checks the success flag separately.
struct Result
{
    QString text;
    QZASRResultType type;
};

// ShowText is left out because more text may follow it. The three types listed here close a task.
bool isEnd(QZASRResultType t)
{
    return t == QZASRResultType::Finish || t == QZASRResultType::Error || t == QZASRResultType::ShowTextEmpty;
}

} // namespace

// Azure fast transcription against the loopback fake of the service.
class TestMicrosoftSpeech : public QObject
{
    Q_OBJECT
private:
    // Declared before m_fake and so destroyed after it: the fake takes its server configuration
    // from this environment.
    CurlTestEnv m_env;
    std::unique_ptr<FakeFastTranscription> m_fake;

    // Every result of the task, after every transfer has come back.
    static QList<Result> runToEnd(MicrosoftSpeech& speech, QSignalSpy& spy, int timeoutMs = 20000)
    {
        // The spy is captured by reference, so each poll sees the signals that have arrived since
        // the last one.
        const auto ended = [&spy] {
            for (const QList<QVariant>& s : spy)
                if (isEnd(s.at(2).value<QZASRResultType>()))
                    return true;
            return false;
        };
        // A timeout only warns. The results collected so far are still returned, and the caller's
        // comparison then fails showing what did arrive.
        if (!QTest::qWaitFor(ended, timeoutMs))
            qWarning() << "the task did not end";
        // Let every outstanding reply arrive: none may add a result.
        QThreadPool::globalInstance()->waitForDone(timeoutMs);
        // waitForDone blocks this thread without running its event loop. This wait runs the loop,
        // so results queued by the workers are delivered before the spy is read.
        QTest::qWait(100);
        QList<Result> out;
        for (const QList<QVariant>& s : spy) {
            if (!s.at(0).toBool())
                qWarning() << "suc flag false";
            out << Result{s.at(1).toString(), s.at(2).value<QZASRResultType>()};
        }
        Q_UNUSED(speech)
        return out;
    }

    // Puts all results into one string such as "ShowText:Ya | Finish:Ya", so a failed comparison
    // prints the full sequence.
    static QString describe(const QList<Result>& results)
    {
        QStringList parts;
        for (const Result& r : results)
            parts << QStringLiteral("%1:%2").arg(asrResultTypeName(r.type), r.text);
        return parts.join(QStringLiteral(" | "));
    }

    // Call this before creating a MicrosoftSpeech. The values in extra replace those of the fake,
    // which is how a test supplies a wrong key.
    void pointAtFake(const QMap<QString, QString>& extra = {})
    {
        // Removing the file first keeps a value written by an earlier test from surviving.
        QFile::remove(m_env.home.filePath(QStringLiteral("service.ini")));
        QMap<QString, QString> values = m_fake->serviceIni();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        m_env.ca.writeServiceIni(m_env.home.path(), values);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        // QSignalSpy stores signal arguments as QVariants, so the result type is registered before
        // the first spy is made.
        registerAsrResultType();
    }

    // Runs before each test and each table row, so uploads are counted from zero and no scripted
    // answer carries over.
    void init()
    {
        m_fake = std::make_unique<FakeFastTranscription>(m_env.ca.serverConfiguration());
        pointAtFake();
    }

    void cleanup()
    {
        // Transfers still running talk to the fake, so they have to finish before it is destroyed.
        QThreadPool::globalInstance()->waitForDone(20000);
        m_fake.reset();
    }

    // One reply of the service, read on its own.
    void parseReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");    // the text, or the error the user reads
        QTest::addColumn<int>("phrases");
        const QString refused = servicefailure::text(servicefailure::Kind::KeyRefused);
        const QString error = servicefailure::text(servicefailure::Kind::ServiceError);

        const auto reply = [](const QStringList& p, const char* locale) {
            return FakeFastTranscription::replyBody(p, QString::fromLatin1(locale), 4000);
        };
        QTest::newRow("one phrase") << 200 << reply({"Halo dunia."}, "id-ID") << "id-ID" << true << "Halo dunia" << 1;
        // Only the end of the joined text loses its mark: the full stop after "pagi" stays and the
        // question mark goes.
        QTest::newRow("several phrases keep every one") << 200 << reply({"Selamat pagi.", "Apa kabar?"}, "id-ID")
                                                       << "id-ID" << true << "Selamat pagi. Apa kabar" << 2;
        // Several closing marks in a row are all removed, here both "。" and "？", while the mark
        // between the phrases stays.
        QTest::newRow("Chinese joins without blanks") << 200 << reply({"你好。", "今天天气很好。？"}, "zh-CN")
                                                      << "zh-CN" << true << "你好。今天天气很好" << 2;
        QTest::newRow("Japanese joins without blanks") << 200 << reply({"こんにちは。", "元気です！"}, "ja-JP")
                                                       << "ja-JP" << true << "こんにちは。元気です" << 2;
        // The phrase count is taken before the marks are stripped, so it is 1 although no text is
        // left.
        QTest::newRow("end marks only") << 200 << reply({"。？!"}, "zh-CN") << "zh-CN" << true << "" << 1;
        // Silence is a valid answer: an empty list gives ok with no text, not an error.
        QTest::newRow("empty phrase list") << 200 << reply({}, "id-ID") << "id-ID" << true << "" << 0;
        // A phrase of blanks is neither joined nor counted, so it leaves no stray blank at the
        // start.
        QTest::newRow("blank phrase skipped") << 200 << reply({"  ", "Ya."}, "id-ID") << "id-ID" << true << "Ya" << 1;
        // Having combinedPhrases is enough to recognise a transcription, even with no phrases key.
        // The unrelated object in the last row has neither and is refused.
        QTest::newRow("combined phrases only") << 200 << QByteArray(R"({"durationMilliseconds":0,"combinedPhrases":[]})")
                                               << "en-US" << true << "" << 0;
        // 401 has its own message about the key; the other failures in this table share the
        // general service error.
        QTest::newRow("error status with body")
            << 401 << QByteArray(R"({"error":{"code":"401","message":"Access denied"}})") << "id-ID" << false
            << refused << 0;
        // The status is decisive: usable phrases in the body don't rescue a 429.
        QTest::newRow("error status with phrases is still an error")
            << 429 << reply({"Halo."}, "id-ID") << "id-ID" << false << error << 0;
        QTest::newRow("error status without JSON") << 502 << QByteArray("<html>Bad Gateway</html>") << "id-ID"
                                                   << false << error << 0;
        QTest::newRow("malformed JSON") << 200 << QByteArray(R"({"phrases":[{"text":"Ha)") << "id-ID" << false
                                        << error << 0;
        QTest::newRow("empty body") << 200 << QByteArray() << "id-ID" << false << error << 0;
        QTest::newRow("HTML page") << 200 << QByteArray("<html>proxy</html>") << "id-ID" << false << error << 0;
        QTest::newRow("JSON array") << 200 << QByteArray(R"([{"text":"Halo"}])") << "id-ID" << false << error << 0;
        // A status of 200 isn't enough either; the body has to look like a transcription.
        QTest::newRow("error object with status 200")
            << 200 << QByteArray(R"({"error":{"code":"InvalidRequest","message":"bad"}})") << "id-ID" << false << error
            << 0;
        QTest::newRow("phrases not a list") << 200 << QByteArray(R"({"phrases":"Halo"})") << "id-ID" << false << error
                                            << 0;
        QTest::newRow("unrelated object") << 200 << QByteArray(R"({"status":"ok"})") << "id-ID" << false << error << 0;
    }

    void parseReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(int, phrases);
        // The locale column isn't passed on. The parser gets only status and body, so the choice
        // between joining with or without blanks has to come from the reply.
        const MicrosoftSpeech::TranscriptionReply r = MicrosoftSpeech::parseTranscriptionResult(status, body);
        QCOMPARE(r.ok, ok);
        if (ok) {
            QCOMPARE(r.text, text);
            QCOMPARE(r.phrases, phrases);
            QVERIFY(r.error.isEmpty());
        } else {
            // The user reads the kind of failure; the rest goes to the log.
            QVERIFY(r.text.isEmpty());
            QCOMPARE(r.error, text);
        }
    }

    // The request as the service documents it: URL, key header, the audio
    // file part, then the definition, as multipart/form-data.
    void requestFormat()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("chunk0.wav"));
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One second of audio: 16000 samples of two bytes on one channel.
        const QByteArray pcm = tone(5, 32000);
        f.write(wavHeader(pcm.size(), 1, 16000, 16) + pcm);
        f.close();
        m_fake->setAnswer(5, says({"Terima kasih."}));

        MicrosoftSpeech speech;
        QCOMPARE(speech.transcriptionUrl(),
                 "https://" + m_fake->host() + "/speechtotext/transcriptions:transcribe?api-version=2024-11-15");
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("id-ID"));
        // Index -1 marks the file as the last one of the task, so Finish follows its text.
        speech.transcribeFile(wav, -1);
        const QList<Result> results = runToEnd(speech, spy);
        QCOMPARE(describe(results), QStringLiteral("ShowText:Terima kasih | Finish:Terima kasih"));

        QVERIFY(m_fake->refusals().isEmpty());
        const auto uploads = m_fake->uploads();
        QCOMPARE(uploads.size(), 1);
        // The order of the parts is checked as well as their names: audio first, then the
        // definition.
        QCOMPARE(uploads[0].partNames, (QStringList{"audio", "definition"}));
        QCOMPARE(uploads[0].definition, QByteArray(R"({"locales":["id-ID"]})"));
        QCOMPARE(uploads[0].audioFileName, QStringLiteral("chunk0.wav"));
        // The fake reports the PCM bytes without the WAV header, so the number equals the size of
        // the tone.
        QCOMPARE(uploads[0].audioBytes, pcm.size());
        QVERIFY(uploads[0].contentType.startsWith("multipart/form-data; boundary="));
        QVERIFY(QFile::exists(wav)); // a caller's file is left alone
    }

    void urlFromRegionAndSuffix()
    {
        // init has already pointed the settings at the fake, and that file has to go before region
        // and suffix can decide the URL.
        QFile::remove(m_env.home.filePath(QStringLiteral("service.ini")));
        m_env.ca.writeServiceIni(m_env.home.path(), {{"azure/speechRegion", "westeurope"},
                                                     {"azure/speechDomainSuffix", ".api.cognitive.azure.cn"}});
        QCOMPARE(MicrosoftSpeech().transcriptionUrl(),
                 QStringLiteral("https://westeurope.api.cognitive.azure.cn/speechtotext/transcriptions:transcribe"
                                "?api-version=2024-11-15"));
        // The second half runs with an empty configuration and so shows the default region and
        // domain.
        QFile::remove(m_env.home.filePath(QStringLiteral("service.ini")));
        m_env.ca.writeServiceIni(m_env.home.path(), {});
        QCOMPARE(MicrosoftSpeech().transcriptionUrl(),
                 QStringLiteral("https://southeastasia.api.cognitive.microsoft.com/speechtotext/transcriptions:"
                                "transcribe?api-version=2024-11-15"));
    }

    // Multi: six-second chunks go out while recording. Replies are applied
    // in the order of the chunks even when the service answers the later
    // chunks first, and Finish carries the whole transcript.
    void multiInSpokenOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<int>>("delays");    // of chunks 1, 2, 3
        QTest::addColumn<int>("tailBytes");        // audio after the two full chunks
        QTest::addColumn<QStringList>("expected");

        // Each reply loses its closing mark; replies are joined with a blank.
        const QStringList three{"ShowText:Satu dua", "ShowText:Satu dua Tiga empat",
                                "ShowText:Satu dua Tiga empat Lima", "Finish:Satu dua Tiga empat Lima"};
        QTest::newRow("in order") << "id-ID" << QList<int>{0, 0, 0} << 16000 << three;
        // The answers come back in the order 3, 2, 1, yet the row expects the same list as the
        // first one: early replies have to be held until their turn.
        QTest::newRow("last chunk answers first") << "id-ID" << QList<int>{900, 400, 0} << 16000 << three;
        QTest::newRow("middle chunk last") << "id-ID" << QList<int>{0, 900, 0} << 16000 << three;
        // With no audio left over there is no third request, so the second chunk has to close the
        // task itself. The third delay is unused.
        QTest::newRow("no tail: the last full chunk ends")
            << "id-ID" << QList<int>{600, 0, 0} << 0
            << QStringList{"ShowText:Satu dua", "ShowText:Satu dua Tiga empat", "Finish:Satu dua Tiga empat"};
        QTest::newRow("Chinese") << "zh-CN" << QList<int>{700, 0, 0} << 16000
                                 << QStringList{"ShowText:一二", "ShowText:一二三四", "ShowText:一二三四五",
                                                "Finish:一二三四五"};
    }

    void multiInSpokenOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QList<int>, delays);
        QFETCH(int, tailBytes);
        QFETCH(QStringList, expected);
        const bool zh = locale.startsWith(QLatin1String("zh"));
        m_fake->setAnswer(1, says({zh ? "一二。" : "Satu dua."}, delays[0]));
        m_fake->setAnswer(2, says(zh ? QStringList{"三四。"} : QStringList{"Tiga empat."}, delays[1]));
        m_fake->setAnswer(3, says({zh ? "五。" : "Lima."}, delays[2]));

        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(locale, MicrosoftSpeech::TranscriptionMode::Multi);
        // The mouse delivers audio in small pieces.
        const QByteArray audio = tone(1, MicrosoftSpeech::kChunkBytes) + tone(2, MicrosoftSpeech::kChunkBytes)
            + tone(3, tailBytes);
        // A piece of 960 bytes is 30 ms of audio. mid() cuts the last piece to what is left, so no
        // byte is added or lost.
        for (int at = 0; at < audio.size(); at += 960)
            speech.feedTranscriptionAudio(audio.mid(at, 960));
        // Checked before endTranscription: both full chunks have to leave while recording is still
        // going on. QTRY_COMPARE keeps the event loop running while it waits.
        QTRY_COMPARE(m_fake->uploads().size(), 2); // sent while recording
        speech.endTranscription();

        QStringList got;
        for (const Result& r : runToEnd(speech, spy))
            got << QStringLiteral("%1:%2").arg(asrResultTypeName(r.type), r.text);
        // Each ShowText holds the whole transcript so far, not just the new part, and Finish
        // repeats the last one.
        QCOMPARE(got, expected);
        const auto uploads = m_fake->uploads();
        // Without a tail there must be no extra, empty request at the end.
        QCOMPARE(uploads.size(), tailBytes ? 3 : 2);
        for (const auto& u : uploads)
            QCOMPARE(u.locales, QStringList{locale});
    }

    // Single: the whole recording is one request after the release, and it
    // ends the task like the last chunk does.
    void single_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QStringList>("expected");
        // Thirteen seconds is longer than two six-second chunks, so a client that split the
        // recording in this mode would show up in the upload count.
        QTest::newRow("speech") << 13 * 32000 << QStringList{"Harga lima juta.", "Terima kasih."}
                                << QStringList{"ShowText:Harga lima juta. Terima kasih",
                                               "Finish:Harga lima juta. Terima kasih"};
        QTest::newRow("no speech") << 32000 << QStringList{} << QStringList{"ShowTextEmpty:"};
        // The result is the same as for silence, but the request count at the end of the test
        // differs: nothing is sent for an empty recording.
        QTest::newRow("no audio at all") << 0 << QStringList{} << QStringList{"ShowTextEmpty:"};
    }

    void single()
    {
        QFETCH(int, bytes);
        QFETCH(QStringList, phrases);
        QFETCH(QStringList, expected);
        m_fake->setAnswer(7, says(phrases));
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Single);
        const QByteArray audio = tone(7, bytes);
        for (int at = 0; at < audio.size(); at += 4000)
            speech.feedTranscriptionAudio(audio.mid(at, 4000));
        // Gives a request sent too early time to reach the fake; without the pause the next check
        // could pass simply by being quick.
        QTest::qWait(50);
        QCOMPARE(m_fake->uploads().size(), 0); // nothing goes out while recording
        speech.endTranscription();
        QStringList got;
        for (const Result& r : runToEnd(speech, spy))
            got << QStringLiteral("%1:%2").arg(asrResultTypeName(r.type), r.text);
        QCOMPARE(got, expected);
        QCOMPARE(m_fake->uploads().size(), bytes ? 1 : 0);
        if (bytes)
            QCOMPARE(m_fake->uploads().first().audioBytes, bytes);
    }

    // The Part's whole-recording entry point: "sound.pcm" of the working
    // directory, ending with Finish; no recording gives one Error.
    void transcribeRecording()
    {
        QTemporaryDir work;
        const QString saved = QDir::currentPath();
        // The recording is looked up by a relative name, so the test moves into an empty directory
        // and returns to the saved one at the end.
        QVERIFY(QDir::setCurrent(work.path()));
        m_fake->setAnswer(9, says({"Sampai jumpa."}));
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);

        speech.setLanguage(QStringLiteral("id-ID"));
        // The failure is reported twice: at once by the return value, and by an Error signal that
        // runToEnd collects.
        QVERIFY(!speech.transcribeRecording());
        const QList<Result> failed = runToEnd(speech, spy);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].type, QZASRResultType::Error);

        // The old Error would otherwise count as the end of the next task, and runToEnd would stop
        // waiting immediately.
        spy.clear();
        QFile pcm(QStringLiteral("sound.pcm"));
        QVERIFY(pcm.open(QIODevice::WriteOnly));
        pcm.write(tone(9, 64000));
        pcm.close();
        // Set to a different language on purpose: the argument of transcribeRecording has to win,
        // as the recorded locale shows below.
        speech.setLanguage(QStringLiteral("en-US"));
        QVERIFY(speech.transcribeRecording(QStringLiteral("id-ID")));
        QCOMPARE(describe(runToEnd(speech, spy)), QStringLiteral("ShowText:Sampai jumpa | Finish:Sampai jumpa"));
        QCOMPARE(m_fake->uploads().first().locales, QStringList{"id-ID"});
        // The raw PCM is uploaded as a WAV file under this name, not as sound.pcm.
        QCOMPARE(m_fake->uploads().first().audioFileName, QStringLiteral("soundformat.wav"));
        QDir::setCurrent(saved);
    }

    // Any failed request ends the task with exactly one Error, whatever the
    // other chunks bring; nothing of it is ever pasted as text.
    void failedChunkEndsWithOneError_data()
    {
        // The enum travels through the table as a plain int and is cast back where the answer is
        // scripted.
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<QString>("errorPart");
        using servicefailure::Kind;
        using servicefailure::text;
        QTest::newRow("server error") << int(Failure::ServerError) << false << text(Kind::ServiceError);
        QTest::newRow("too many requests") << int(Failure::TooManyRequests) << false << text(Kind::ServiceError);
        QTest::newRow("HTML instead of JSON") << int(Failure::NotJson) << false << text(Kind::ServiceError);
        // Here the fake is not told to fail: the refusal comes from the key alone.
        QTest::newRow("wrong key") << int(Failure::None) << true << text(Kind::KeyRefused);
    }

    void failedChunkEndsWithOneError()
    {
        QFETCH(int, failure);
        QFETCH(bool, wrongKey);
        QFETCH(QString, errorPart);
        // This has to happen before the client is created below, so that it works with the wrong
        // key from the start.
        if (wrongKey)
            pointAtFake({{"azure/speechKey", "not-the-key"}});
        m_fake->setAnswer(1, says({"Satu."}));
        // The delay gives chunk 3 time to answer first. Its text must not be shown once the chunk
        // before it has failed.
        m_fake->setAnswer(2, fails(Failure(failure), 300));
        m_fake->setAnswer(3, says({"Tiga."}));

        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Multi);
        speech.feedTranscriptionAudio(tone(1, MicrosoftSpeech::kChunkBytes));
        speech.feedTranscriptionAudio(tone(2, MicrosoftSpeech::kChunkBytes));
        speech.feedTranscriptionAudio(tone(3, 3200));
        speech.endTranscription();
        const QList<Result> results = runToEnd(speech, spy);
        int errors = 0;
        for (const Result& r : results) {
            // Text from chunk 1 may appear before the failure, but Finish would present an
            // incomplete transcript as the final one.
            QVERIFY2(r.type != QZASRResultType::Finish, qPrintable(describe(results)));
            if (r.type == QZASRResultType::Error) {
                ++errors;
                QCOMPARE(r.text, errorPart);
                QVERIFY(!r.text.contains(QLatin1String("Tiga")));
            }
        }
        QCOMPARE(errors, 1);
        // The Error also has to come last: no text may follow after the task has ended.
        QCOMPARE(results.last().type, QZASRResultType::Error);
    }

    // A chunk file that is gone ends the task at once; later chunks of the
    // same task are not sent.
    void missingChunkFile()
    {
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("id-ID"));
        speech.transcribeFile(m_env.home.filePath(QStringLiteral("gone.wav")), 0);
        // The Error is delivered later through the event loop, so a caller is not interrupted by
        // its own result halfway through a call.
        QCOMPARE(spy.size(), 0); // never from inside the caller's call
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("last.wav"));
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wavHeader(3200, 1, 16000, 16) + tone(1, 3200));
        f.close();
        // This file exists and is marked as the last chunk, but the task has already failed, so it
        // must neither be uploaded nor add a second result.
        speech.transcribeFile(wav, -1);
        const QList<Result> results = runToEnd(speech, spy);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].type, QZASRResultType::Error);
        QCOMPARE(m_fake->uploads().size(), 0);
    }

    // A server that takes the request and never answers: the transfer's
    // bounds end the task with an Error.
    void stalledServer()
    {
        m_fake->setAnswer(4, fails(Failure::Stall));
        MicrosoftSpeech speech;
        // Short limits make the transfer give up within the 15 seconds runToEnd allows below.
        speech.setTransferLimits(HttpLimits{1000, 2000, 1, 1});
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Single);
        speech.feedTranscriptionAudio(tone(4, 32000));
        speech.endTranscription();
        const QList<Result> results = runToEnd(speech, spy, 15000);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].type, QZASRResultType::Error);
    }

    // A new task drops whatever the previous one still had in flight.
    void newTaskDropsLateReplies()
    {
        m_fake->setAnswer(1, says({"Lama."}, 800));
        m_fake->setAnswer(2, says({"Baru."}));
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Single);
        speech.feedTranscriptionAudio(tone(1, 3200));
        speech.endTranscription();
        // Waits until the first request has reached the fake, so it really is in flight when the
        // new task starts.
        QTRY_COMPARE(m_fake->uploads().size(), 1);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Single);
        speech.feedTranscriptionAudio(tone(2, 3200));
        speech.endTranscription();
        // The wait for the workers in runToEnd outlasts the 800 ms delay, so a late "Lama" would
        // have arrived in the spy by now.
        QCOMPARE(describe(runToEnd(speech, spy)), QStringLiteral("ShowText:Baru | Finish:Baru"));
        // The stored transcript must start afresh too, not just the signals.
        QCOMPARE(speech.transcript(), QStringLiteral("Baru"));
    }

    // Neither the recognised text nor the key reaches the log.
    void logCarriesNoTextOrKey()
    {
        m_fake->setAnswer(6, says({"Rahasia pribadi.", "Nomor kartu."}));
        // Created before the client, so messages from its construction are captured as well.
        LogCapture log;
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.startTranscription(QStringLiteral("id-ID"), MicrosoftSpeech::TranscriptionMode::Single);
        speech.feedTranscriptionAudio(tone(6, 32000));
        speech.endTranscription();
        QCOMPARE(runToEnd(speech, spy).last().type, QZASRResultType::Finish);
        // Shows that the client did log something about the phrases; with an empty log the loop
        // below would pass without checking a line.
        QVERIFY(log.contains(QStringLiteral("Phrase Text:")));
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("Rahasia")) && !line.contains(QLatin1String("kartu")),
                     qPrintable(line));
            QVERIFY2(!line.contains(m_fake->key()), qPrintable(line));
        }
    }
};

// No GUI is needed: the core application's event loop is enough for the queued results and timed
// waits.
QTEST_GUILESS_MAIN(TestMicrosoftSpeech)
#include "test_microsoftspeech.moc"
