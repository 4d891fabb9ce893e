#pragma once
// Continuous speech recognition and conversation transcription with the
// Azure speech service, over the service's WebSocket protocol.
//
// Objects are shared (std::shared_ptr). Events of a recogniser or
// transcriber arrive on the speech engine's own thread, never on the
// caller's; a handler may call Stop... of its own recogniser. Failures of a
// call throw SpeechSdk::Error; failures of the service arrive as Canceled
// events.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace SpeechSdk {

class Error : public std::runtime_error
{
public:
    Error(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    int code() const { return m_code; } // nonzero
private:
    int m_code;
};

// Numbered properties of a speech configuration.
enum class PropertyId : int {
    SubscriptionKey = 1000,
    Endpoint = 1001,
    Region = 1002,
    RecoLanguage = 3001,
    RequestDetailedResults = 4000,     // "true": detailed result format
    RequestWordLevelTimestamps = 4004, // "true": word timings in the results
    DiarizeIntermediateResults = 5025, // "true": speaker ids on interim transcription results
};

// Named properties of this implementation.
// Host name suffix appended to the region (default ".stt.speech.microsoft.com").
inline constexpr const char* HostSuffixProperty = "SpeechServiceConnection_HostSuffix";
// PEM file of extra trusted CA certificates (also read from the environment
// variable SPEECHSDK_EXTRA_CA_CERTS); the system's CAs are always trusted.
inline constexpr const char* TrustedCaFileProperty = "SpeechServiceConnection_TrustedCaFile";

class PropertyCollection
{
public:
    void SetProperty(PropertyId id, const std::string& value);
    void SetProperty(const std::string& name, const std::string& value);
    std::string GetProperty(PropertyId id, const std::string& defaultValue = std::string()) const;
    std::string GetProperty(const std::string& name, const std::string& defaultValue = std::string()) const;
    // Every property set, in the order of the calls ("4000", "SpeechServiceConnection_HostSuffix", ...).
    std::vector<std::string> SetOrder() const;
    void copyFrom(const PropertyCollection& other);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_order;
};

enum class ResultReason : int { NoMatch = 0, Canceled = 1, RecognizingSpeech = 2, RecognizedSpeech = 3 };
enum class CancellationReason : int { Error = 1, EndOfStream = 2 };
enum class CancellationErrorCode : int {
    NoError = 0,
    AuthenticationFailure = 1,
    BadRequest = 2,
    TooManyRequests = 3,
    Forbidden = 4,
    ConnectionFailure = 5,
    ServiceTimeout = 6,
    ServiceError = 7,
    ServiceUnavailable = 8,
    RuntimeError = 9,
};
const char* reasonName(ResultReason r);
const char* cancellationReasonName(CancellationReason r);
const char* errorCodeName(CancellationErrorCode c);

class AudioStreamFormat
{
public:
    static std::shared_ptr<AudioStreamFormat> GetWaveFormatPCM(uint32_t samplesPerSecond, uint8_t bitsPerSample = 16,
                                                               uint8_t channels = 1);
    uint32_t samplesPerSecond = 16000;
    uint8_t bitsPerSample = 16;
    uint8_t channels = 1;
};

namespace detail { struct StreamBuffer; class RecognizerCore; }

// Bytes written by the application, read by one recogniser.
class PushAudioInputStream
{
public:
    static std::shared_ptr<PushAudioInputStream> Create(std::shared_ptr<AudioStreamFormat> format);
    // Appends a chunk; throws Error after Close.
    void Write(const uint8_t* data, uint32_t size);
    // Ends the stream: the recogniser sends the rest and ends the audio.
    void Close();
    std::shared_ptr<AudioStreamFormat> format() const { return m_format; }
    std::shared_ptr<detail::StreamBuffer> buffer() const { return m_buffer; }

private:
    std::shared_ptr<AudioStreamFormat> m_format;
    std::shared_ptr<detail::StreamBuffer> m_buffer;
};

class AudioInputStream
{
public:
    static std::shared_ptr<PushAudioInputStream> CreatePushStream(std::shared_ptr<AudioStreamFormat> format);
};

class AudioConfig
{
public:
    static std::shared_ptr<AudioConfig> FromStreamInput(std::shared_ptr<PushAudioInputStream> stream);
    std::shared_ptr<PushAudioInputStream> stream() const { return m_stream; }

private:
    std::shared_ptr<PushAudioInputStream> m_stream;
};

class SpeechConfig
{
public:
    // The service host is <region> + HostSuffixProperty; the region must be a host name label.
    static std::shared_ptr<SpeechConfig> FromSubscription(const std::string& key, const std::string& region);
    // endpoint: wss://, ws://, https:// or http:// address; without a path the recogniser adds its own.
    static std::shared_ptr<SpeechConfig> FromEndpoint(const std::string& endpoint, const std::string& key);
    void SetProperty(PropertyId id, const std::string& value) { Properties.SetProperty(id, value); }
    void SetProperty(const std::string& name, const std::string& value) { Properties.SetProperty(name, value); }
    std::string GetProperty(PropertyId id) const { return Properties.GetProperty(id); }
    PropertyCollection Properties;
};

class SourceLanguageConfig
{
public:
    static std::shared_ptr<SourceLanguageConfig> FromLanguage(const std::string& language);
    std::string language;
};

class RecognitionResult
{
public:
    ResultReason Reason = ResultReason::NoMatch;
    std::string Text; // UTF-8
    std::string SpeakerId; // transcription only
    uint64_t Offset() const { return m_offset; }   // 100-ns ticks
    uint64_t Duration() const { return m_duration; } // 100-ns ticks
    uint64_t m_offset = 0, m_duration = 0;
};

struct SessionEventArgs
{
    std::string SessionId;
};

struct RecognitionEventArgs : SessionEventArgs
{
    std::shared_ptr<RecognitionResult> Result;
};

struct CanceledEventArgs : RecognitionEventArgs
{
    CancellationReason Reason = CancellationReason::Error;
    CancellationErrorCode ErrorCode = CancellationErrorCode::NoError;
    std::string ErrorDetails;
};

// Handlers of one event; connected handlers are called in order.
template <typename Args>
class EventSignal
{
public:
    using Handler = std::function<void(const Args&)>;
    void Connect(Handler h)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_handlers.push_back(std::move(h));
    }
    void DisconnectAll()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_handlers.clear();
    }
    void Signal(const Args& args) const
    {
        std::vector<Handler> copy;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            copy = m_handlers;
        }
        for (const Handler& h : copy)
            h(args);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Handler> m_handlers;
};

