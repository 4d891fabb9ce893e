#pragma once
// Internal: what a desktop backend provides to the Win32 calls, and how it
// hands events back. Not for use outside platform/win32.
#include "platform/win32/win32.h"

#include <QString>

namespace win32 {
namespace detail {

class Backend
{
public:
    virtual ~Backend() = default;
    virtual QString name() const = 0;
    virtual bool inputAvailable() const = 0;

    // Grabs the combination; returns ERROR_SUCCESS or the error code.
    virtual DWORD grabHotKey(UINT modifiers, UINT vk) = 0;
    virtual void ungrabHotKey(UINT modifiers, UINT vk) = 0;
    // One key event: by virtual key, or by keycode with KEYEVENTF_SCANCODE.
    // Any thread. Returns false when nothing was injected.
    virtual bool injectKey(UINT vk, UINT scan, DWORD flags, bool viaSendInput) = 0;
    virtual UINT mapVirtualKey(UINT code, UINT type) = 0;
    // Starts or stops watching the keyboard and the mouse.
    virtual bool watchKeyboard(bool on) = 0;
    virtual bool watchMouse(bool on) = 0;
    virtual bool cursorPos(POINT* p) = 0;
    virtual HWND foregroundWindow() = 0;
    // Both parts of the class of the window or of its nearest ancestor that
    // has one; false when none has.
    virtual bool windowClass(HWND window, QString* instance, QString* className) = 0;
    virtual SelectionRead readNewSelection(QString* text, int timeoutMs, int maxChars) = 0;
    virtual void forgetSelection() = 0;
    // Device-change source (udev for the real desktop).
    virtual bool watchDevices(bool on) = 0;
    // Releases everything; later calls fail quietly.
    virtual void shutdown() = 0;
};

// Events from a backend, delivered on the GUI thread.
bool deliverHotKey(UINT modifiers, UINT vk);
void deliverKeyboard(WPARAM message, const KBDLLHOOKSTRUCT& data);
void deliverMouse(WPARAM message, const MSLLHOOKSTRUCT& data);
void deliverDeviceChange(bool arrival, const QString& path);

Backend* createX11Backend();
Backend* createSimBackend();
// The backend in force, created on first use (never null before shutdown).
Backend* backend();

} // namespace detail
} // namespace win32
