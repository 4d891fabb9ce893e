// The mouse and its hotkeys are released when the application is about to
// quit, while the application object still exists.
#include "device/hiddevice.h"
#include "device/mousedevice.h"
#include "platform/win32/win32sim.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// Creates the mouse through the HIDDevice factory, runs the event loop just long enough to quit,
// then checks that the device and its four hotkeys are gone while the application object is still
// alive. Exit code 2 means the simulator could not be installed, 1 a failed check.
int main(int argc, char** argv)
{
    if (!win32sim::install())
        return 2;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // QPointer turns null when the device is deleted, which the check after exec() relies on.
    QPointer<MouseDevice> device =
        qobject_cast<MouseDevice*>(HIDDevice::createDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654")));
    if (!device || win32sim::registeredHotKeys().size() != 4) {
        std::fprintf(stderr, "FAIL: device or its hotkeys missing\n");
        return 1;
    }
    // Queued so that quit() runs inside exec(); called earlier, it would have no loop to end.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    if (device) {
        std::fprintf(stderr, "FAIL: the device outlives aboutToQuit\n");
        return 1;
    }
    if (!win32sim::registeredHotKeys().isEmpty()) {
        std::fprintf(stderr, "FAIL: hotkeys still registered\n");
        return 1;
    }
    std::printf("PASS: released at aboutToQuit\n");
    return 0;
}
