/*
 * Translates Qt keys and modifiers into Windows codes and injects single key events. The two
 * translation functions are pure lookups, while pressVirtualKey and releaseVirtualKey both end in
 * sendKey and differ just in the key-up flag. A full keystroke therefore takes two calls, the
 * press first, and a key stays down until its release is sent.
 */
#include "device/input/keyinjection.h"

#include "platform/win32/win32.h"

unsigned int qtKeyToVirtualKey(int qtKey)
{
    // Qt numbers these three ranges without gaps, as Windows does, so an offset is enough.
    // Qt::Key_F18 lies 17 after Qt::Key_F1 and gives 0x70 + 17 = 0x81.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x30 + unsigned(qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + unsigned(qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + unsigned(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Comma: return 0x6C;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Escape: return 0x1B;
    // Qt reports Shift+Tab as Backtab, a key of its own; both are the same physical key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Print: return 0x2A;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    default: return 0;
    }
}

unsigned int qtModifiersToNative(Qt::KeyboardModifiers modifiers)
{
    unsigned int native = 0;
    if (modifiers & Qt::ShiftModifier)
        native |= MOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        native |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        native |= MOD_ALT;
    if (modifiers & Qt::MetaModifier)
        native |= MOD_WIN;
    return native;
}

bool isExtendedKey(unsigned int vk)
{
    return (vk >= 0x10 && vk <= 0x12) || vk == 0x14 || vk == 0x90 || vk == 0x91 || (vk >= 0xA0 && vk <= 0xA5);
}

namespace {
int sendKey(unsigned int vk, int scanCode, DWORD flags)
{
    if (scanCode == -1)
        scanCode = int(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    if (isExtendedKey(vk))
        flags |= KEYEVENTF_EXTENDEDKEY;
    // keybd_event returns nothing, so the result of 1 says that the event was sent, not that an
    // application took it.
    keybd_event(BYTE(vk), BYTE(scanCode), flags, 0);
    return 1;
}
} // namespace

int pressVirtualKey(unsigned int virtualKey, int scanCode)
{
    return sendKey(virtualKey, scanCode, 0);
}

int releaseVirtualKey(unsigned int virtualKey, int scanCode)
{
    return sendKey(virtualKey, scanCode, KEYEVENTF_KEYUP);
}
