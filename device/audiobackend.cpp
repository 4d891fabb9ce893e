/*
 * Resolves the audio module's entry point once and keeps the result, null included, for the life
 * of the process, so a failed load is not repeated.
 */
#include "device/audiobackend.h"

#include "platform/system/programmodule.h"

#include <QDebug>

namespace AudioBackend {

Backend* backend()
{
    static Backend* const loaded = [] {
        QString error;
        auto entry = reinterpret_cast<EntryPoint>(resolveProgramModule(kModuleFile, kEntryPoint, &error));
        if (!entry) {
            qWarning().noquote() << "audio output unavailable:" << error;
            return static_cast<Backend*>(nullptr);
        }
        return entry();
    }();
    return loaded;
}

} // namespace AudioBackend
