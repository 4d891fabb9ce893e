/*
 * Tests a speech client at three levels, with a fake service for the sessions. The message format
 * and the phrase parser are checked as plain functions; the C++ classes and the flat handle
 * interface are then driven through whole sessions, with sound pushed into a stream and events
 * gathered by callbacks. initTestCase has to come first, since the sessions need the fake it
 * creates and the certificate path it puts in the environment. A typical session test sets the
 * fake's script, starts the recogniser, pushes audio, lets the session end or stops it, and
 * compares the events or the fake's record with fixed values.
 */
#include "platform/speechsdk/speechapi.h"
#include "platform/speechsdk/speechflat.h"
#include "platform/speechsdk/speechwire.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"
#include "tests/fakes/testca.h"
#include "tests/platform/speechsdkrun.h"

#include <QtEndian>
#include <QtTest>

using namespace SpeechSdk;

namespace {
// The fake is created with this key, so the tests that expect a session must pass the same one;
// wrongKeyIsAnAuthenticationFailure passes another.
const char* const kKey = "9f8e7d6c5b4a39281706f5e4d3c2b1a0";

// Collects the events of the flat interface.
struct FlatLog
{
    // Guards lines, which the callbacks append to while the test is polling take().
    QMutex mutex;
    QStringList lines;
    // The event only leads to a result handle, which is this function's to release once the text
    // is read. The second read offers a two-byte buffer on purpose, and its return code becomes
    // the last field of the line. If no result can be had, no line is logged and the wait for
    // three lines in flatInterface fails.
    static void recognized(SpeechHandle, SpeechHandle event, void* ctx)
    {
        SpeechHandle result = nullptr;
        char text[256] = {};
        char small[2] = {};
        int reason = -1;
        if (recognizer_recognition_event_get_result(event, &result) == SPEECH_OK) {
            result_get_reason(result, &reason);
            result_get_text(result, text, sizeof text);
            const int tooSmall = result_get_text(result, small, sizeof small);
            speech_handle_release(result);
            auto* log = static_cast<FlatLog*>(ctx);
            QMutexLocker l(&log->mutex);
            log->lines << QStringLiteral("recognized %1 %2 %3").arg(reason).arg(text).arg(tooSmall);
        }
    }
    // Here the reason and the code are read from the event itself, with no result handle to fetch
    // or release. Both start at 0, so a getter that wrote nothing would show up as a 0 in the
    // logged line.
    static void canceled(SpeechHandle, SpeechHandle event, void* ctx)
    {
        int reason = 0, code = 0;
        result_get_canceled_reason(event, &reason);
        result_get_canceled_error_code(event, &code);
        auto* log = static_cast<FlatLog*>(ctx);
        QMutexLocker l(&log->mutex);
        log->lines << QStringLiteral("canceled %1 %2").arg(reason).arg(code);
    }
    static void stopped(SpeechHandle, SpeechHandle, void* ctx)
    {
        auto* log = static_cast<FlatLog*>(ctx);
        QMutexLocker l(&log->mutex);
        log->lines << QStringLiteral("stopped");
    }
    // Returns a copy and leaves the log as it was, so flatInterface can poll the size and then
    // read the same lines again.
    QStringList take()
    {
        QMutexLocker l(&mutex);
        return lines;
    }
};
} // namespace

