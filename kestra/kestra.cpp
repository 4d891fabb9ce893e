#include "kestra/kestra.h"

#include "platform/speechsdk/speechapi.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

using namespace SpeechSdk;

namespace {

// Upper bounds of the blocking waits: the engine settles a start or a
// session end on its own well before these.
constexpr auto kStartWait = std::chrono::seconds(30);
constexpr auto kEndWait = std::chrono::seconds(60);
constexpr auto kStopWait = std::chrono::seconds(20);

enum class Kind { Cognition, Transcription };

using OnText = std::function<void(std::string_view, int)>;
using OnMessage = std::function<void(std::string)>;

// Completed once (value 1) when the session ends; each session's handlers
// hold their own, so a late event of an earlier session touches only its own.
class SessionEnded
{
public:
    SessionEnded() : m_future(m_promise.get_future().share()) {}
    void complete(int value = 1)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_done)
            return;
        m_done = true;
        m_promise.set_value(value);
    }
    bool completed() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_done;
    }
    template <typename D>
    bool waitFor(D d) const { return m_future.wait_for(d) == std::future_status::ready; }

private:
    mutable std::mutex m_mutex;
    bool m_done = false;
    std::promise<int> m_promise;
    std::shared_future<int> m_future;
};

// The process-wide state, released at unload in reverse order.
struct State
{
    std::mutex mutex; // the exports against each other; handlers never take it
    std::shared_ptr<PushAudioInputStream> stream;
    std::shared_ptr<AudioConfig> audioConfig;
    std::shared_ptr<SpeechConfig> speechConfig;
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::shared_ptr<Transcription::ConversationTranscriber> transcriber;
    std::shared_ptr<SessionEnded> ended; // armed: present, from a successful start to its end
    Kind kind = Kind::Cognition;
};

State& state()
{
    static State s;
    return s;
}

std::string hostSuffix()
{
    const char* env = std::getenv("KESTRA_SPEECH_HOST_SUFFIX");
    return env && *env ? std::string(env) : std::string(".stt.speech.microsoft.com");
}

void checkRegion(const std::string& region)
{
    bool ok = !region.empty();
    for (char c : region)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.');
    if (!ok)
        throw Error(0x001, "invalid region");
}

// The objects both kinds share: format, stream, audio configuration.
void newStream(State& s)
{
    s.stream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000, 16, 1));
    s.audioConfig = AudioConfig::FromStreamInput(s.stream);
}

void say(const OnMessage& onMessage, const std::string& line)
{
    if (onMessage)
        onMessage(line);
}

void text(const OnText& onText, std::string_view t, int status)
{
    if (onText)
        onText(t, status);
}

std::string timing(const RecognitionResult& r)
{
    return "  Offset=" + std::to_string(r.Offset()) + "  Duration=" + std::to_string(r.Duration());
}

// Waits for the start; arms the session only when it began and still runs.
// A start that does not settle in time is given up.
template <typename R>
void finishStart(State& s, Kind kind, const std::shared_ptr<R>& reco, std::future<void> started,
                 const std::shared_ptr<SessionEnded>& ended)
{
    if (started.wait_for(kStartWait) != std::future_status::ready) {
        reco->stopSession().wait_for(kStopWait);
        ended->complete(0);
        return;
    }
    // A session the service refused or ended during the start is over: an
    // End has nothing to wait for.
    if (ended->completed())
        return;
    s.kind = kind;
    s.ended = ended;
}

// Ends the armed session of this kind: close the stream, wait for the
// session's end, stop, disarm.
void end(Kind kind)
{
    State& s = state();
    std::lock_guard<std::mutex> l(s.mutex);
    if (!s.ended || s.kind != kind)
        return;
    const std::shared_ptr<SessionEnded> ended = std::move(s.ended);
    s.ended.reset();
    s.stream->Close();
    ended->waitFor(kEndWait);
    std::shared_ptr<RecognizerBase> reco = kind == Kind::Cognition
        ? std::static_pointer_cast<RecognizerBase>(s.recognizer)
        : std::static_pointer_cast<RecognizerBase>(s.transcriber);
    reco->stopSession().wait_for(kStopWait);
}

// A new start while a session is armed: whoever waits on the old one is let go.
void disarm(State& s)
{
    if (s.ended) {
        s.ended->complete(0);
        s.ended.reset();
    }
}

} // namespace

