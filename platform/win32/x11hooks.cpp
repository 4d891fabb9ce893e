// The low-level keyboard and mouse hooks of the X11 desktop: XInput2 raw
// events on the root window, turned into hook messages. Events from the
// XTEST devices are flagged as injected.

// Last: it brings in Xlib and its macros.
#include "platform/win32/x11backend.h"

namespace win32 {
namespace detail {

// Selects raw input on the root window according to two flags and turns the raw events into
// Pending entries with Windows message numbers. watchKeyboard and watchMouse set their flag under
// m_lock and let selectRawEvents send the combined mask; handle then calls keyEvent and
// buttonEvent for what arrives. The button map and XTEST device ids they rely on are read
// beforehand, in open.
bool X11Backend::watchKeyboard(bool on)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy || !m_hasXi)
        return false;
    m_watchKeys = on;
    selectRawEvents();
    return true;
}

bool X11Backend::watchMouse(bool on)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy || !m_hasXi)
        return false;
    m_watchMouse = on;
    selectRawEvents();
    return true;
}

void X11Backend::updateButtonMap()
{
    m_buttonMapSize = XGetPointerMapping(m_dpy, m_buttonMap, int(sizeof(m_buttonMap)));
}

void X11Backend::findXTestDevices()
{
    if (!m_hasXi)
        return;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_dpy, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (!QByteArray(info[i].name).contains("XTEST"))
            continue;
        if (info[i].use == XISlaveKeyboard)
            m_xtestKeyboard = info[i].deviceid;
        else if (info[i].use == XISlavePointer)
            m_xtestPointer = info[i].deviceid;
    }
    if (info)
        XIFreeDeviceInfo(info);
}

// XISelectEvents replaces this client's earlier mask, so the bits of both hooks are sent each
// time; sending one alone would switch the other off.
void X11Backend::selectRawEvents()
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (m_watchKeys) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    if (m_watchMouse) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_RawMotion);
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(m_dpy, m_root, &mask, 1);
    XFlush(m_dpy);
    ensureNotifier();
}

X11Backend::Pending X11Backend::keyEvent(const XIRawEvent* raw, bool down)
{
    const unsigned keycode = unsigned(raw->detail);
    const UINT vk = vkFor(keycode);
    const bool isAlt = vk == 0xA4 || vk == 0xA5;
    if (isAlt)
        m_altDown = down;
    if (vk == 0xA2 || vk == 0xA3)
        m_ctrlDown = down;
    // Releasing Alt has already cleared m_altDown, so isAlt keeps that release a WM_SYSKEYUP,
    // though without LLKHF_ALTDOWN. With Ctrl held, Alt combinations give plain key messages.
    const bool sys = (m_altDown || isAlt) && !m_ctrlDown;
    Pending p{Pending::Key};
    p.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    p.key.vkCode = vk;
    p.key.scanCode = keycode;
    p.key.flags = (down ? 0 : LLKHF_UP) | (m_altDown ? LLKHF_ALTDOWN : 0)
        | (raw->sourceid == m_xtestKeyboard ? LLKHF_INJECTED : 0);
    p.key.time = DWORD(raw->time);
    return p;
}

bool X11Backend::buttonEvent(const XIRawEvent* raw, bool down, QVector<Pending>& out)
{
    int button = raw->detail;
    // Raw events name the physical button. Under a left-handed map 3, 2, 1, button 1 becomes 3 and
    // is reported as the right one.
    if (button > 0 && button <= m_buttonMapSize)
        button = m_buttonMap[button - 1];
    Pending p{Pending::Mouse};
    p.mouse.time = DWORD(raw->time);
    p.mouse.flags = raw->sourceid == m_xtestPointer ? LLMHF_INJECTED : 0;
    switch (button) {
    case 1: p.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case 2: p.message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case 3: p.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case 4: case 5: case 6: case 7:
        // A wheel notch arrives as a press and a release; counting both would scroll twice.
        if (!down)
            return false;
        p.message = button <= 5 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
        // The signed distance sits in the high word: -120 is 0xFF88 as a WORD, giving 0xFF880000.
        p.mouse.mouseData = DWORD(WORD((button == 4 || button == 7) ? 120 : -120)) << 16;
        break;
    case 8: case 9:
        p.message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        // Button 8 gives 1 and button 9 gives 2, the values of XBUTTON1 and XBUTTON2.
        p.mouse.mouseData = DWORD(button - 7) << 16;
        break;
    default:
        return false;
    }
    out.append(p);
    return true;
}

} // namespace detail
} // namespace win32
