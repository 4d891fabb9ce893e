// The dispatcher's and the key handling's view of one MouseDevice: it
// answers for the device while it lives, and as for no mouse once it is gone.
#include "cloud/audiosource.h"
#include "device/mousedevice.h"
#include "dispatch/mouseaccess.h"

#include <QtTest>

class TestMouseAccess : public QObject
{
    Q_OBJECT
private slots:
    void answerForTheDevice()
    {
        MouseDevice device(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        const std::shared_ptr<MouseAccess> mouse = MouseAccess::of(&device);
        QCOMPARE(mouse->productModel(), device.productModel());
        QVERIFY(mouse->audioSource());
        QCOMPARE(mouse->audioSource(), AudioSource::of(&device));
        QCOMPARE(mouse->connectionKind(), device.connectionKind());
        QCOMPARE(mouse->linkModel(), device.linkModel());
    }

    void destroyedDeviceIsNoMouse()
    {
        auto* device = new MouseDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        const std::shared_ptr<MouseAccess> mouse = MouseAccess::of(device);
        delete device;
        QCOMPARE(mouse->productModel(), QString());
        QCOMPARE(mouse->audioSource(), nullptr);
        QCOMPARE(mouse->connectionKind(), 0);
        QCOMPARE(mouse->linkModel(), 0);
        // Nothing to record with: the calls do nothing.
        mouse->setWavChunking(true);
        mouse->startRecord();
        mouse->stopRecord();
    }

    // No mouse at all answers the same.
    void nullIsNoMouse()
    {
        const std::shared_ptr<MouseAccess> mouse = MouseAccess::of(nullptr);
        QCOMPARE(mouse->productModel(), QString());
        QCOMPARE(mouse->audioSource(), nullptr);
        QCOMPARE(mouse->connectionKind(), 0);
        QCOMPARE(mouse->linkModel(), 0);
    }
};

QTEST_MAIN(TestMouseAccess)
#include "test_mouseaccess.moc"
