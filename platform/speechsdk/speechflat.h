#pragma once
// The flat function interface of the speech engine: every object is reached
// through an opaque handle, every call answers SPEECH_OK (0) or a nonzero
// error code and never throws. Handles made by a call are released with
// speech_handle_release; event handles passed to a callback live only
// during the callback.
#include <cstdint>

extern "C" {

typedef struct SpeechHandleObject* SpeechHandle;
typedef int SpeechResultCode;

enum {
    SPEECH_OK = 0,
    SPEECH_ERR_INVALID_ARG = 0x001,
    SPEECH_ERR_INVALID_HANDLE = 0x003,
    SPEECH_ERR_UNSUPPORTED_FORMAT = 0x005,
    SPEECH_ERR_TIMEOUT = 0x006,
    SPEECH_ERR_INVALID_STATE = 0x00e,
    SPEECH_ERR_BUFFER_TOO_SMALL = 0x019,
    SPEECH_ERR_RUNTIME = 0xfff,
};

enum { SPEECH_WAVE_FORMAT_PCM = 1 };

typedef void (*SpeechEventCallback)(SpeechHandle recognizer, SpeechHandle event, void* context);

SpeechResultCode speech_handle_release(SpeechHandle handle);

SpeechResultCode audio_stream_format_create_from_waveformat(SpeechHandle* format, uint32_t samplesPerSecond,
                                                            uint8_t bitsPerSample, uint8_t channels, int waveFormat);
SpeechResultCode audio_stream_create_push_audio_input_stream(SpeechHandle* stream, SpeechHandle format);
SpeechResultCode push_audio_input_stream_write(SpeechHandle stream, const uint8_t* buffer, uint32_t size);
SpeechResultCode push_audio_input_stream_close(SpeechHandle stream);
SpeechResultCode audio_config_create_audio_input_from_stream(SpeechHandle* config, SpeechHandle stream);

SpeechResultCode speech_config_from_subscription(SpeechHandle* config, const char* key, const char* region);
SpeechResultCode speech_config_from_endpoint(SpeechHandle* config, const char* endpoint, const char* key);
SpeechResultCode speech_config_get_property_bag(SpeechHandle config, SpeechHandle* bag);
// id > 0 names a numbered property (4000, 4004, 5025...); otherwise name does.
SpeechResultCode property_bag_set_string(SpeechHandle bag, int id, const char* name, const char* value);
// Copies the value (NUL-terminated) into buffer; SPEECH_ERR_BUFFER_TOO_SMALL when it does not fit.
SpeechResultCode property_bag_get_string(SpeechHandle bag, int id, const char* name, const char* defaultValue,
                                         char* buffer, uint32_t size);
SpeechResultCode source_lang_config_from_language(SpeechHandle* config, const char* language);

SpeechResultCode recognizer_create_speech_recognizer_from_source_lang_config(SpeechHandle* recognizer,
                                                                             SpeechHandle speechConfig,
                                                                             SpeechHandle sourceLangConfig,
                                                                             SpeechHandle audioConfig);
SpeechResultCode recognizer_create_conversation_transcriber_from_source_lang_config(SpeechHandle* transcriber,
                                                                                    SpeechHandle speechConfig,
                                                                                    SpeechHandle sourceLangConfig,
                                                                                    SpeechHandle audioConfig);
// One callback per event; a null callback removes it. For a transcriber,
// recognizing and recognized are its transcribing and transcribed events.
SpeechResultCode recognizer_recognizing_set_callback(SpeechHandle recognizer, SpeechEventCallback cb, void* context);
SpeechResultCode recognizer_recognized_set_callback(SpeechHandle recognizer, SpeechEventCallback cb, void* context);
SpeechResultCode recognizer_canceled_set_callback(SpeechHandle recognizer, SpeechEventCallback cb, void* context);
SpeechResultCode recognizer_session_started_set_callback(SpeechHandle recognizer, SpeechEventCallback cb,
                                                         void* context);
SpeechResultCode recognizer_session_stopped_set_callback(SpeechHandle recognizer, SpeechEventCallback cb,
                                                         void* context);
SpeechResultCode recognizer_start_continuous_recognition_async(SpeechHandle recognizer, SpeechHandle* async);
SpeechResultCode recognizer_start_continuous_recognition_async_wait_for(SpeechHandle async, uint32_t milliseconds);
SpeechResultCode recognizer_stop_continuous_recognition_async(SpeechHandle recognizer, SpeechHandle* async);
SpeechResultCode recognizer_stop_continuous_recognition_async_wait_for(SpeechHandle async, uint32_t milliseconds);

// Results of a recognizing, recognized or canceled event.
SpeechResultCode recognizer_recognition_event_get_result(SpeechHandle event, SpeechHandle* result);
SpeechResultCode result_get_reason(SpeechHandle result, int* reason);
SpeechResultCode result_get_text(SpeechHandle result, char* buffer, uint32_t size);
SpeechResultCode result_get_speaker_id(SpeechHandle result, char* buffer, uint32_t size);
SpeechResultCode result_get_offset(SpeechHandle result, uint64_t* offset);
SpeechResultCode result_get_duration(SpeechHandle result, uint64_t* duration);
// Of a canceled event: reason (1 error, 2 end of stream), error code and details.
SpeechResultCode result_get_canceled_reason(SpeechHandle event, int* reason);
SpeechResultCode result_get_canceled_error_code(SpeechHandle event, int* code);
SpeechResultCode result_get_canceled_error_details(SpeechHandle event, char* buffer, uint32_t size);

} // extern "C"
