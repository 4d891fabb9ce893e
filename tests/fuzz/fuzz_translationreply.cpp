// Reply bodies of both translation services.
#include "cloud/machinetrans.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Starts as true, so a parser that leaves the flag alone passes; only an explicit false
    // together with text traps.
    bool found = true;
    const QString text = MachineTrans::analysisMTFromNet(fuzz::bytes(data, size), &found);
    if (!found && !text.isEmpty())
        __builtin_trap();
    return 0;
}
