/*
 * Feeds a generated tone through a push stream into a speech recognizer or a conversation
 * transcriber and collects each event as one line of text, its fields split by bars. The handlers
 * are connected before the session starts, so the first events are not missed. Then all the audio
 * is written, the stream is closed and the caller polls until the session has stopped or a time
 * limit is reached. Handlers may run on other threads, so one mutex guards the lines and the end
 * flag that they share with the caller.
 */
#pragma once
// Runs the speech SDK stand-in the way the JavaScript conformance client
// runs the official SDK, and prints its events in the same line form.
#include "platform/speechsdk/speechapi.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QtMath>

#include <chrono>

struct SpeechRun
{
    QStringList lines;
    bool sawCallerThread = false; // an event arrived on the thread that started
};

inline QByteArray toneAudio(int bytes)
{
    // Each sample is 16 bits, low byte first, of a 440 Hz tone at 16000 samples a second. For i =
    // 2 the sample number is 1 and the value 1375 (0x055f), stored as 5f 05. An odd count leaves
    // the last byte zero.
    QByteArray pcm(bytes, '\0');
    for (int i = 0; i + 1 < bytes; i += 2) {
        const qint16 v = qint16(qRound(8000 * qSin(2 * M_PI * 440 * (i / 2) / 16000.0)));
        pcm[i] = char(v & 0xff);
        pcm[i + 1] = char((v >> 8) & 0xff);
    }
    return pcm;
}

inline SpeechRun runSpeechSdk(bool transcriber, const std::string& endpoint, const std::string& key,
                              const std::string& language, int audioBytes)
{
    using namespace SpeechSdk;
    SpeechRun run;
    QMutex mutex;
    bool done = false;
    QThread* caller = QThread::currentThread();
    // The handlers below call this through references to locals of this function. Once set, done
    // stays set, whatever lines follow.
    auto out = [&](const QString& line, bool end = false) {
        QMutexLocker l(&mutex);
        run.lines << line;
        if (QThread::currentThread() == caller && !line.startsWith("END") && !line.contains("Timeout"))
            run.sawCallerThread = true;
        done = done || end;
    };

    auto stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000, 16, 1));
    auto audio = AudioConfig::FromStreamInput(stream);
    auto config = SpeechConfig::FromEndpoint(endpoint, key);
    config->SetProperty(PropertyId::RequestDetailedResults, "true");
    config->SetProperty(PropertyId::RequestWordLevelTimestamps, "true");
    auto lang = SourceLanguageConfig::FromLanguage(language);
    // Only recognized speech prints its text; with another reason the field stays empty but its
    // bars remain.
    auto text = [](const RecognitionResult& r) {
        return r.Reason == ResultReason::RecognizedSpeech ? QString::fromStdString(r.Text) : QString();
    };

    std::shared_ptr<RecognizerBase> base;
    // The two classes name their start and stop calls differently. These wrappers let the code
    // after the branch treat both alike.
    std::function<std::future<void>()> start, stop;
    if (transcriber) {
        config->SetProperty(PropertyId::DiarizeIntermediateResults, "true");
        auto t = Transcription::ConversationTranscriber::FromConfig(config, lang, audio);
        t->Transcribing.Connect([&](const RecognitionEventArgs& e) {
            out(QStringLiteral("Transcribing|%1|%2").arg(QString::fromStdString(e.Result->SpeakerId),
                                                         QString::fromStdString(e.Result->Text)));
        });
        t->Transcribed.Connect([&](const RecognitionEventArgs& e) {
            out(QStringLiteral("Transcribed|%1|%2|%3|%4|%5")
                    .arg(reasonName(e.Result->Reason), QString::fromStdString(e.Result->SpeakerId), text(*e.Result))
                    .arg(e.Result->Offset())
                    .arg(e.Result->Duration()));
        });
        start = [t] { return t->StartTranscribingAsync(); };
        stop = [t] { return t->StopTranscribingAsync(); };
        base = t;
    } else {
        auto r = SpeechRecognizer::FromConfig(config, lang, audio);
        r->Recognizing.Connect(
            [&](const RecognitionEventArgs& e) { out("Recognizing|" + QString::fromStdString(e.Result->Text)); });
        r->Recognized.Connect([&](const RecognitionEventArgs& e) {
            out(QStringLiteral("Recognized|%1|%2|%3|%4")
                    .arg(reasonName(e.Result->Reason), text(*e.Result))
                    .arg(e.Result->Offset())
                    .arg(e.Result->Duration()));
        });
        start = [r] { return r->StartContinuousRecognitionAsync(); };
        stop = [r] { return r->StopContinuousRecognitionAsync(); };
        base = r;
    }
    base->SessionStarted.Connect([&](const SessionEventArgs&) { out("SessionStarted"); });
    base->SessionStopped.Connect([&](const SessionEventArgs&) { out("SessionStopped", true); });
    base->Canceled.Connect([&](const CanceledEventArgs& e) {
        out(QStringLiteral("Canceled|%1|%2").arg(cancellationReasonName(e.Reason), errorCodeName(e.ErrorCode)));
    });

    if (start().wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        out("StartTimeout");
    const QByteArray pcm = toneAudio(audioBytes);
    // 3200 bytes are 1600 samples or 0.1 s of sound. mid() shortens the last chunk: 8000 bytes go
    // out as 3200, 3200 and 1600.
    for (int at = 0; at < pcm.size(); at += 3200) {
        const QByteArray chunk = pcm.mid(at, 3200);
        stream->Write(reinterpret_cast<const uint8_t*>(chunk.constData()), uint32_t(chunk.size()));
    }
    stream->Close();
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            // The lock ends with this block. Held longer, it would keep the handlers out during
            // the sleep, and out() would deadlock on it, as a QMutex is not recursive by default.
            QMutexLocker l(&mutex);
            if (done)
                break;
        }
        if (t.elapsed() > 15000) {
            out("TIMEOUT");
            break;
        }
        QThread::msleep(5);
    }
    if (stop().wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        out("StopTimeout");
    base.reset(); // no event after this
    out("END");
    return run;
}
