/*
 * Wraps the C++ speech classes in C functions that work on opaque handles. A handle is a heap
 * object owning one shared_ptr: make creates it, and get checks its dynamic type before a call
 * touches the object inside. Work that can throw runs in guarded, which turns exceptions into
 * result codes. Events travel the other way: hookUp connects a recogniser's events once at
 * creation, and fire calls whatever callback setCallback last stored for that event. Starting and
 * stopping hand back a future as a handle of its own, which the wait functions then wait on.
 */
#include "platform/speechsdk/speechflat.h"

#include "platform/speechsdk/speechapi.h"

#include <chrono>
#include <cstring>

using namespace SpeechSdk;

// The virtual destructor makes the type polymorphic, which the dynamic_casts on handles need, and
// lets a handle be deleted through this base whatever it holds.
struct SpeechHandleObject
{
    virtual ~SpeechHandleObject() = default;
};

namespace {

// Deleting a holder drops only its own share of the object, which lives on while another
// shared_ptr still refers to it.
template <typename T>
struct Holder : SpeechHandleObject
{
    explicit Holder(std::shared_ptr<T> o) : object(std::move(o)) {}
    std::shared_ptr<T> object;
};

// The caller owns the new handle. It is ended by speech_handle_release or, for event handles, by
// fire.
template <typename T>
SpeechHandle make(std::shared_ptr<T> o)
{
    return new Holder<T>(std::move(o));
}

// T must be exactly the type given to make, because Holder<Base> and Holder<Derived> are unrelated
// types. A null handle fails the cast just as a wrong type does, but the pointer must still be
// live, since the cast reads the object behind it.
template <typename T>
std::shared_ptr<T> get(SpeechHandle h)
{
    auto* holder = dynamic_cast<Holder<T>*>(h);
    if (!holder || !holder->object)
        throw Error(SPEECH_ERR_INVALID_HANDLE, "invalid handle");
    return holder->object;
}

// Exceptions must not leave an extern "C" function. An Error keeps its own code; anything else,
// such as a failed allocation, becomes SPEECH_ERR_RUNTIME.
template <typename F>
SpeechResultCode guarded(F f)
{
    try {
        f();
        return SPEECH_OK;
    } catch (const Error& e) {
        return e.code();
    } catch (...) {
        return SPEECH_ERR_RUNTIME;
    }
}

// Called ahead of the real work, so a null output pointer is refused before a handle is made that
// nobody could release.
void out(void* p)
{
    if (!p)
        throw Error(SPEECH_ERR_INVALID_ARG, "no place for the answer");
}

// Building a std::string from a null pointer is undefined, so null is turned into an error here.
// An empty string passes.
std::string text(const char* s)
{
    if (!s)
        throw Error(SPEECH_ERR_INVALID_ARG, "no text");
    return s;
}

void copyOut(const std::string& value, char* buffer, uint32_t size)
{
    out(buffer);
    // The extra byte is the terminating NUL: a 5-byte text needs size 6, and with size 5 the call
    // fails and leaves the buffer untouched.
    if (value.size() + 1 > size)
        throw Error(SPEECH_ERR_BUFFER_TOO_SMALL, "buffer too small");
    memcpy(buffer, value.c_str(), value.size() + 1);
}

// The two recogniser kinds sit in unrelated Holder types, so each is tried in turn. Returning the
// common base lets callbacks, start and stop serve both.
std::shared_ptr<RecognizerBase> recognizer(SpeechHandle h)
{
    if (auto* r = dynamic_cast<Holder<SpeechRecognizer>*>(h))
        return r->object;
    if (auto* t = dynamic_cast<Holder<Transcription::ConversationTranscriber>*>(h))
        return t->object;
    throw Error(SPEECH_ERR_INVALID_HANDLE, "not a recogniser");
}

// The callbacks set through this interface, one per event and recogniser.
struct FlatCallbacks
{
    // Guards both arrays, so that a callback is read together with the context it was set with.
    std::mutex mutex;
    // Indexed by Slot, as is context. A new Slot value needs both arrays enlarged; a null entry
    // means no callback.
    SpeechEventCallback cb[5] = {};
    void* context[5] = {};
};
enum Slot { Recognizing, Recognized, Canceled, Started, Stopped };

// Guards the map only. The contents of each FlatCallbacks have their own mutex.
std::mutex s_callbacksMutex;
// The raw pointer key keeps no recogniser alive. An entry is made by hookUp and erased in
// speech_handle_release.
std::map<RecognizerBase*, std::shared_ptr<FlatCallbacks>> s_callbacks;

template <typename Args>
void fire(const std::shared_ptr<FlatCallbacks>& c, Slot slot, SpeechHandle self, const Args& args)
{
    SpeechEventCallback cb;
    void* ctx;
    {
        // The pair is copied and the lock dropped before the call, so a callback may itself set or
        // remove callbacks on this recogniser without deadlocking.
        std::lock_guard<std::mutex> l(c->mutex);
        cb = c->cb[slot];
        ctx = c->context[slot];
    }
    if (!cb)
        return;
    // The event handle holds a copy of the arguments, made only when a callback is there to
    // receive it.
    SpeechHandleObject* event = make(std::make_shared<Args>(args));
    cb(self, event, ctx);
    // The event ends with the callback. To keep a result longer, the callback takes it with
    // recognizer_recognition_event_get_result, which gives a handle with its own share.
    delete event;
}

// Connects the recogniser's events to the flat callbacks once, at creation.
void hookUp(SpeechHandle h)
{
    auto base = recognizer(h);
    auto c = std::make_shared<FlatCallbacks>();
    {
        std::lock_guard<std::mutex> l(s_callbacksMutex);
        s_callbacks[base.get()] = c;
    }
    // The two kinds name their events differently but fill the same slots, so Transcribing reaches
    // the recognizing callback and Transcribed the recognized one.
    if (auto r = std::dynamic_pointer_cast<SpeechRecognizer>(base)) {
        // c is captured as a shared_ptr, so the table outlives its map entry for as long as the
        // connection does. h is a plain pointer, valid only until the handle is released.
        r->Recognizing.Connect([c, h](const RecognitionEventArgs& e) { fire(c, Recognizing, h, e); });
        r->Recognized.Connect([c, h](const RecognitionEventArgs& e) { fire(c, Recognized, h, e); });
    } else if (auto t = std::dynamic_pointer_cast<Transcription::ConversationTranscriber>(base)) {
        t->Transcribing.Connect([c, h](const RecognitionEventArgs& e) { fire(c, Recognizing, h, e); });
        t->Transcribed.Connect([c, h](const RecognitionEventArgs& e) { fire(c, Recognized, h, e); });
    }
    base->Canceled.Connect([c, h](const CanceledEventArgs& e) { fire(c, Canceled, h, e); });
    base->SessionStarted.Connect([c, h](const SessionEventArgs& e) { fire(c, Started, h, e); });
    base->SessionStopped.Connect([c, h](const SessionEventArgs& e) { fire(c, Stopped, h, e); });
}

SpeechResultCode setCallback(SpeechHandle h, Slot slot, SpeechEventCallback cb, void* context)
{
    return guarded([&] {
        auto base = recognizer(h);
        std::shared_ptr<FlatCallbacks> c;
        {
            std::lock_guard<std::mutex> l(s_callbacksMutex);
            // Copying the shared_ptr lets the map lock go before the table's own lock is taken, so
            // the two are not held together here.
            c = s_callbacks[base.get()];
        }
        std::lock_guard<std::mutex> l(c->mutex);
        c->cb[slot] = cb;
        c->context[slot] = context;
    });
}

using Async = std::shared_future<void>;

SpeechResultCode waitFor(SpeechHandle async, uint32_t ms)
{
    return guarded([&] {
        // A timeout leaves the future intact, so the caller may wait again on the same handle.
        // With ms at 0 this only asks whether the work is done.
        if (get<Async>(async)->wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready)
            throw Error(SPEECH_ERR_TIMEOUT, "timed out");
    });
}

// An event handle is refused here; its result has to be taken out first with
// recognizer_recognition_event_get_result.
std::shared_ptr<RecognitionResult> resultOf(SpeechHandle h)
{
    if (auto* r = dynamic_cast<Holder<RecognitionResult>*>(h))
        return r->object;
    throw Error(SPEECH_ERR_INVALID_HANDLE, "not a result");
}

} // namespace

