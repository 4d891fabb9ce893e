/*
 * Forwards what is asked of the mouse to a MouseDevice while it exists, and falls back to the
 * values of the base class once it is gone. The QPointer is tested at each call, so whoever holds
 * the shared object may keep it longer than the device lives.
 */
#include "dispatch/mouseaccess.h"
#include "cloud/audiosource.h"
#include "device/mousedevice.h"

#include <QPointer>

namespace {

class DeviceAccess : public MouseAccess
{
public:
    explicit DeviceAccess(MouseDevice* mouse) : m_mouse(mouse) {}

    QString productModel() const override { return m_mouse ? m_mouse->productModel() : QString(); }
    int connectionKind() const override { return m_mouse ? m_mouse->connectionKind() : 0; }
    int linkModel() const override { return m_mouse ? m_mouse->linkModel() : 0; }
    AudioSource* audioSource() const override { return AudioSource::of(m_mouse.data()); }
    void setWavChunking(bool on) override
    {
        if (m_mouse)
            m_mouse->setWavChunking(on);
    }
    void startRecord() override
    {
        if (m_mouse)
            m_mouse->startRecord();
    }
    void stopRecord() override
    {
        if (m_mouse)
            m_mouse->stopRecord();
    }

private:
    QPointer<MouseDevice> m_mouse;
};

} // namespace

std::shared_ptr<MouseAccess> MouseAccess::of(MouseDevice* mouse)
{
    return mouse ? std::make_shared<DeviceAccess>(mouse) : none();
}

std::shared_ptr<MouseAccess> MouseAccess::none()
{
    // One object can serve all callers because the base class has no state. It is made at the
    // first call.
    static const std::shared_ptr<MouseAccess> nothing = std::make_shared<MouseAccess>();
    return nothing;
}