extern "C" {

void msCognitionPushStreamStart(std::string_view region, std::string_view key, std::string_view language,
                                std::function<void(std::string_view, int)> onText,
                                std::function<void(std::string)> onMessage)
{
    // The views are read by their length: they need not be NUL-terminated.
    const std::string regionText(region), keyText(key), languageText(language);
    checkRegion(regionText);
    State& s = state();
    std::lock_guard<std::mutex> l(s.mutex);
    disarm(s);
    newStream(s);
    s.speechConfig = SpeechConfig::FromEndpoint("https://" + regionText + hostSuffix(), keyText);
    s.speechConfig->SetProperty(PropertyId::RequestDetailedResults, "true");
    s.speechConfig->SetProperty(PropertyId::RequestWordLevelTimestamps, "true");
    s.recognizer =
        SpeechRecognizer::FromConfig(s.speechConfig, SourceLanguageConfig::FromLanguage(languageText), s.audioConfig);

    auto ended = std::make_shared<SessionEnded>();
    s.recognizer->Recognizing.Connect([onText](const RecognitionEventArgs& e) { text(onText, e.Result->Text, 0); });
    s.recognizer->Recognized.Connect([onText, onMessage](const RecognitionEventArgs& e) {
        const RecognitionResult& r = *e.Result;
        if (r.Reason == ResultReason::RecognizedSpeech) {
            say(onMessage, "RECOGNIZED: Text=" + r.Text + timing(r));
            text(onText, r.Text, 0);
            text(onText, r.Text, 1);
        } else if (r.Reason == ResultReason::NoMatch) {
            say(onMessage, "NOMATCH: Speech could not be recognized.");
        }
    });
    s.recognizer->Canceled.Connect([onText, onMessage, ended](const CanceledEventArgs& e) {
        if (e.Reason == CancellationReason::Error) {
            const std::string t = "CANCELED: ErrorCode=" + std::to_string(int(e.ErrorCode))
                + "CANCELED: ErrorDetails=" + e.ErrorDetails;
            text(onText, t, 10);
            say(onMessage, t);
            // After both callbacks: an End waiting for it returns only then.
            ended->complete();
        } else if (e.Reason == CancellationReason::EndOfStream) {
            say(onMessage, "CANCELED: Reach the end of the file.");
        } else {
            say(onMessage, "unknown reason ?!");
        }
    });
    s.recognizer->SessionStarted.Connect([onMessage](const SessionEventArgs&) { say(onMessage, "Session started."); });
    s.recognizer->SessionStopped.Connect([onMessage, ended](const SessionEventArgs&) {
        say(onMessage, "Session stopped.");
        ended->complete();
    });
    finishStart(s, Kind::Cognition, s.recognizer, s.recognizer->StartContinuousRecognitionAsync(), ended);
}

void msCognitionPushStreamWrite(const uint8_t* data, uint32_t size)
{
    State& s = state();
    std::shared_ptr<PushAudioInputStream> stream;
    {
        std::lock_guard<std::mutex> l(s.mutex);
        stream = s.stream;
    }
    if (!stream)
        throw Error(0x00e, "no session to write into");
    stream->Write(data, size);
}

void msCognitionPushStreamEnd() { end(Kind::Cognition); }

void msTranscriptionPushStreamStart(std::string_view region, std::string_view key, std::string_view language,
                                    std::function<void(std::string_view, int)> onText,
                                    std::function<void(std::string)> onMessage)
{
    const std::string regionText(region), keyText(key), languageText(language);
    checkRegion(regionText);
    State& s = state();
    std::lock_guard<std::mutex> l(s.mutex);
    disarm(s);
    newStream(s);
    s.speechConfig = SpeechConfig::FromSubscription(keyText, regionText);
    s.speechConfig->SetProperty(HostSuffixProperty, hostSuffix());
    s.speechConfig->SetProperty(PropertyId::DiarizeIntermediateResults, "true");
    s.speechConfig->SetProperty(PropertyId::RequestDetailedResults, "true");
    s.speechConfig->SetProperty(PropertyId::RequestWordLevelTimestamps, "true");
    s.transcriber = Transcription::ConversationTranscriber::FromConfig(
        s.speechConfig, SourceLanguageConfig::FromLanguage(languageText), s.audioConfig);

    auto ended = std::make_shared<SessionEnded>();
    s.transcriber->Transcribing.Connect(
        [onText](const RecognitionEventArgs& e) { text(onText, "Transcribing: " + e.Result->Text, 0); });
    s.transcriber->Transcribed.Connect([onText, onMessage](const RecognitionEventArgs& e) {
        const RecognitionResult& r = *e.Result;
        if (r.Reason == ResultReason::RecognizedSpeech) {
            say(onMessage, "TRANSCRIBED: Speaker=" + r.SpeakerId + " Text=" + r.Text + timing(r));
            text(onText, r.Text, 0);
            text(onText, r.Text, 1);
        } else if (r.Reason == ResultReason::NoMatch) {
            say(onMessage, "NOMATCH: Speech could not be recognized.");
        }
    });
    s.transcriber->Canceled.Connect([onMessage, ended](const CanceledEventArgs& e) {
        if (e.Reason != CancellationReason::Error)
            return;
        say(onMessage, "CANCELED: Reason=" + std::to_string(int(e.Reason)) + "\nCANCELED: ErrorCode="
                           + std::to_string(int(e.ErrorCode)) + "\nCANCELED: ErrorDetails=" + e.ErrorDetails
                           + "\nCANCELED: Did you update the subscription info?");
        ended->complete();
    });
    s.transcriber->SessionStopped.Connect([onMessage, ended](const SessionEventArgs&) {
        say(onMessage, "Session stopped.");
        ended->complete();
    });
    finishStart(s, Kind::Transcription, s.transcriber, s.transcriber->StartTranscribingAsync(), ended);
}

void msTranscriptionPushStreamEnd() { end(Kind::Transcription); }

} // extern "C"
