// The admin server's credential reply: JSON, hexadecimal payload, check
// byte, XOR with the key (the input's first byte), JSON document.
#include "dispatch/credentialfetch.h"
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
    const QByteArray body = fuzz::bytes(data + 1, size - 1);
    AppConfig fetched;
    CredentialFetch::decodeReply(body, data[0], &fetched);
    CredentialFetch::unscramble(body, data[0]);
    return 0;
}
