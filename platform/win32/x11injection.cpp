// Key injection on the X11 desktop through XTest, and the mapping between
// virtual keys and the keycodes of the current keymap.
#include "platform/win32/vkmap.h"

// Last: it brings in Xlib and its macros.
#include "platform/win32/x11backend.h"

namespace win32 {
namespace detail {

bool X11Backend::injectKey(UINT vk, UINT scan, DWORD flags, bool)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    const unsigned keycode = (flags & KEYEVENTF_SCANCODE) ? scan : keycodeFor(vk);
    if (keycode < unsigned(m_minKeycode) || keycode > unsigned(m_maxKeycode)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    XTestFakeKeyEvent(m_dpy, keycode, (flags & KEYEVENTF_KEYUP) ? False : True, CurrentTime);
    XFlush(m_dpy);
    return true;
}

UINT X11Backend::mapVirtualKey(UINT code, UINT type)
{
    QMutexLocker lock(&m_lock);
    switch (type) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX:
        return keycodeFor(code);
    case MAPVK_VSC_TO_VK:
        return sideNeutralVk(vkFor(code));
    case MAPVK_VSC_TO_VK_EX:
        return vkFor(code);
    default:
        return 0;
    }
}

unsigned X11Backend::keycodeFor(UINT vk) const
{
    const VkKey* k = findVk(vk);
    if (!k)
        return 0;
    unsigned keycode = 0;
    if (k->keysym != 0 && m_dpy)
        keycode = XKeysymToKeycode(m_dpy, k->keysym);
    if (!keycode)
        keycode = k->keycode;
    return keycode;
}

UINT X11Backend::vkFor(unsigned keycode) const
{
    if (isFixedKeycode(keycode) || !m_dpy)
        return vkForKeycode(keycode);
    const KeySym sym = XkbKeycodeToKeysym(m_dpy, KeyCode(keycode), 0, 0);
    const UINT vk = sym ? vkForKeysym(sym) : 0;
    return vk ? vk : vkForKeycode(keycode);
}

} // namespace detail
} // namespace win32
