// Replies of the dictation service, several per input (NUL-separated),
// through the client's own message handler.
#include "cloud/iflytekiat.h"
#include "tests/fuzz/fuzzsupport.h"
#include "tests/robustness/replyprobes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static XFYunWebApiDomesticProbe* probe = new XFYunWebApiDomesticProbe;
    probe->reset();
    for (const QByteArray& message : fuzz::messages(data, size)) {
        IflytekIat::parseReply(message);
        probe->receive(QString::fromUtf8(message));
    }
    return 0;
}
