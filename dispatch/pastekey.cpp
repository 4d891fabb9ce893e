/*
 * Picks the paste keys by looking up the instance and class names of the foreground window in two
 * fixed lists, then presses or releases them as virtual keys. Both directions take the codes from
 * keysOf, so a caller that passes the same PasteKey twice lets go of exactly the keys it pressed.
 */
#include "dispatch/pastekey.h"

#include "device/input/keyinjection.h"
#include "platform/win32/win32.h"

#include <QDebug>
#include <QVector>

namespace {

// Windows virtual-key codes; the one for V equals the character code of the capital letter.
constexpr unsigned kShift = 0x10;
constexpr unsigned kControl = 0x11;
constexpr unsigned kInsert = 0x2D;
constexpr unsigned kV = 0x56;

// WM_CLASS names (instance or class, lower case) of the terminals that
// paste the CLIPBOARD with Ctrl+Shift+V.
const char* const kClipboardTerminals[] = {
    "gnome-terminal", "gnome-terminal-server", "konsole", "yakuake", "xfce4-terminal", "lxterminal",
    "mate-terminal", "qterminal", "tilix", "terminator", "sakura", "kitty", "alacritty",
    "org.wezfurlong.wezterm", "terminology", "guake", "tilda", "st", "st-256color", "kgx",
    "org.gnome.console", "roxterm", "deepin-terminal", "cool-retro-term", "termite"};
// Those that paste only PRIMARY by default, with Shift+Insert.
const char* const kPrimaryTerminals[] = {"xterm", "uxterm", "urxvt", "rxvt-unicode", "rxvt"};

// Whole names are compared: "XTerm" matches "xterm", but "test" does not match "st". One matching
// name of the two is enough.
template <size_t N>
bool named(const char* const (&names)[N], const QString& instance, const QString& className)
{
    for (const char* name : names) {
        if (instance.compare(QLatin1String(name), Qt::CaseInsensitive) == 0
            || className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const char* nameOf(PasteKey key)
{
    switch (key) {
    case PasteKey::ControlShiftV:
        return "Ctrl+Shift+V";
    case PasteKey::ShiftInsert:
        return "Shift+Insert";
    case PasteKey::ControlV:
        break;
    }
    return "Ctrl+V";
}

// Modifiers come first, so that they are already down when V or Insert is pressed. A value that
// matches no case gives Ctrl+V, as in nameOf.
QVector<unsigned> keysOf(PasteKey key)
{
    switch (key) {
    case PasteKey::ControlShiftV:
        return {kControl, kShift, kV};
    case PasteKey::ShiftInsert:
        return {kShift, kInsert};
    case PasteKey::ControlV:
        break;
    }
    return {kControl, kV};
}

} // namespace

PasteKey pasteKeyForClass(const QString& instance, const QString& className)
{
    // Tested first, so a window with one name in each list pastes with Shift+Insert.
    if (named(kPrimaryTerminals, instance, className))
        return PasteKey::ShiftInsert;
    if (named(kClipboardTerminals, instance, className))
        return PasteKey::ControlShiftV;
    return PasteKey::ControlV;
}

PasteKey pasteKeyForForegroundWindow()
{
    const HWND window = GetForegroundWindow();
    wchar_t name[256] = {};
    // No window, or a failed call, gives length 0 and an empty class name, which matches no
    // terminal; the instance name alone then decides.
    const int n = window ? GetClassNameW(window, name, 256) : 0;
    const QString className = QString::fromWCharArray(name, n);
    const PasteKey key = pasteKeyForClass(win32::windowInstanceName(window), className);
    qDebug() << "paste into a window of class" << className << "with" << nameOf(key);
    return key;
}

void pressPasteKey(PasteKey key)
{
    for (unsigned vk : keysOf(key))
        pressVirtualKey(vk);
}

void releasePasteKey(PasteKey key)
{
    const QVector<unsigned> keys = keysOf(key);
    // For Ctrl+Shift+V the order is V, Shift, Ctrl: the letter is up before its modifiers, so it
    // is never held down alone.
    for (int i = keys.size() - 1; i >= 0; --i)
        releaseVirtualKey(keys.at(i));
}
