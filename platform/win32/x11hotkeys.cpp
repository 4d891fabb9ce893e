// Hotkeys of the X11 desktop: passive key grabs on the root window, one
// for each state of Caps Lock and Num Lock, and the X modifier bits the
// hotkey modifiers stand for under the current modifier mapping.

// Last: it brings in Xlib and its macros.
#include "platform/win32/x11backend.h"

namespace win32 {
namespace detail {

DWORD X11Backend::grabHotKey(UINT modifiers, UINT vk)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy)
        return ERROR_NOT_SUPPORTED;
    ensureNotifier();
    const unsigned keycode = keycodeFor(vk);
    if (!keycode)
        return ERROR_INVALID_PARAMETER;
    const unsigned mask = maskFor(modifiers);
    // Errors of earlier requests must not count against this grab.
    XSync(m_dpy, False);
    s_lastErrorCode = 0;
    for (unsigned v : lockVariants())
        XGrabKey(m_dpy, int(keycode), mask | v, m_root, False, GrabModeAsync, GrabModeAsync);
    XSync(m_dpy, False);
    const int error = s_lastErrorCode;
    if (error) {
        // Drop the variants that were granted; the combination is not ours.
        for (unsigned v : lockVariants())
            XUngrabKey(m_dpy, int(keycode), mask | v, m_root);
        XSync(m_dpy, False);
        s_lastErrorCode = 0;
        scheduleDrain();
        return error == BadAccess ? ERROR_HOTKEY_ALREADY_REGISTERED : ERROR_INVALID_PARAMETER;
    }
    m_grabs.append({keycode, mask, modifiers, vk});
    scheduleDrain();
    return ERROR_SUCCESS;
}

void X11Backend::ungrabHotKey(UINT modifiers, UINT vk)
{
    QMutexLocker lock(&m_lock);
    for (int i = m_grabs.size() - 1; i >= 0; --i) {
        const Grab g = m_grabs.at(i);
        if (g.modifiers != modifiers || g.vk != vk)
            continue;
        if (m_dpy) {
            for (unsigned v : lockVariants())
                XUngrabKey(m_dpy, int(g.keycode), g.mask | v, m_root);
            XFlush(m_dpy);
        }
        m_grabs.remove(i);
    }
}

QVector<unsigned> X11Backend::lockVariants() const
{
    QVector<unsigned> v{0, LockMask};
    if (m_numLockMask)
        v << m_numLockMask << (m_numLockMask | LockMask);
    return v;
}

// Hotkey modifiers and the X modifier bits they stand for.
QVector<QPair<UINT, unsigned>> X11Backend::modifierBits() const
{
    return {{MOD_SHIFT, ShiftMask}, {MOD_CONTROL, ControlMask}, {MOD_ALT, m_altMask}, {MOD_WIN, m_superMask}};
}

unsigned X11Backend::maskFor(UINT modifiers) const
{
    unsigned mask = 0;
    for (const auto& bit : modifierBits())
        if (modifiers & bit.first)
            mask |= bit.second;
    return mask;
}

UINT X11Backend::modifiersFor(unsigned state) const
{
    UINT modifiers = 0;
    for (const auto& bit : modifierBits())
        if (state & bit.second)
            modifiers |= bit.first;
    return modifiers;
}

void X11Backend::updateModifierMasks()
{
    m_altMask = Mod1Mask;
    m_superMask = Mod4Mask;
    m_numLockMask = 0;
    XModifierKeymap* map = XGetModifierMapping(m_dpy);
    if (!map)
        return;
    bool altFound = false, superFound = false;
    for (int mod = 3; mod < 8; ++mod) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode kc = map->modifiermap[mod * map->max_keypermod + i];
            if (!kc)
                continue;
            const KeySym sym = XkbKeycodeToKeysym(m_dpy, kc, 0, 0);
            if (!altFound && (sym == XK_Alt_L || sym == XK_Alt_R)) {
                m_altMask = 1u << mod;
                altFound = true;
            } else if (!superFound && (sym == XK_Super_L || sym == XK_Super_R)) {
                m_superMask = 1u << mod;
                superFound = true;
            } else if (sym == XK_Num_Lock) {
                m_numLockMask = 1u << mod;
            }
        }
    }
    XFreeModifiermap(map);
}

} // namespace detail
} // namespace win32
