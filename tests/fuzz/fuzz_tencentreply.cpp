// Replies of Tencent Cloud's real-time recognition, several per input
// (NUL-separated), through the client's own message handler.
#include "tests/fuzz/fuzzsupport.h"
#include "tests/robustness/replyprobes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TencentCloudSpeechProbe* probe = new TencentCloudSpeechProbe;
    probe->reset();
    for (const QByteArray& message : fuzz::messages(data, size))
        probe->receive(QString::fromUtf8(message));
    return 0;
}