extern "C" {

SpeechResultCode speech_handle_release(SpeechHandle handle)
{
    if (!handle)
        return SPEECH_ERR_INVALID_HANDLE;
    // Recognisers need their events and map entry taken down before the delete; other handles are
    // simply deleted.
    if (dynamic_cast<Holder<SpeechRecognizer>*>(handle)
        || dynamic_cast<Holder<Transcription::ConversationTranscriber>*>(handle)) {
        auto base = recognizer(handle);
        // Disconnected before the handle is deleted, because the connected lambdas pass that
        // handle to the callbacks.
        base->DisconnectAllEvents();
        // The lock covers only the erase. It ends with this block, so a recogniser destroyed by
        // the delete below does not run its destructor under the map's mutex.
        std::lock_guard<std::mutex> l(s_callbacksMutex);
        s_callbacks.erase(base.get());
    }
    delete handle;
    return SPEECH_OK;
}

SpeechResultCode audio_stream_format_create_from_waveformat(SpeechHandle* format, uint32_t samplesPerSecond,
                                                            uint8_t bitsPerSample, uint8_t channels, int waveFormat)
{
    return guarded([&] {
        out(format);
        if (waveFormat != SPEECH_WAVE_FORMAT_PCM)
            throw Error(SPEECH_ERR_UNSUPPORTED_FORMAT, "only PCM");
        *format = make(AudioStreamFormat::GetWaveFormatPCM(samplesPerSecond, bitsPerSample, channels));
    });
}

// Input handles such as format are only read. The caller still owns them and releases them
// separately from the new one.
SpeechResultCode audio_stream_create_push_audio_input_stream(SpeechHandle* stream, SpeechHandle format)
{
    return guarded([&] {
        out(stream);
        *stream = make(AudioInputStream::CreatePushStream(get<AudioStreamFormat>(format)));
    });
}

SpeechResultCode push_audio_input_stream_write(SpeechHandle stream, const uint8_t* buffer, uint32_t size)
{
    return guarded([&] { get<PushAudioInputStream>(stream)->Write(buffer, size); });
}

SpeechResultCode push_audio_input_stream_close(SpeechHandle stream)
{
    return guarded([&] { get<PushAudioInputStream>(stream)->Close(); });
}

SpeechResultCode audio_config_create_audio_input_from_stream(SpeechHandle* config, SpeechHandle stream)
{
    return guarded([&] {
        out(config);
        *config = make(AudioConfig::FromStreamInput(get<PushAudioInputStream>(stream)));
    });
}

SpeechResultCode speech_config_from_subscription(SpeechHandle* config, const char* key, const char* region)
{
    return guarded([&] {
        out(config);
        *config = make(SpeechConfig::FromSubscription(text(key), text(region)));
    });
}

SpeechResultCode speech_config_from_endpoint(SpeechHandle* config, const char* endpoint, const char* key)
{
    return guarded([&] {
        out(config);
        *config = make(SpeechConfig::FromEndpoint(text(endpoint), text(key)));
    });
}

SpeechResultCode speech_config_get_property_bag(SpeechHandle config, SpeechHandle* bag)
{
    return guarded([&] {
        out(bag);
        // The bag points at the configuration's own Properties rather than a copy, so values set
        // through it change this configuration.
        auto c = get<SpeechConfig>(config);
        // The bag shares the configuration's lifetime.
        *bag = make(std::shared_ptr<PropertyCollection>(c, &c->Properties));
    });
}

SpeechResultCode property_bag_set_string(SpeechHandle bag, int id, const char* name, const char* value)
{
    return guarded([&] {
        auto b = get<PropertyCollection>(bag);
        // With a positive id the name is not looked at and may be null. With id 0 or below a null
        // name gives SPEECH_ERR_INVALID_ARG.
        if (id > 0)
            b->SetProperty(PropertyId(id), text(value));
        else
            b->SetProperty(text(name), text(value));
    });
}

SpeechResultCode property_bag_get_string(SpeechHandle bag, int id, const char* name, const char* defaultValue,
                                         char* buffer, uint32_t size)
{
    return guarded([&] {
        auto b = get<PropertyCollection>(bag);
        // A null default counts as an empty string, not as an error.
        const std::string def = defaultValue ? defaultValue : "";
        copyOut(id > 0 ? b->GetProperty(PropertyId(id), def) : b->GetProperty(text(name), def), buffer, size);
    });
}

SpeechResultCode source_lang_config_from_language(SpeechHandle* config, const char* language)
{
    return guarded([&] {
        out(config);
        *config = make(SourceLanguageConfig::FromLanguage(text(language)));
    });
}

SpeechResultCode recognizer_create_speech_recognizer_from_source_lang_config(SpeechHandle* recognizerOut,
                                                                             SpeechHandle speechConfig,
                                                                             SpeechHandle sourceLangConfig,
                                                                             SpeechHandle audioConfig)
{
    return guarded([&] {
        out(recognizerOut);
        // Each get checks its handle's type, so configurations passed in the wrong order give
        // SPEECH_ERR_INVALID_HANDLE.
        SpeechHandle h = make(SpeechRecognizer::FromConfig(get<SpeechConfig>(speechConfig),
                                                           get<SourceLanguageConfig>(sourceLangConfig),
                                                           get<AudioConfig>(audioConfig)));
        // Done before the handle is given out, so the callback table exists by the time the caller
        // can set a callback.
        hookUp(h);
        *recognizerOut = h;
    });
}

SpeechResultCode recognizer_create_conversation_transcriber_from_source_lang_config(SpeechHandle* transcriber,
                                                                                    SpeechHandle speechConfig,
                                                                                    SpeechHandle sourceLangConfig,
                                                                                    SpeechHandle audioConfig)
{
    return guarded([&] {
        out(transcriber);
        SpeechHandle h = make(Transcription::ConversationTranscriber::FromConfig(
            get<SpeechConfig>(speechConfig), get<SourceLanguageConfig>(sourceLangConfig),
            get<AudioConfig>(audioConfig)));
        // The same hookUp serves a transcriber, which is then used through the recognizer
        // functions for callbacks, start and stop.
        hookUp(h);
        *transcriber = h;
    });
}

// Callbacks are best set before starting: fire drops an event whose slot is empty and does not
// keep it for later.
SpeechResultCode recognizer_recognizing_set_callback(SpeechHandle r, SpeechEventCallback cb, void* ctx)
{
    return setCallback(r, Recognizing, cb, ctx);
}
SpeechResultCode recognizer_recognized_set_callback(SpeechHandle r, SpeechEventCallback cb, void* ctx)
{
    return setCallback(r, Recognized, cb, ctx);
}
SpeechResultCode recognizer_canceled_set_callback(SpeechHandle r, SpeechEventCallback cb, void* ctx)
{
    return setCallback(r, Canceled, cb, ctx);
}
SpeechResultCode recognizer_session_started_set_callback(SpeechHandle r, SpeechEventCallback cb, void* ctx)
{
    return setCallback(r, Started, cb, ctx);
}
SpeechResultCode recognizer_session_stopped_set_callback(SpeechHandle r, SpeechEventCallback cb, void* ctx)
{
    return setCallback(r, Stopped, cb, ctx);
}

SpeechResultCode recognizer_start_continuous_recognition_async(SpeechHandle r, SpeechHandle* async)
{
    // The future is stored in a handle without being waited on. That handle is the caller's to
    // release, apart from the recogniser's.
    return guarded([&] {
        out(async);
        *async = make(std::make_shared<Async>(recognizer(r)->startSession().share()));
    });
}

SpeechResultCode recognizer_start_continuous_recognition_async_wait_for(SpeechHandle async, uint32_t ms)
{
    // Start and stop futures have the same type, so waitFor serves both.
    return waitFor(async, ms);
}

SpeechResultCode recognizer_stop_continuous_recognition_async(SpeechHandle r, SpeechHandle* async)
{
    return guarded([&] {
        out(async);
        *async = make(std::make_shared<Async>(recognizer(r)->stopSession().share()));
    });
}

SpeechResultCode recognizer_stop_continuous_recognition_async_wait_for(SpeechHandle async, uint32_t ms)
{
    return waitFor(async, ms);
}

SpeechResultCode recognizer_recognition_event_get_result(SpeechHandle event, SpeechHandle* result)
{
    return guarded([&] {
        out(result);
        std::shared_ptr<RecognitionResult> r;
        // Only these two event types carry a result. A session event leaves r null and is refused
        // below, as is an event whose Result is null.
        if (auto* e = dynamic_cast<Holder<RecognitionEventArgs>*>(event))
            r = e->object->Result;
        else if (auto* c = dynamic_cast<Holder<CanceledEventArgs>*>(event))
            r = c->object->Result;
        if (!r)
            throw Error(SPEECH_ERR_INVALID_HANDLE, "not a recognition event");
        *result = make(r);
    });
}

SpeechResultCode result_get_reason(SpeechHandle result, int* reason)
{
    return guarded([&] {
        out(reason);
        *reason = int(resultOf(result)->Reason);
    });
}

SpeechResultCode result_get_text(SpeechHandle result, char* buffer, uint32_t size)
{
    // When the text does not fit, nothing is written and the result is unchanged, so the caller
    // can repeat the call with a larger buffer.
    return guarded([&] { copyOut(resultOf(result)->Text, buffer, size); });
}

SpeechResultCode result_get_speaker_id(SpeechHandle result, char* buffer, uint32_t size)
{
    return guarded([&] { copyOut(resultOf(result)->SpeakerId, buffer, size); });
}

SpeechResultCode result_get_offset(SpeechHandle result, uint64_t* offset)
{
    return guarded([&] {
        out(offset);
        *offset = resultOf(result)->Offset();
    });
}

SpeechResultCode result_get_duration(SpeechHandle result, uint64_t* duration)
{
    return guarded([&] {
        out(duration);
        *duration = resultOf(result)->Duration();
    });
}

// Takes the canceled event's handle, not a result handle, in spite of the prefix; so do the error
// code and details calls below.
SpeechResultCode result_get_canceled_reason(SpeechHandle event, int* reason)
{
    return guarded([&] {
        out(reason);
        *reason = int(get<CanceledEventArgs>(event)->Reason);
    });
}

SpeechResultCode result_get_canceled_error_code(SpeechHandle event, int* code)
{
    return guarded([&] {
        out(code);
        *code = int(get<CanceledEventArgs>(event)->ErrorCode);
    });
}

SpeechResultCode result_get_canceled_error_details(SpeechHandle event, char* buffer, uint32_t size)
{
    return guarded([&] { copyOut(get<CanceledEventArgs>(event)->ErrorDetails, buffer, size); });
}

} // extern "C"
