#pragma once
// What the dispatcher, the key dispatch and the short-press functions may
// ask of the mouse. The base class answers as for no mouse: no product
// model, not connected, no audio; the recording calls do nothing. of()
// gives the answers of one MouseDevice; tests put fakes in its place.
#include <QString>

#include <memory>

class AudioSource;
class MouseDevice;

class MouseAccess
{
public:
    virtual ~MouseAccess() = default;

    // The product model text of the mouse's information response ("WyK518").
    virtual QString productModel() const { return QString(); }
    // 1 receiver, 2 Bluetooth LE, anything else not connected.
    virtual int connectionKind() const { return 0; }
    // 2, 3 Bluetooth LE; 4, 5 receiver.
    virtual int linkModel() const { return 0; }
    // The mouse's decoded audio.
    virtual AudioSource* audioSource() const { return nullptr; }
    virtual void setWavChunking(bool on) { Q_UNUSED(on) }
    virtual void startRecord() {}
    virtual void stopRecord() {}

    // The mouse, held by QPointer: once the device is destroyed the answers
    // are those of no mouse. A null mouse gives none().
    static std::shared_ptr<MouseAccess> of(MouseDevice* mouse);
    // No mouse.
    static std::shared_ptr<MouseAccess> none();
};
