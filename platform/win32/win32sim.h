#pragma once
// The simulated desktop behind the Win32 calls of platform/win32/win32.h,
// for tests. Select it before the first Win32 call of the process, with
// install() or the environment variable TAVRIK_WIN32_BACKEND=sim. It records
// injected keys and lets a test press registered hotkeys, send events to the
// low-level hooks, change the selection and plug devices in and out. Events
// are delivered at once, on the calling thread, which must be the GUI thread.
#include "platform/win32/win32.h"

#include <QPoint>
#include <QString>
#include <QVector>

namespace win32sim {

// Selects the simulated desktop; false when another backend is in force.
bool install();
bool isInstalled();
// Forgets injected keys, taken hotkeys, the selection, the foreground window,
// the windows' classes and the availability switch (registrations and hooks
// stay).
void reset();

// Behaves like a desktop without X11: hotkeys, hooks and injection fail with
// ERROR_NOT_SUPPORTED.
void setUnavailable(bool unavailable);

// --- Injected keys ---------------------------------------------------------
struct KeyInput
{
    UINT vk;          // 0 when injected by scan code
    UINT scan;        // the keycode injected (MapVirtualKeyW or the caller's)
    DWORD flags;      // KEYEVENTF_* as given
    bool sendInput;   // through SendInput (else keybd_event)
    bool up() const { return flags & KEYEVENTF_KEYUP; }
};
QVector<KeyInput> injectedKeys();
// The injected keys as text: "+11 +56 -56 -11" (down "+", up "-", the
// virtual key in hex; "s" and the keycode for scan-code input, e.g. "+s37").
QString injectedKeyTrace();
void clearInjectedKeys();
// Makes the next count injections fail (SendInput then stops there).
void failNextInjections(int count);

// --- Hotkeys ---------------------------------------------------------------
struct HotKey
{
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT vk;
};
QVector<HotKey> registeredHotKeys();
// Another client holds the combination: RegisterHotKey fails with 1409.
void setHotKeyTaken(UINT modifiers, UINT vk, bool taken);
// The user presses a registered hotkey: WM_HOTKEY goes to the native event
// filters. Returns false when the combination is not registered.
bool pressHotKey(UINT modifiers, UINT vk);

// --- Hooks -----------------------------------------------------------------
int hookCount(int idHook);
// One keyboard event for the WH_KEYBOARD_LL hooks: WM_KEYDOWN/WM_KEYUP, or
// WM_SYSKEYDOWN/WM_SYSKEYUP while an Alt key is held (tracked from the
// events). Returns false when no hook is installed.
bool keyEvent(UINT vk, bool down, DWORD extraFlags = 0);
// One mouse event for the WH_MOUSE_LL hooks; the cursor moves to pos first
// (also QCursor::setPos when a GUI application exists).
bool mouseEvent(UINT message, QPoint pos, DWORD mouseData = 0);
void setCursorPos(QPoint pos);

// --- Selection, foreground window, devices --------------------------------
// Another application selects text (a new owner of the selection).
void setSelection(const QString& text);
// The selection owner stops answering for the next count reads.
void failNextSelectionReads(int count);
int selectionReadCount();
void setForegroundWindow(HWND window);
// The window's class, both parts of WM_CLASS (GetClassNameW gives className,
// win32::windowInstanceName the instance).
void setWindowClass(HWND window, const QString& instance, const QString& className);
// A hidraw device appears or goes: WM_DEVICECHANGE to the registrations of
// the USB device class, with win32::deviceInterfacePath(vendor, product, node).
void deviceArrived(quint16 vendorId, quint16 productId, const QString& node);
void deviceRemoved(quint16 vendorId, quint16 productId, const QString& node);
// True while RegisterDeviceNotificationW registrations exist.
bool devicesWatched();

// Internal (used by the Win32 layer).
void requestSimulatedBackend(bool* alreadyOther);

} // namespace win32sim
