/*
 * Packs calls on one MouseDevice into callbacks, each with its own copy of the QPointer. The
 * device is looked up when a callback runs, not when it is made, so a set built from a null mouse
 * can still be called.
 */
#include "dispatch/mousehooks.h"
#include "cloud/audiosource.h"
#include "device/mousedevice.h"

#include <QPointer>

namespace {

// The member function is applied to the device only at the call, so one helper serves start and
// stop in both sets. The lambda copies dev, as the caller's variable is gone by then.
std::function<void()> recordCall(const QPointer<MouseDevice>& dev, void (MouseDevice::*call)())
{
    return [dev, call] {
        if (dev)
            (dev.data()->*call)();
    };
}

} // namespace

FunControlCenter::MouseHooks mouseHooksOf(MouseDevice* mouse)
{
    const QPointer<MouseDevice> dev = mouse;
    FunControlCenter::MouseHooks hooks;
    hooks.productModel = [dev] { return dev ? dev->productModel() : QString(); };
    hooks.startRecord = recordCall(dev, &MouseDevice::startRecord);
    hooks.stopRecord = recordCall(dev, &MouseDevice::stopRecord);
    hooks.audioSource = [dev] { return AudioSource::of(dev.data()); };
    return hooks;
}

KeyDispatch::Mouse keyDispatchMouseOf(MouseDevice* mouse)
{
    const QPointer<MouseDevice> dev = mouse;
    KeyDispatch::Mouse m;
    m.connectionKind = [dev] { return dev ? dev->connectionKind() : 0; };
    m.linkModel = [dev] { return dev ? dev->linkModel() : 0; };
    m.setWavChunking = [dev](bool on) {
        if (dev)
            dev->setWavChunking(on);
    };
    m.startRecord = recordCall(dev, &MouseDevice::startRecord);
    m.stopRecord = recordCall(dev, &MouseDevice::stopRecord);
    return m;
}
