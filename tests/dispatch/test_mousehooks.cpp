// The dispatcher's and the key dispatch's view of one MouseDevice: they
// answer for the device while it lives, and as for no mouse once it is gone.
#include "cloud/audiosource.h"
#include "device/mousedevice.h"
#include "dispatch/mousehooks.h"

#include <QtTest>

class TestMouseHooks : public QObject
{
    Q_OBJECT
private slots:
    void answerForTheDevice()
    {
        MouseDevice device(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        const FunControlCenter::MouseHooks hooks = mouseHooksOf(&device);
        const KeyDispatch::Mouse mouse = keyDispatchMouseOf(&device);
        QCOMPARE(hooks.productModel(), device.productModel());
        QVERIFY(hooks.audioSource());
        QCOMPARE(hooks.audioSource(), AudioSource::of(&device));
        QCOMPARE(mouse.connectionKind(), device.connectionKind());
        QCOMPARE(mouse.linkModel(), device.linkModel());
    }

    void destroyedDeviceIsNoMouse()
    {
        auto* device = new MouseDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        const FunControlCenter::MouseHooks hooks = mouseHooksOf(device);
        const KeyDispatch::Mouse mouse = keyDispatchMouseOf(device);
        delete device;
        QCOMPARE(hooks.productModel(), QString());
        QCOMPARE(hooks.audioSource(), nullptr);
        QCOMPARE(mouse.connectionKind(), 0);
        QCOMPARE(mouse.linkModel(), 0);
        // Nothing to record with: the calls do nothing.
        hooks.startRecord();
        hooks.stopRecord();
        mouse.setWavChunking(true);
        mouse.startRecord();
        mouse.stopRecord();
    }
};

QTEST_MAIN(TestMouseHooks)
#include "test_mousehooks.moc"
