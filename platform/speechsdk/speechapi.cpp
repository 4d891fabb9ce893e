/*
 * Implements the public face of the speech recognition classes: property storage, validated
 * configuration objects, the push audio stream and the recognizers. Factories check their input
 * and throw Error, so a configuration object they return has passed those checks. A recognizer
 * combines speech, language and audio configuration into a RecognizerCore, to which starting,
 * stopping and property reads are forwarded. Audio reaches that core through the stream's shared
 * buffer, which Write and Close change under its mutex before waking the reader.
 */
#include "platform/speechsdk/speechapi.h"

#include "platform/speechsdk/speechconnection.h"
#include "platform/speechsdk/speechengine.h"

#include <QUrl>

namespace SpeechSdk {

namespace {

// Ids share one map with named properties, under their decimal number: id 12 and the name "12" are
// the same entry.
std::string idKey(PropertyId id) { return std::to_string(int(id)); }

// Accepts ASCII letters, digits, hyphens and dots only, so a region cannot bring in characters
// such as a slash, colon or space. Empty text is refused.
bool isHostLabel(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    return true;
}

} // namespace

void PropertyCollection::SetProperty(PropertyId id, const std::string& value) { SetProperty(idKey(id), value); }

void PropertyCollection::SetProperty(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_values[name] = value;
    // Every call is recorded, repeats included: setting A, B and A again leaves two values but
    // three entries in the order.
    m_order.push_back(name);
}

std::string PropertyCollection::GetProperty(PropertyId id, const std::string& defaultValue) const
{
    return GetProperty(idKey(id), defaultValue);
}

// Returns a copy made under the lock, so the caller's text is unaffected by later changes. A
// property set to empty text counts as found and does not give the default.
std::string PropertyCollection::GetProperty(const std::string& name, const std::string& defaultValue) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    const auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : it->second;
}

std::vector<std::string> PropertyCollection::SetOrder() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_order;
}

void PropertyCollection::copyFrom(const PropertyCollection& other)
{
    // Takes both locks together, so two collections copied into each other by two threads cannot
    // deadlock.
    std::scoped_lock l(m_mutex, other.m_mutex);
    m_values = other.m_values;
    m_order = other.m_order;
}

const char* reasonName(ResultReason r)
{
    switch (r) {
    case ResultReason::NoMatch: return "NoMatch";
    case ResultReason::Canceled: return "Canceled";
    case ResultReason::RecognizingSpeech: return "RecognizingSpeech";
    case ResultReason::RecognizedSpeech: return "RecognizedSpeech";
    }
    return "?";
}

const char* cancellationReasonName(CancellationReason r)
{
    return r == CancellationReason::Error ? "Error" : r == CancellationReason::EndOfStream ? "EndOfStream" : "?";
}

// The enum's number is the index, so the table must stay in the order of the enum. Numbers outside
// it give "?".
const char* errorCodeName(CancellationErrorCode c)
{
    static const char* names[] = {"NoError",           "AuthenticationFailure", "BadRequest",     "TooManyRequests",
                                  "Forbidden",         "ConnectionFailure",     "ServiceTimeout", "ServiceError",
                                  "ServiceUnavailable", "RuntimeError"};
    const int i = int(c);
    return i >= 0 && i < int(sizeof names / sizeof *names) ? names[i] : "?";
}

// Accepts 8, 16 or 32 bits with a nonzero rate and channel count; 24 bits, for example, throws.
std::shared_ptr<AudioStreamFormat> AudioStreamFormat::GetWaveFormatPCM(uint32_t rate, uint8_t bits, uint8_t channels)
{
    if (rate == 0 || (bits != 8 && bits != 16 && bits != 32) || channels == 0)
        throw Error(0x005, "unsupported PCM format");
    auto f = std::make_shared<AudioStreamFormat>();
    f->samplesPerSecond = rate;
    f->bitsPerSample = bits;
    f->channels = channels;
    return f;
}

std::shared_ptr<PushAudioInputStream> PushAudioInputStream::Create(std::shared_ptr<AudioStreamFormat> format)
{
    auto s = std::shared_ptr<PushAudioInputStream>(new PushAudioInputStream);
    // Without a format the stream is 16 kHz, 16-bit mono, which is 32000 bytes for a second of
    // audio.
    s->m_format = format ? format : AudioStreamFormat::GetWaveFormatPCM(16000, 16, 1);
    s->m_buffer = std::make_shared<detail::StreamBuffer>();
    return s;
}

// Null data is accepted only with size 0. Such a write adds nothing but still throws on a closed
// stream.
void PushAudioInputStream::Write(const uint8_t* data, uint32_t size)
{
    if (size > 0 && !data)
        throw Error(0x001, "no data to write");
    {
        // The closed test and the append share one lock, so Close cannot fall between them and let
        // audio in after the end.
        std::lock_guard<std::mutex> l(m_buffer->mutex);
        if (m_buffer->closed)
            throw Error(0x00e, "write into a closed stream");
        m_buffer->pending.append(reinterpret_cast<const char*>(data), int(size));
    }
    m_buffer->wake();
}

