// Reply bodies of both OCR services (one parser reads either form).
#include "cloud/ocrclient.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const OcrClient::Parsed parsed = OcrClient::parseOcrBody(fuzz::bytes(data, size));
    if (parsed.status != OcrClient::Parsed::Ok && !parsed.text.isEmpty())
        __builtin_trap();
    return 0;
}
