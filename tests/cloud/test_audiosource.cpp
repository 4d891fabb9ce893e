#include "cloud/audiosource.h"

#include <QPointer>
#include <QtTest>

namespace {

// A device with the mouse's audio signal.
class Device : public QObject
{
    Q_OBJECT
signals:
    void onAudioData(QByteArray audio);
};

} // namespace

class TestAudioSource : public QObject
{
    Q_OBJECT

private slots:
    // The source repeats the device's chunks unchanged and in order, one
    // source per device however often it is asked for, and none for no device.
    void repeatsTheDevice()
    {
        Device device, other;
        AudioSource* source = AudioSource::of(&device);
        QVERIFY(source);
        QCOMPARE(AudioSource::of(&device), source);
        QVERIFY(AudioSource::of(&other) != source);
        QCOMPARE(AudioSource::of(static_cast<Device*>(nullptr)), nullptr);

        QSignalSpy chunks(source, &AudioSource::onAudioData);
        emit device.onAudioData(QByteArray("ab"));
        emit other.onAudioData(QByteArray("zz"));
        emit device.onAudioData(QByteArray(960, '\x7f'));
        QCOMPARE(chunks.count(), 2);   // once each: asking again hooked nothing twice
        QCOMPARE(chunks.at(0).at(0).toByteArray(), QByteArray("ab"));
        QCOMPARE(chunks.at(1).at(0).toByteArray(), QByteArray(960, '\x7f'));
    }

    // A listener of a device that goes away is left with a null source, not
    // a dangling one.
    void goesWithTheDevice()
    {
        auto* device = new Device;
        QPointer<AudioSource> source = AudioSource::of(device);
        QVERIFY(source);
        delete device;
        QVERIFY(source.isNull());
    }
};

QTEST_GUILESS_MAIN(TestAudioSource)
#include "test_audiosource.moc"
