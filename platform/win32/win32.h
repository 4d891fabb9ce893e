#pragma once
// The desktop calls the program makes by their Windows names: system-wide
// hotkeys, key injection, low-level keyboard and mouse hooks, the foreground
// window and device-change notifications, with the meanings callers rely on.
//
// Two backends, chosen at the first call of the process:
//  - X11 (the default): hotkeys are passive key grabs on the root window
//    (with the NumLock and CapsLock variants), injection goes through XTest,
//    hooks observe XInput2 raw events, the foreground window is
//    _NET_ACTIVE_WINDOW and its class is its WM_CLASS, device changes come
//    from a libudev monitor of hidraw devices. Without an X display, or in a
//    Wayland session, hotkeys, hooks and injection fail (ERROR_NOT_SUPPORTED)
//    and say so once in the log; device changes still work.
//  - Simulated: an in-process desktop for tests (platform/win32/win32sim.h),
//    selected by win32sim::install() before the first call or by the
//    environment variable TAVRIK_WIN32_BACKEND=sim.
//
// Messages reach the program as on Windows: a MSG passed with the event type
// "windows_generic_MSG" to the native event filters of the GUI thread's
// event dispatcher (QCoreApplication::installNativeEventFilter). WM_HOTKEY
// carries the hotkey id in wParam and MAKELPARAM(modifiers, virtual key) in
// lParam; WM_DEVICECHANGE carries DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE in wParam and a DEV_BROADCAST_DEVICEINTERFACE_W in
// lParam (valid during the call only). Hook procedures run on the GUI thread.
//
// "Scan codes" are X keycodes: MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) gives the
// keycode a virtual key is injected with; KEYEVENTF_SCANCODE injects a
// keycode directly. F13 to F24 are keycodes 191 to 202 whatever their keysyms.
//
// Everything the backends hold (grabs, hooks, the X connection, the udev
// monitor) is released by a post routine of the application object; later
// calls fail quietly, so objects destroyed after the application are safe.

