// The capture tool's configuration file; what is read is written back and
// must read the same.
#include "capture/captureconfig.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CaptureConfig config = parseCaptureConfig(QString::fromUtf8(fuzz::bytes(data, size)));
    const QString written = serialiseCaptureConfig(config);
    const CaptureConfig again = parseCaptureConfig(written);
    // Values that hold a line end or "=" cannot round-trip; others must.
    const auto plain = [](const QString& v) {
        return !v.contains(QLatin1Char('=')) && !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r'))
            && v == v.trimmed();
    };
    if (plain(config.hotkey) && plain(config.language)
        && (again.hotkey != config.hotkey || again.language != config.language
            || again.copyWithMd != config.copyWithMd || again.runWhenLogin != config.runWhenLogin))
        __builtin_trap();
    return 0;
}
