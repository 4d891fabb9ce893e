// Audio frames from the mouse: the first byte picks the receiver (even) or
// the Bluetooth LE form (odd); one decoder serves every input, as on the
// live path, so filter state carries over from input to input.
#include "device/msbc.h"
#include "tests/fuzz/fuzzsupport.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MsbcDecoder decoder;
    if (size < 1)
        return 0;
    // The frame in a buffer of its own size, so that reads past its end show.
    const std::vector<char> frame(data + 1, data + size);
    const int length = int(frame.size());
    if (data[0] & 1) {
        char out[kBleAudioMaxPcmBytes];
        const short n = decodeBleAudioFrames(decoder, frame.data(), length, out);
        if (n < 0 || n > kBleAudioMaxPcmBytes || n % kMsbcPcmBytes != 0)
            __builtin_trap();
    } else {
        char out[kMsbcPcmBytes];
        const short n = decodeHidAudioFrame(decoder, frame.data(), length, out);
        if (n != 0 && n != kMsbcPcmBytes)
            __builtin_trap();
    }
    if (data[0] == 0xFF)
        decoder.reset();
    return 0;
}
