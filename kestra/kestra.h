#pragma once
// Kestra: recognition of pushed PCM audio (16 kHz, 16-bit, mono) with the
// Azure speech service, as continuous recognition (Cognition) or as
// conversation transcription with speaker ids (Transcription).
//
// Call order: one Start, any number of Writes, then the End of the same
// kind. onText receives (text, status): 0 interim, 1 final (right after a 0
// with the same text), 10 error; onMessage one status line per event. Both
// run on the speech engine's thread. The parameters are standard library
// types: a caller must be built against the same C++ runtime.
//
// The service host is <region> + the host suffix, by default
// ".stt.speech.microsoft.com"; the environment variable
// KESTRA_SPEECH_HOST_SUFFIX replaces the suffix.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#define KESTRA_EXPORT __attribute__((visibility("default")))

extern "C" {

// Opens a Cognition session; returns once the service has started
// recognising or has refused (the refusal arrives through the callbacks).
// Throws a std::runtime_error (the speech engine's error) when the
// arguments are unusable.
KESTRA_EXPORT void msCognitionPushStreamStart(std::string_view region, std::string_view key,
                                              std::string_view language,
                                              std::function<void(std::string_view, int)> onText,
                                              std::function<void(std::string)> onMessage);
// Writes one PCM chunk into the current session of either kind.
KESTRA_EXPORT void msCognitionPushStreamWrite(const uint8_t* data, uint32_t size);
// Ends the Cognition session: the rest of the audio is recognised, then the
// call returns. Without an open Cognition session it returns at once.
KESTRA_EXPORT void msCognitionPushStreamEnd();
KESTRA_EXPORT void msTranscriptionPushStreamStart(std::string_view region, std::string_view key,
                                                  std::string_view language,
                                                  std::function<void(std::string_view, int)> onText,
                                                  std::function<void(std::string)> onMessage);
KESTRA_EXPORT void msTranscriptionPushStreamEnd();

} // extern "C"
