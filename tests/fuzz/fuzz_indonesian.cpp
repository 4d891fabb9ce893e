// The Indonesian normaliser over arbitrary (also invalid) UTF-8.
#include "cloud/indonesiannormalizer.h"
#include "tests/fuzz/fuzzsupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = normalizeIndonesian(text);
    // Amounts and symbols only ever shorten a text's words, apart from the
    // digits an amount spells out; bound the growth to catch runaway output.
    if (once.size() > 64 * text.size() + 64)
        __builtin_trap();
    formatRupiah(text);
    if (toLowerAscii(text).size() != text.size())
        __builtin_trap();
    splitWords(text);
    return 0;
}
