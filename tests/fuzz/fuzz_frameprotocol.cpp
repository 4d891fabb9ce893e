// Frames from the mouse, of any length, as read with and without the
// receiver's report-id byte.
#include "device/frameprotocol.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace FrameProtocol;

namespace {

// Reads one frame with the whole set of parsers and traps when their results contradict each
// other; a refused frame is a valid outcome.
void parse(const QByteArray& frame)
{
    const FrameKind kind = classifyFrame(frame);
    const Response r = parseResponse(frame);
    if ((r.id >= 0) != (kind == FrameKind::Response))
        __builtin_trap();
    if (r.hasBattery && (r.battery < 0 || r.battery > 100))
        __builtin_trap();
    if (r.hasModel) {
        const QString name = modelNameFromProduct(r.productModel, QStringLiteral("K518"));
        firmwareForProduct(r.productModel, r.firmware);
        // The name is built from bytes the frame supplies, so it must hold no path parts.
        if (name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')))
            __builtin_trap();
    }
    hexList(frame.left(16));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray frame = fuzz::bytes(data, size);
    parse(frame);
    // Dropping the first byte of an empty or one-byte input leaves an empty frame, which must
    // parse too.
    parse(frame.mid(1));
    return 0;
}