// The speech stand-in: its message format, its calls and its session with
// the fake speech service.
class TestSpeechSdk : public QObject
{
    Q_OBJECT
    TestCa m_ca;
    // One fake serves all the tests of the class. A script stays set until the next setScript
    // call, so a test that depends on certain answers sets its own before it starts a session.
    std::unique_ptr<FakeAzureSpeech> m_fake;

private slots:
    // The authority is checked before its configuration goes to the fake. The environment variable
    // has to be set before the first session, so that the client can accept the fake's
    // certificate.
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        m_fake.reset(new FakeAzureSpeech(m_ca.serverConfiguration(), kKey));
        qputenv("SPEECHSDK_EXTRA_CA_CERTS", m_ca.caPath().toLocal8Bit());
    }

    void messageFraming()
    {
        const QByteArray text = SpeechWire::textMessage("speech.context", "ABC", "application/json", "{\"a\":1}");
        SpeechWire::Message m;
        QVERIFY(SpeechWire::parseText(text, &m));
        QCOMPARE(m.path(), QByteArray("speech.context"));
        QCOMPARE(m.requestId(), QByteArray("ABC"));
        QCOMPARE(m.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(!m.headers.value("x-timestamp").isEmpty());
        QCOMPARE(m.body, QByteArray("{\"a\":1}"));

        // A binary message is a two-byte big-endian header length, the headers, then the payload.
        // With three payload bytes the total must be 2 + len + 3, and an empty content type must
        // leave its header out altogether.
        const QByteArray bin = SpeechWire::binaryMessage("audio", "ABC", QByteArray(), "\x01\x02\x03");
        const int len = qFromBigEndian<quint16>(bin.constData());
        QCOMPARE(bin.size(), 2 + len + 3);
        QVERIFY(!bin.mid(2, len).contains("Content-Type"));
        QVERIFY(SpeechWire::parseBinary(bin, &m));
        QCOMPARE(m.path(), QByteArray("audio"));
        QCOMPARE(m.body, QByteArray("\x01\x02\x03"));
        // An empty payload (the end of the audio) keeps its headers.
        QVERIFY(SpeechWire::parseBinary(SpeechWire::binaryMessage("audio", "ABC", {}, {}), &m));
        QVERIFY(m.body.isEmpty());

        // Two truncated messages: one byte cannot hold the length, and the second announces 0x30 =
        // 48 header bytes while only 13 follow. The sizes are given explicitly because the data
        // begins with a zero byte, at which a plain C string would end.
        QVERIFY(!SpeechWire::parseBinary(QByteArray("\x00", 1), &m));
        QVERIFY(!SpeechWire::parseBinary(QByteArray("\x00\x30Path: audio\r\n", 15), &m));

        // The fields are little-endian, unlike the length prefix above. The byte rate at offset 28
        // is derived: 16000 samples * 16 bits / 8 * 1 channel = 32000. The "data" tag at 36 and
        // its four-byte size bring the header to 44.
        const QByteArray wav = SpeechWire::wavHeader(16000, 16, 1);
        QCOMPARE(wav.size(), 44);
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt " && wav.mid(36, 4) == "data");
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(16000));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 28), quint32(32000));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16));
    }

    void phraseParsing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        // The two texts differ so that a row shows which field was used: DisplayText in simple
        // mode, the first NBest entry in detailed mode.
        const QByteArray both = R"({"RecognitionStatus":"Success","Offset":100,"Duration":200,"DisplayText":"Simple.",
            "NBest":[{"Display":"Detailed."}]})";
        QTest::newRow("simple") << both << false << true << "Success" << "Simple.";
        QTest::newRow("detailed") << both << true << true << "Success" << "Detailed.";
        // Detailed mode falls back to DisplayText when there is no NBest list, rather than giving
        // an empty text.
        QTest::newRow("detailed without NBest")
            << QByteArray(R"({"RecognitionStatus":"Success","DisplayText":"Only."})") << true << true << "Success"
            << "Only.";
        // The status may also be a number, which is turned into its name: 1 becomes NoMatch. A
        // number without a name, like the 42 in the next row, makes the whole phrase invalid.
        QTest::newRow("numeric status") << QByteArray(R"({"RecognitionStatus":1})") << false << true << "NoMatch" << "";
        QTest::newRow("status out of range") << QByteArray(R"({"RecognitionStatus":42})") << false << false << ""
                                             << "";
        QTest::newRow("no status") << QByteArray(R"({"DisplayText":"x"})") << false << false << "" << "";
        QTest::newRow("not JSON") << QByteArray("{nope") << false << false << "" << "";
    }
    void phraseParsing()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, detailed);
        QFETCH(bool, valid);
        QFETCH(QString, status);
        QFETCH(QString, text);
        const SpeechWire::ServiceResult r = SpeechWire::parsePhrase(json, detailed);
        QCOMPARE(r.valid, valid);
        // For an invalid phrase only the flag counts; the empty status and text in those rows are
        // placeholders and are not compared.
        if (valid) {
            QCOMPARE(r.status, status);
            QCOMPARE(QString::fromStdString(r.text), text);
        }
    }

    void badArgumentsThrow()
    {
        // The region becomes part of the host name, with a suffix put after it. A slash and a hash
        // in it would end the host early and leave the suffix in the fragment, so such a region
        // has to be refused.
        QVERIFY_EXCEPTION_THROWN(SpeechConfig::FromSubscription(kKey, "evil.example/#"), Error);
        QVERIFY_EXCEPTION_THROWN(SpeechConfig::FromSubscription("", "westeurope"), Error);
        QVERIFY_EXCEPTION_THROWN(SpeechConfig::FromEndpoint("ftp://127.0.0.1/", kKey), Error);
        QVERIFY_EXCEPTION_THROWN(SourceLanguageConfig::FromLanguage(""), Error);
        QVERIFY_EXCEPTION_THROWN(AudioStreamFormat::GetWaveFormatPCM(16000, 12, 1), Error);
        auto stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000));
        const uint8_t b[2] = {0, 0};
        stream->Write(b, 2);
        stream->Close();
        // Only this write may throw. The same write before Close() stands outside the macro, so an
        // exception there would fail the test.
        QVERIFY_EXCEPTION_THROWN(stream->Write(b, 2), Error);
    }

    void handshakeAndMessages_data()
    {
        QTest::addColumn<bool>("transcriber");
        QTest::newRow("recogniser") << false;
        QTest::newRow("transcriber") << true;
    }
    void handshakeAndMessages()
    {
        QFETCH(bool, transcriber);
        m_fake->setScript({FakeAzureSpeech::phrase(-1, "Done.")});
        // The host from the region and a host suffix; the path the kind's own.
        auto config = SpeechConfig::FromSubscription(kKey, "127.0.0.1");
        config->SetProperty(HostSuffixProperty, ":" + std::to_string(m_fake->port()));
        auto stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000));
        auto audio = AudioConfig::FromStreamInput(stream);
        auto lang = SourceLanguageConfig::FromLanguage("de-DE");
        // Held through the base class so that both kinds go through the same start, stop and event
        // code below.
        std::shared_ptr<RecognizerBase> reco;
        if (transcriber)
            reco = Transcription::ConversationTranscriber::FromConfig(config, lang, audio);
        else
            reco = SpeechRecognizer::FromConfig(config, lang, audio);
        // The handler holds a reference to this counter, which is destroyed before reco because it
        // is declared later. The session must therefore be over before the method returns, and the
        // waits below see to that.
        std::atomic<int> stopped{0};
        reco->SessionStopped.Connect([&](const SessionEventArgs&) { ++stopped; });
        // The time limit turns a hang into a failed comparison instead of a test that never
        // returns.
        QCOMPARE(reco->startSession().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const QByteArray pcm = toneAudio(8000);
        stream->Write(reinterpret_cast<const uint8_t*>(pcm.constData()), uint32_t(pcm.size()));
        stream->Close();
        QVERIFY(m_fake->waitFor([](const FakeAzureSpeech::Record& r) { return r.audioEnded; }));
        QTRY_COMPARE(stopped.load(), 1);
        // The session has already ended by itself when the stream was closed; a late stop must
        // still be answered.
        QCOMPARE(reco->stopSession().wait_for(std::chrono::seconds(10)), std::future_status::ready);

        const FakeAzureSpeech::Record r = m_fake->record();
        QCOMPARE(r.path, QString(transcriber ? FakeAzureSpeech::TranscriptionPath : FakeAzureSpeech::RecognitionPath));
        QCOMPARE(r.query.queryItemValue("language"), QString("de-DE"));
        // The two kinds differ in what they send: the recogniser has a format item in the query,
        // the transcriber a phraseDetection part in speech.context, and neither has the other's.
        QCOMPARE(r.query.hasQueryItem("format"), !transcriber);
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(r.connectionId)).hasMatch());
        QCOMPARE(r.messages, QStringList({"speech.config", "speech.context", "audio", "audio end"}));
        QVERIFY(r.speechConfig.value("context").toObject().contains("system"));
        QCOMPARE(r.wavHeader, SpeechWire::wavHeader(16000, 16, 1));
        // The WAV header is recorded apart from the sound, so the count must equal the pushed
        // bytes exactly, without the 44 of the header.
        QCOMPARE(r.audioBytes, pcm.size());
        QVERIFY2(r.faults.isEmpty(), qPrintable(r.faults.join("; ")));
        QCOMPARE(r.speechContext.contains("phraseDetection"), transcriber);
    }

    void stopEndsARunningSession()
    {
        // No handler is connected for partial results, so "part" must leave no trace in events;
        // only the final phrase and the session end are expected.
        m_fake->setScript({FakeAzureSpeech::hypothesis(3200, "part"), FakeAzureSpeech::phrase(-1, "Whole.")});
        auto stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000));
        auto reco = SpeechRecognizer::FromConfig(SpeechConfig::FromEndpoint(m_fake->recognitionEndpoint().toStdString(), kKey),
                                                 SourceLanguageConfig::FromLanguage("en-US"),
                                                 AudioConfig::FromStreamInput(stream));
        QMutex mutex;
        QStringList events;
        // Both handlers go through this helper so that each append happens under the lock the test
        // takes before it compares.
        auto add = [&](const QString& e) {
            QMutexLocker l(&mutex);
            events << e;
        };
        reco->Recognized.Connect([&](const RecognitionEventArgs& e) { add(QString::fromStdString(e.Result->Text)); });
        reco->SessionStopped.Connect([&](const SessionEventArgs&) { add("stopped"); });
        reco->StartContinuousRecognitionAsync().wait();
        const QByteArray pcm = toneAudio(6400);
        stream->Write(reinterpret_cast<const uint8_t*>(pcm.constData()), uint32_t(pcm.size()));
        // Stopping without closing the stream: the audio so far is recognised to its end.
        QCOMPARE(reco->StopContinuousRecognitionAsync().wait_for(std::chrono::seconds(10)),
                 std::future_status::ready);
        QMutexLocker l(&mutex);
        // Read without a retry: both events must have been delivered, the phrase first, by the
        // time the stop future is ready.
        QCOMPARE(events, QStringList({"Whole.", "stopped"}));
        QCOMPARE(m_fake->record().audioBytes, pcm.size());
        // Released before the second stop. A handler called during that stop would otherwise block
        // in add() while this thread waits for the stop to finish.
        l.unlock();
        // Stopping again answers without another session end.
        QCOMPARE(reco->StopContinuousRecognitionAsync().wait_for(std::chrono::seconds(10)),
                 std::future_status::ready);
        QCOMPARE(events.count("stopped"), 1);
    }

    void releasedFromItsOwnHandler()
    {
        m_fake->setScript({FakeAzureSpeech::phrase(3200, "One."), FakeAzureSpeech::phrase(3200, "Two.")});
        auto stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000));
        auto reco = SpeechRecognizer::FromConfig(
            SpeechConfig::FromEndpoint(m_fake->recognitionEndpoint().toStdString(), kKey),
            SourceLanguageConfig::FromLanguage("en-US"), AudioConfig::FromStreamInput(stream));
        std::atomic<int> seen{0};
        // A second owner for the handler to drop. It is captured by reference, since a copy inside
        // the handler would keep the recogniser alive.
        std::shared_ptr<SpeechRecognizer> holder = reco;
        reco->Recognized.Connect([&seen, &holder](const RecognitionEventArgs&) {
            // Counted before the reset, because the recogniser, and possibly this closure with it,
            // is gone afterwards.
            ++seen;
            holder.reset(); // the last owner goes inside the handler
        });
        // Shows when the recogniser is destroyed without being an owner itself.
        std::weak_ptr<SpeechRecognizer> watch = reco;
        reco->StartContinuousRecognitionAsync().wait();
        // Leaves holder as the test's only owner. Without this the reset in the handler would not
        // be the last one, and watch would never expire.
        reco.reset();
        const QByteArray pcm = toneAudio(3200);
        stream->Write(reinterpret_cast<const uint8_t*>(pcm.constData()), uint32_t(pcm.size()));
        QTRY_VERIFY(watch.expired());
        // Gives the second scripted phrase time to turn up; seen must stay at 1, as no event may
        // follow the release.
        QTest::qWait(100);
        QCOMPARE(seen.load(), 1);
    }

    void wrongKeyIsAnAuthenticationFailure()
    {
        const SpeechRun run = runSpeechSdk(false, m_fake->recognitionEndpoint().toStdString(), "not-the-key", "en-US",
                                           3200);
        // The whole list is compared, so a SessionStarted line would fail the test: a refused
        // connection never counts as a started session, yet its end is still reported once.
        QCOMPARE(run.lines, QStringList({"Canceled|Error|AuthenticationFailure", "SessionStopped", "END"}));
        // Makes sure the fake turned the client away because of the key and not for some other
        // fault in the request.
        QCOMPARE(m_fake->record().lastRefusal, QString("key"));
    }

    void flatInterface()
    {
        m_fake->setScript({FakeAzureSpeech::phrase(3200, "Flat."), FakeAzureSpeech::status(-1, "Error")});
        SpeechHandle format = nullptr, stream = nullptr, audio = nullptr, config = nullptr, bag = nullptr,
                     lang = nullptr, reco = nullptr, started = nullptr, stopped = nullptr;
        QCOMPARE(audio_stream_format_create_from_waveformat(&format, 16000, 16, 1, SPEECH_WAVE_FORMAT_PCM), SPEECH_OK);
        // This refused call reuses the variable of the successful one. The first handle must
        // survive it, because the next line builds the stream from format.
        QCOMPARE(audio_stream_format_create_from_waveformat(&format, 16000, 16, 1, 2), int(SPEECH_ERR_UNSUPPORTED_FORMAT));
        QCOMPARE(audio_stream_create_push_audio_input_stream(&stream, format), SPEECH_OK);
        QCOMPARE(audio_config_create_audio_input_from_stream(&audio, stream), SPEECH_OK);
        const std::string endpoint = m_fake->recognitionEndpoint().toStdString();
        QCOMPARE(speech_config_from_endpoint(&config, endpoint.c_str(), kKey), SPEECH_OK);
        QCOMPARE(speech_config_get_property_bag(config, &bag), SPEECH_OK);
        // A property is addressed either by number with a null name, as here, or by name with the
        // number 0, as in the next line.
        QCOMPARE(property_bag_set_string(bag, 4000, nullptr, "true"), SPEECH_OK);
        QCOMPARE(property_bag_set_string(bag, 0, "custom", "value"), SPEECH_OK);
        char value[16] = {};
        QCOMPARE(property_bag_get_string(bag, 4000, nullptr, "", value, sizeof value), SPEECH_OK);
        QCOMPARE(QString(value), QString("true"));
        // "value" needs six bytes with its terminator, so a buffer of three must be reported as
        // too small.
        QCOMPARE(property_bag_get_string(bag, 0, "custom", "", value, 3), int(SPEECH_ERR_BUFFER_TOO_SMALL));
        // This property was never set, so the default passed in the call comes back, and the call
        // still succeeds.
        QCOMPARE(property_bag_get_string(bag, 4004, nullptr, "none", value, sizeof value), SPEECH_OK);
        QCOMPARE(QString(value), QString("none"));
        QCOMPARE(source_lang_config_from_language(&lang, "en-GB"), SPEECH_OK);
        // A handle of the wrong kind is refused, never used.
        QCOMPARE(recognizer_create_speech_recognizer_from_source_lang_config(&reco, lang, config, audio),
                 int(SPEECH_ERR_INVALID_HANDLE));
        QCOMPARE(recognizer_create_speech_recognizer_from_source_lang_config(&reco, config, lang, audio), SPEECH_OK);
        // The callbacks get the address of this log as their context, so it has to outlive the
        // recogniser, which is released at the end of the method. They are all set before the
        // start so that no event is missed.
        FlatLog log;
        QCOMPARE(recognizer_recognized_set_callback(reco, &FlatLog::recognized, &log), SPEECH_OK);
        QCOMPARE(recognizer_canceled_set_callback(reco, &FlatLog::canceled, &log), SPEECH_OK);
        QCOMPARE(recognizer_session_stopped_set_callback(reco, &FlatLog::stopped, &log), SPEECH_OK);
        QCOMPARE(recognizer_start_continuous_recognition_async(reco, &started), SPEECH_OK);
        QCOMPARE(recognizer_start_continuous_recognition_async_wait_for(started, 10000), SPEECH_OK);
        const QByteArray pcm = toneAudio(6400);
        QCOMPARE(push_audio_input_stream_write(stream, reinterpret_cast<const uint8_t*>(pcm.constData()),
                                               uint32_t(pcm.size())),
                 SPEECH_OK);
        QCOMPARE(push_audio_input_stream_close(stream), SPEECH_OK);
        // A closed stream refuses more sound with a code, where the C++ class throws in
        // badArgumentsThrow.
        QCOMPARE(push_audio_input_stream_write(stream, reinterpret_cast<const uint8_t*>(pcm.constData()), 2),
                 int(SPEECH_ERR_INVALID_STATE));
        QTRY_COMPARE(log.take().size(), 3);
        // The first line holds the reason, the text and the code from the two-byte read: 3,
        // "Flat." and 25. The scripted error then cancels the session, and the end comes last.
        QCOMPARE(log.take(), QStringList({"recognized 3 Flat. 25", "canceled 1 7", "stopped"}));
        // As with the C++ classes, stopping a session that has already ended must succeed.
        QCOMPARE(recognizer_stop_continuous_recognition_async(reco, &stopped), SPEECH_OK);
        QCOMPARE(recognizer_stop_continuous_recognition_async_wait_for(stopped, 10000), SPEECH_OK);
        // The two asynchronous calls and the property bag gave handles of their own, so they are
        // released like the rest. Each release must succeed, so no handle may be listed twice.
        for (SpeechHandle h : {started, stopped, reco, lang, bag, config, audio, stream, format})
            QCOMPARE(speech_handle_release(h), SPEECH_OK);
        // Unlike free() or delete, releasing null is reported as an error.
        QCOMPARE(speech_handle_release(nullptr), int(SPEECH_ERR_INVALID_HANDLE));
    }
};

QTEST_GUILESS_MAIN(TestSpeechSdk)
#include "test_speechsdk.moc"
