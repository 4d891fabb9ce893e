// Replies of the fast transcription service: the HTTP status comes from the
// first two bytes, the rest is the body.
#include "cloud/microsoftspeech.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const long status = 100 + (data[0] << 8 | data[1]) % 500;
    const auto reply = MicrosoftSpeech::parseTranscriptionResult(status, fuzz::bytes(data + 2, size - 2));
    // A refused reply carries a reason and no text; an accepted one no reason.
    if (reply.ok != reply.error.isEmpty())
        __builtin_trap();
    if (!reply.ok && (!reply.text.isEmpty() || reply.phrases != 0))
        __builtin_trap();
    if (reply.ok && (status < 200 || status > 299))
        __builtin_trap();
    return 0;
}