// The common part of SpeechRecognizer and ConversationTranscriber.
class RecognizerBase
{
public:
    virtual ~RecognizerBase();
    EventSignal<SessionEventArgs> SessionStarted;
    EventSignal<SessionEventArgs> SessionStopped;
    EventSignal<CanceledEventArgs> Canceled;
    // The properties the recogniser was made with (a copy of the speech configuration's).
    const PropertyCollection& Properties() const;
    // Start and stop of either kind (what the Start.../Stop... calls do).
    std::future<void> startSession() { return start(); }
    std::future<void> stopSession() { return stop(); }
    virtual void DisconnectAllEvents();

protected:
    RecognizerBase(bool transcription, std::shared_ptr<SpeechConfig> speech,
                   std::shared_ptr<SourceLanguageConfig> language, std::shared_ptr<AudioConfig> audio);
    // Ready when the service connection is open and configured, or has failed
    // (the failure arrives as Canceled); never throws.
    std::future<void> start();
    // Ready when the session has ended; afterwards no event arrives.
    std::future<void> stop();
    virtual void deliverInterim(const RecognitionEventArgs& e) = 0;
    virtual void deliverFinal(const RecognitionEventArgs& e) = 0;

private:
    friend class detail::RecognizerCore;
    std::shared_ptr<detail::RecognizerCore> m_core;
};

class SpeechRecognizer : public RecognizerBase
{
public:
    static std::shared_ptr<SpeechRecognizer> FromConfig(std::shared_ptr<SpeechConfig> speech,
                                                        std::shared_ptr<SourceLanguageConfig> language,
                                                        std::shared_ptr<AudioConfig> audio);
    EventSignal<RecognitionEventArgs> Recognizing;
    EventSignal<RecognitionEventArgs> Recognized;
    std::future<void> StartContinuousRecognitionAsync() { return start(); }
    std::future<void> StopContinuousRecognitionAsync() { return stop(); }

private:
    using RecognizerBase::RecognizerBase;
    void deliverInterim(const RecognitionEventArgs& e) override { Recognizing.Signal(e); }
    void deliverFinal(const RecognitionEventArgs& e) override { Recognized.Signal(e); }

public:
    void DisconnectAllEvents() override
    {
        Recognizing.DisconnectAll();
        Recognized.DisconnectAll();
        RecognizerBase::DisconnectAllEvents();
    }
};

namespace Transcription {

// Speech recognition with speaker ids (SpeakerId of the results).
class ConversationTranscriber : public RecognizerBase
{
public:
    static std::shared_ptr<ConversationTranscriber> FromConfig(std::shared_ptr<SpeechConfig> speech,
                                                               std::shared_ptr<SourceLanguageConfig> language,
                                                               std::shared_ptr<AudioConfig> audio);
    EventSignal<RecognitionEventArgs> Transcribing;
    EventSignal<RecognitionEventArgs> Transcribed;
    std::future<void> StartTranscribingAsync() { return start(); }
    std::future<void> StopTranscribingAsync() { return stop(); }

private:
    using RecognizerBase::RecognizerBase;
    void deliverInterim(const RecognitionEventArgs& e) override { Transcribing.Signal(e); }
    void deliverFinal(const RecognitionEventArgs& e) override { Transcribed.Signal(e); }

public:
    void DisconnectAllEvents() override
    {
        Transcribing.DisconnectAll();
        Transcribed.DisconnectAll();
        RecognizerBase::DisconnectAllEvents();
    }
};

} // namespace Transcription

} // namespace SpeechSdk
