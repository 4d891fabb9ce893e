#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

// Where the mouse's PCM audio (16 kHz, 16-bit, mono) comes from, chunk by
// chunk. Recognisers hook their input to onAudioData by function pointer
// and unhook it the same way.
class AudioSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The source that repeats the onAudioData(QByteArray) signal of device:
    // a child of the device, made on the first call and gone with the
    // device, so the same device always gives the same source. Null for a
    // null device.
    template <class Device>
    static AudioSource* of(Device* device);

signals:
    void onAudioData(const QByteArray& pcm);
};

template <class Device>
AudioSource* AudioSource::of(Device* device)
{
    if (!device)
        return nullptr;
    static const QString name = QStringLiteral("audioSource");
    auto* source = device->template findChild<AudioSource*>(name, Qt::FindDirectChildrenOnly);
    if (!source) {
        source = new AudioSource(device);
        source->setObjectName(name);
        QObject::connect(device, &Device::onAudioData, source, &AudioSource::onAudioData);
    }
    return source;
}
