// Messages of the speech service: the first byte chooses a text or a binary
// message, the rest is the message; a recognised body is then read as a
// hypothesis and as a phrase.
#include "platform/speechsdk/speechwire.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray message = fuzz::bytes(data + 1, size - 1);
    SpeechWire::Message parsed;
    const bool ok = (data[0] & 1) ? SpeechWire::parseBinary(message, &parsed) : SpeechWire::parseText(message, &parsed);
    if (!ok)
        return 0;
    if (parsed.body.size() > message.size())
        __builtin_trap();
    SpeechWire::parseHypothesis(parsed.body);
    SpeechWire::parsePhrase(parsed.body, data[0] & 2);
    return 0;
}
