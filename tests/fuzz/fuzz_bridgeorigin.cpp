// The page bridge's origin check: the input's first line is the page's
// address, the other lines the maker's addresses from service.ini.
#include "platform/cef/cefbridge.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(QLatin1Char('\n'));
    const QUrl page(lines.first());
    const QStringList allowed = lines.mid(1);
    const bool ok = CefBridge::isOriginAllowed(page, allowed);
    CefBridge::originText(page);
    CefBridge::languageTags(lines.first());
    // Without any address only local pages are allowed.
    if (ok && allowed.join(QString()).isEmpty() && !CefBridge::isOriginAllowed(page, {}))
        __builtin_trap();
    return 0;
}