#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = void*;
using HWND = HANDLE;       // an X window id on X11, 0 for none
using HHOOK = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HDEVNOTIFY = HANDLE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr WORD LOWORD(LPARAM v) { return WORD(std::uintptr_t(v) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM v) { return WORD((std::uintptr_t(v) >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(DWORD(low) | (DWORD(high) << 16)); }

struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
        && std::equal(a.Data4, a.Data4 + 8, b.Data4);
}

// Messages.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;

// Hotkey modifiers.
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
constexpr UINT MOD_NOREPEAT = 0x4000;

// Error codes (GetLastError).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// Key injection.
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_UNICODE = 0x0004;
constexpr DWORD KEYEVENTF_SCANCODE = 0x0008;
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;
constexpr UINT MAPVK_VK_TO_VSC_EX = 4;
constexpr DWORD INPUT_MOUSE = 0;
constexpr DWORD INPUT_KEYBOARD = 1;

struct KEYBDINPUT
{
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};
struct MOUSEINPUT
{
    LONG dx;
    LONG dy;
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};
struct INPUT
{
    DWORD type;
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
    };
};

// Low-level hooks.
constexpr int WH_KEYBOARD_LL = 13;
constexpr int WH_MOUSE_LL = 14;
constexpr int HC_ACTION = 0;
constexpr DWORD LLKHF_EXTENDED = 0x01;
constexpr DWORD LLKHF_INJECTED = 0x10;
constexpr DWORD LLKHF_ALTDOWN = 0x20;
constexpr DWORD LLKHF_UP = 0x80;
constexpr DWORD LLMHF_INJECTED = 0x01;

struct KBDLLHOOKSTRUCT
{
    DWORD vkCode;
    DWORD scanCode;   // the X keycode
    DWORD flags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};
struct MSLLHOOKSTRUCT
{
    POINT pt;         // screen position in device pixels
    DWORD mouseData;  // wheel delta in the high word for the wheel messages
    DWORD flags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Device changes.
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0;
// {A5DCBF10-6530-11D2-901F-00C04FB951ED}: USB devices. Notifications of this
// class report the mouse's receiver (hidraw devices, see below).
constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {0xA5DCBF10, 0x6530, 0x11D2,
                                               {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// {53F56307-B6BF-11D0-94F2-00A0C91EFB8B}: disks (accepted, never reported).
constexpr GUID GUID_DEVINTERFACE_DISK = {0x53F56307, 0xB6BF, 0x11D0,
                                         {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

struct DEV_BROADCAST_DEVICEINTERFACE_W
{
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    char16_t dbcc_name[1];   // zero-terminated UTF-16, see deviceInterfacePath
};

// --- The calls ------------------------------------------------------------

DWORD GetLastError();
void SetLastError(DWORD error);

// hWnd is remembered and given back in the message; the key is grabbed
// system-wide. Fails with ERROR_HOTKEY_ALREADY_REGISTERED when this process
// or another X client holds the combination, ERROR_INVALID_PARAMETER for a
// virtual key without a key, ERROR_NOT_SUPPORTED without X11. GUI thread.
BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk);
// Removes the registrations of (hWnd, id); ERROR_HOTKEY_NOT_REGISTERED when
// there is none.
BOOL UnregisterHotKey(HWND hWnd, int id);

// Any thread. The scan code is informational; the virtual key chooses the key.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);
// Keyboard inputs only (mouse inputs stop the call). Returns how many inputs
// were injected; fewer than cInputs sets the last error.
UINT SendInput(UINT cInputs, const INPUT* pInputs, int cbSize);
UINT MapVirtualKeyW(UINT uCode, UINT uMapType);

// Installs a hook for the GUI thread's loop (dwThreadId and hmod are not
// used). The procedures are called newest first; each calls CallNextHookEx.
// The event is never swallowed (the X server does not let observers do so).
HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
HMODULE GetModuleHandleW(const wchar_t* moduleName);

BOOL GetCursorPos(POINT* point);
// The active window (_NET_ACTIVE_WINDOW, else the input focus); 0 when none.
HWND GetForegroundWindow();
// The window's class name into lpClassName (cut to nMaxCount - 1 characters
// and terminated); returns the characters copied, 0 with
// ERROR_INVALID_WINDOW_HANDLE for a window without a class. On X11 it is the
// class part of WM_CLASS (e.g. "XTerm"), of the window or of the nearest
// window above it that has one: the input focus may be a child window of an
// application's top-level window.
int GetClassNameW(HWND hWnd, wchar_t* lpClassName, int nMaxCount);

// Device-change notifications for hRecipient (its MSG.hwnd). filter points
// to a DEV_BROADCAST_DEVICEINTERFACE_W whose class id is one of the two
// GUIDs above. Returns null with ERROR_NOT_SUPPORTED when udev cannot be
// watched. Arrival and removal of a hidraw device are reported to the USB
// registrations with the path deviceInterfacePath(...).
HDEVNOTIFY RegisterDeviceNotificationW(HANDLE hRecipient, const void* filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);

namespace win32 {

// Which backend is in force ("x11", "sim"); picks it when none is yet.
QString backendName();
// True when hotkeys, hooks and injection work (an X11 session or the
// simulated desktop).
bool desktopInputAvailable();

// The interface path of a device change, in the Windows form callers parse:
// "\\?\HID#VID_5A51&PID_5654#<node>#{a5dcbf10-6530-11d2-901f-00c04fb951ed}",
// where <node> is the device node's name ("hidraw3"). The path splits at "#"
// and its second part at "&" as a Windows interface path does.
QString deviceInterfacePath(quint16 vendorId, quint16 productId, const QString& node);

// The desktop's selected text in place of UI Automation's text selection:
// the X11 PRIMARY selection. NewText when the selection changed owner since
// the last read that returned NewText (or since forgetSelection), with its
// text (at most maxChars characters); NoNewSelection when it did not change
// or is empty; Failed when its owner did not answer within timeoutMs.
enum class SelectionRead { NewText, NoNewSelection, Failed };
SelectionRead readNewSelection(QString* text, int timeoutMs = 300, int maxChars = 4096);
// Takes the current selection as already seen, and a read of it under way
// as well: after the program has put text of its own there.
void forgetSelection();

// The instance part of the window's WM_CLASS (e.g. "xterm"), found as
// GetClassNameW finds the class; empty when there is none. X11 names a
// window's class by both parts.
QString windowInstanceName(HWND window);

} // namespace win32
