// Replies of the update service to the version query.
#include "tests/fuzz/fuzzsupport.h"
#include "ui/updatedialogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto reply = UpdateDialogue::readUpdateReply(fuzz::bytes(data, size), QStringLiteral("5.0.54"));
    // An address is kept only for a newer release.
    if (reply.kind != UpdateDialogue::UpdateReply::Newer && !reply.address.isEmpty())
        __builtin_trap();
    return 0;
}
