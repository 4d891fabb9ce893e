// Replies of the fast transcription service: the HTTP status comes from the
// first two bytes, the locale from the third, the rest is the body.
#include "cloud/microsoftspeech.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const locales[] = {"zh-CN", "en-US", "ja-JP", "th-TH", "id-ID", "", "xx"};
    if (size < 3)
        return 0;
    const long status = 100 + (data[0] << 8 | data[1]) % 500;
    const QString locale = QString::fromLatin1(locales[data[2] % (sizeof locales / sizeof *locales)]);
    const auto reply = MicrosoftSpeech::parseTranscriptionResult(status, fuzz::bytes(data + 3, size - 3), locale);
    // A refused reply carries a reason and no text; an accepted one no reason.
    if (reply.ok != reply.error.isEmpty())
        __builtin_trap();
    if (!reply.ok && (!reply.text.isEmpty() || reply.phrases != 0))
        __builtin_trap();
    if (reply.ok && (status < 200 || status > 299))
        __builtin_trap();
    return 0;
}