// Audio already written stays in the buffer; only further writes are refused. Closing again is
// harmless.
void PushAudioInputStream::Close()
{
    {
        std::lock_guard<std::mutex> l(m_buffer->mutex);
        m_buffer->closed = true;
    }
    m_buffer->wake();
}

std::shared_ptr<PushAudioInputStream> AudioInputStream::CreatePushStream(std::shared_ptr<AudioStreamFormat> format)
{
    return PushAudioInputStream::Create(std::move(format));
}

std::shared_ptr<AudioConfig> AudioConfig::FromStreamInput(std::shared_ptr<PushAudioInputStream> stream)
{
    if (!stream)
        throw Error(0x001, "no stream");
    auto c = std::shared_ptr<AudioConfig>(new AudioConfig);
    c->m_stream = std::move(stream);
    return c;
}

// Sets key and region but no endpoint, the counterpart of FromEndpoint, which sets key and
// endpoint but no region.
std::shared_ptr<SpeechConfig> SpeechConfig::FromSubscription(const std::string& key, const std::string& region)
{
    if (key.empty())
        throw Error(0x001, "empty subscription key");
    if (!isHostLabel(region))
        throw Error(0x001, "invalid region");
    auto c = std::make_shared<SpeechConfig>();
    c->SetProperty(PropertyId::SubscriptionKey, key);
    c->SetProperty(PropertyId::Region, region);
    return c;
}

std::shared_ptr<SpeechConfig> SpeechConfig::FromEndpoint(const std::string& endpoint, const std::string& key)
{
    // The parsed form serves only for checking; the endpoint is stored as the caller wrote it.
    // QUrl lowers the scheme's case, so "WSS" passes the comparison below.
    const QUrl url(QString::fromStdString(endpoint), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != "wss" && scheme != "ws" && scheme != "https" && scheme != "http"))
        throw Error(0x001, "invalid endpoint");
    if (key.empty())
        throw Error(0x001, "empty subscription key");
    auto c = std::make_shared<SpeechConfig>();
    c->SetProperty(PropertyId::SubscriptionKey, key);
    c->SetProperty(PropertyId::Endpoint, endpoint);
    return c;
}

std::shared_ptr<SourceLanguageConfig> SourceLanguageConfig::FromLanguage(const std::string& language)
{
    if (language.empty())
        throw Error(0x001, "empty language");
    auto c = std::make_shared<SourceLanguageConfig>();
    c->language = language;
    return c;
}

RecognizerBase::RecognizerBase(bool transcription, std::shared_ptr<SpeechConfig> speech,
                               std::shared_ptr<SourceLanguageConfig> language, std::shared_ptr<AudioConfig> audio)
{
    // Checked before the pointers are used below; any missing part throws, so no recognizer exists
    // without a core.
    if (!speech || !language || !audio)
        throw Error(0x001, "missing configuration");
    m_core = std::make_shared<detail::RecognizerCore>(this, transcription, speech->Properties, language->language,
                                                      audio->stream());
}

RecognizerBase::~RecognizerBase()
{
    // The core was given a plain pointer to this object and is held by a shared pointer, so it may
    // outlive it. Detaching tells it that the owner is going.
    m_core->detach();
}

// Covers the three events named here; events a subclass adds need their own disconnecting.
void RecognizerBase::DisconnectAllEvents()
{
    SessionStarted.DisconnectAll();
    SessionStopped.DisconnectAll();
    Canceled.DisconnectAll();
}

const PropertyCollection& RecognizerBase::Properties() const { return m_core->properties(); }

std::future<void> RecognizerBase::start() { return m_core->start(); }

std::future<void> RecognizerBase::stop() { return m_core->stop(); }

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::FromConfig(std::shared_ptr<SpeechConfig> speech,
                                                               std::shared_ptr<SourceLanguageConfig> language,
                                                               std::shared_ptr<AudioConfig> audio)
{
    // The false selects plain recognition, where ConversationTranscriber passes true for
    // transcription. Nothing starts yet, so handlers can be connected first.
    return std::shared_ptr<SpeechRecognizer>(new SpeechRecognizer(false, speech, language, audio));
}

namespace Transcription {
std::shared_ptr<ConversationTranscriber> ConversationTranscriber::FromConfig(
    std::shared_ptr<SpeechConfig> speech, std::shared_ptr<SourceLanguageConfig> language,
    std::shared_ptr<AudioConfig> audio)
{
    return std::shared_ptr<ConversationTranscriber>(new ConversationTranscriber(true, speech, language, audio));
}
} // namespace Transcription

} // namespace SpeechSdk
