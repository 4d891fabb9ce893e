#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: an application object without a display and
// no log output (every input would print lines).
namespace fuzz {

inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

// Several messages in one input, separated by NUL bytes (at most `max`).
inline QList<QByteArray> messages(const uint8_t* data, size_t size, int max = 16)
{
    QList<QByteArray> out = bytes(data, size).split('\0');
    while (out.size() > max)
        out.removeLast();
    return out;
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
