/*
 * Implements a set of Win32 calls for hot keys, hooks, key injection, windows and device notices
 * on top of one desktop backend. Calls check their arguments, keep the registrations in a shared
 * State and pass the work to the backend. Events come back through the deliver functions, which
 * copy what they need under the lock and then call hook procedures or Qt's native event filters
 * without it. The backend is created on first use and released when the application object goes
 * away; after that it is not created again.
 */
#include "platform/win32/win32.h"

#include "platform/win32/backend.h"
#include "platform/win32/win32sim.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QThread>
#include <QVector>

#include <cstddef>
#include <memory>
#include <string>

using namespace win32::detail;

namespace {

// One hot key. The modifiers are already reduced to kModifierBits, so they can be compared
// exactly.
struct HotKeyReg
{
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT vk;
};

struct HookReg
{
    quintptr handle;
    int type;
    HOOKPROC proc;
};

// One recipient of device changes. Only registrations for GUID_DEVINTERFACE_USB_DEVICE are sent
// messages.
struct DeviceReg
{
    quintptr handle;
    HANDLE recipient;
    GUID classId;
};

struct State
{
    // Guards the fields below. It is recursive because backends are called with it held, and one
    // that calls back into these functions on the same thread would otherwise deadlock.
    QRecursiveMutex mutex;
    std::unique_ptr<Backend> backend;
    // Read only at the moment the backend is created; setting it later changes nothing.
    bool simRequested = false;
    bool shutDown = false;
    bool postRoutineAdded = false;
    QVector<HotKeyReg> hotKeys;
    QVector<HookReg> hooks;   // newest first
    QVector<DeviceReg> devices;
    // Raised before use, so the first handle is 0x101 and not null. Hooks and device registrations
    // share the counter, so their handles differ.
    quintptr nextHandle = 0x100;
};

// Never destroyed: objects with static lifetime may still call in at exit.
State& state()
{
    static State* s = new State;
    return *s;
}

// Kept per thread as on Windows, so a failure on one thread does not overwrite the error another
// is about to read.
thread_local DWORD t_lastError = ERROR_SUCCESS;
// The hook chain being called on this thread, for CallNextHookEx.
thread_local const QVector<HookReg>* t_chain = nullptr;

constexpr UINT kModifierBits = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

void shutdownDesktop()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // The backend is shut down before it is destroyed, and both happen under the lock. Setting
    // shutDown then keeps backend() from creating another one for late callers. With the lists
    // cleared, a late unregister call fails with its usual error.
    if (s.backend)
        s.backend->shutdown();
    s.backend.reset();
    s.shutDown = true;
    s.hotKeys.clear();
    s.hooks.clear();
    s.devices.clear();
}

bool filterMessage(MSG& msg)
{
    QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher =
        app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    if (!dispatcher)
        return false;
    long result = 0;
    // This is the event type Qt uses for messages on Windows, so native event filters written for
    // Windows recognise it. The filters run before this returns, so the message may point to data
    // that lives only that long.
    return dispatcher->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &msg, &result);
}

// For calls that need working keyboard and mouse access: unlike backend(), it also refuses a
// backend without input, and it sets the error for the caller.
Backend* usableBackend()
{
    Backend* b = backend();
    if (!b || !b->inputAvailable()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return b;
}

LRESULT callChain(const QVector<HookReg>& chain, int code, WPARAM wParam, LPARAM lParam)
{
    // A result of 0 tells the caller that no hook wants to block the event.
    if (chain.isEmpty())
        return 0;
    // The outer chain is restored afterwards because calls nest, through CallNextHookEx() or when
    // a hook procedure causes another event. The chain is kept by address, so the caller's list
    // must outlive this call.
    const QVector<HookReg>* previous = t_chain;
    t_chain = &chain;
    const LRESULT r = chain.first().proc(code, wParam, lParam);
    t_chain = previous;
    return r;
}

// Returns a copy, so hook procedures run without the lock and may add or remove hooks meanwhile.
// Such changes take effect with the next event.
QVector<HookReg> chainOf(int type)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    QVector<HookReg> chain;
    for (const HookReg& h : s.hooks)
        if (h.type == type)
            chain.append(h);
    return chain;
}

} // namespace

namespace win32 {
namespace detail {

Backend* backend()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.shutDown)
        return nullptr;
    if (!s.backend) {
        // The kind is chosen once, when the backend is created, by an earlier request or by the
        // environment variable.
        const bool sim = s.simRequested || qgetenv("TAVRIK_WIN32_BACKEND") == "sim";
        s.backend.reset(sim ? createSimBackend() : createX11Backend());
        qDebug() << "desktop input backend:" << s.backend->name();
    }
    // Tried on each call until an application object exists, since the backend may be needed
    // earlier. The flag keeps the routine from being added twice.
    if (!s.postRoutineAdded && QCoreApplication::instance()) {
        s.postRoutineAdded = true;
        qAddPostRoutine(shutdownDesktop);
    }
    return s.backend.get();
}

bool deliverHotKey(UINT modifiers, UINT vk)
{
    MSG msg;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        // Points into the list and is valid only under the lock, so the message is filled before
        // the lock is released. The filter then runs unlocked and may change the registrations.
        const HotKeyReg* found = nullptr;
        for (const HotKeyReg& r : s.hotKeys)
            if (r.vk == vk && r.modifiers == modifiers)
                found = &r;
        if (!found)
            return false;
        msg.hwnd = found->hwnd;
        msg.message = WM_HOTKEY;
        msg.wParam = WPARAM(found->id);
        // Modifiers go in the low word and the key in the high word: modifiers 0x2 with key 0x41
        // give 0x00410002.
        msg.lParam = MAKELPARAM(WORD(modifiers), WORD(vk));
    }
    return filterMessage(msg);
}

void deliverKeyboard(WPARAM message, const KBDLLHOOKSTRUCT& data)
{
    // Hook procedures receive the address of this copy, so they cannot alter the backend's data
    // and must not keep the pointer after they return.
    KBDLLHOOKSTRUCT copy = data;
    callChain(chainOf(WH_KEYBOARD_LL), HC_ACTION, message, LPARAM(&copy));
}

void deliverMouse(WPARAM message, const MSLLHOOKSTRUCT& data)
{
    MSLLHOOKSTRUCT copy = data;
    callChain(chainOf(WH_MOUSE_LL), HC_ACTION, message, LPARAM(&copy));
}

void deliverDeviceChange(bool arrival, const QString& path)
{
    QVector<DeviceReg> regs;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        // Copied so that a recipient may register or unregister while the loop runs.
        regs = s.devices;
    }
    const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    for (const DeviceReg& r : regs) {
        if (!(r.classId == GUID_DEVINTERFACE_USB_DEVICE))
            continue;
        // The name is written as 16-bit units with a terminator, so a path of 10 characters adds
        // 22 bytes after nameOffset. The buffer is at least as large as the whole structure, and
        // its zero fill provides the terminator.
        const std::size_t size = nameOffset + std::size_t(path.size() + 1) * sizeof(char16_t);
        QByteArray buffer(int(std::max(size, sizeof(DEV_BROADCAST_DEVICEINTERFACE_W))), '\0');
        auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
        b->dbcc_size = DWORD(size);
        b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        b->dbcc_classguid = r.classId;
        char16_t* name = reinterpret_cast<char16_t*>(buffer.data() + nameOffset);
        for (int i = 0; i < path.size(); ++i)
            name[i] = path.at(i).unicode();
        MSG msg;
        msg.hwnd = r.recipient;
        msg.message = WM_DEVICECHANGE;
        msg.wParam = arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
        // The recipient has to copy what it needs from the buffer, which is gone once this pass of
        // the loop ends.
        msg.lParam = LPARAM(buffer.data());
        filterMessage(msg);
    }
}

} // namespace detail

QString backendName()
{
    Backend* b = backend();
    return b ? b->name() : QString();
}

bool desktopInputAvailable()
{
    Backend* b = backend();
    return b && b->inputAvailable();
}

QString deviceInterfacePath(quint16 vendorId, quint16 productId, const QString& node)
{
    // Pads to four digits: 0x4B becomes "004B". Ids 0x5A51 and 0x5654 give a path with
    // "VID_5A51&PID_5654", followed by the node name.
    auto hex4 = [](quint16 v) { return QString::number(v, 16).rightJustified(4, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("\\\\?\\HID#VID_%1&PID_%2#%3#{a5dcbf10-6530-11d2-901f-00c04fb951ed}")
        .arg(hex4(vendorId), hex4(productId), node);
}

SelectionRead readNewSelection(QString* text, int timeoutMs, int maxChars)
{
    // Cleared first, so the caller's text is empty for each result other than NewText.
    if (text)
        text->clear();
    Backend* b = usableBackend();
    if (!b)
        return SelectionRead::Failed;
    QString read;
    const SelectionRead r = b->readNewSelection(&read, timeoutMs, maxChars);
    // A new selection without text counts as none, so NewText comes with at least one character
    // from the backend.
    if (r == SelectionRead::NewText && read.isEmpty())
        return SelectionRead::NoNewSelection;
    if (text && r == SelectionRead::NewText)
        *text = read.left(maxChars);
    return r;
}

void forgetSelection()
{
    if (Backend* b = usableBackend())
        b->forgetSelection();
}

QString windowInstanceName(HWND window)
{
    Backend* b = usableBackend();
    QString instance, className;
    // A null window, a missing backend and a window without a class all give an empty name.
    if (!window || !b || !b->windowClass(window, &instance, &className))
        return QString();
    return instance;
}

} // namespace win32

namespace win32sim {
// Only records the wish and creates nothing. It has no effect when another kind of backend already
// exists, which the caller learns through the flag.
void requestSimulatedBackend(bool* alreadyOther)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    *alreadyOther = s.backend && s.backend->name() != QLatin1String("sim");
    if (!*alreadyOther)
        s.simRequested = true;
}

QVector<HotKey> registeredHotKeys()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    QVector<HotKey> out;
    for (const HotKeyReg& r : s.hotKeys)
        out.append({r.hwnd, r.id, r.modifiers, r.vk});
    return out;
}

int hookCount(int idHook)
{
    return chainOf(idHook).size();
}
} // namespace win32sim

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk)
{
    Backend* b = usableBackend();
    if (!b)
        return FALSE;
    // Bits such as MOD_NOREPEAT are dropped, so a combination with and without them counts as the
    // same one.
    const UINT modifiers = fsModifiers & kModifierBits;
    if (vk == 0 || vk > 0xFE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // A combination can be held once in the program, whatever the window or id. The lock stays
    // held through the grab, so two threads cannot both pass this check.
    for (const HotKeyReg& r : s.hotKeys) {
        if (r.vk == vk && r.modifiers == modifiers) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    const DWORD error = b->grabHotKey(modifiers, vk);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // Added only after the grab has succeeded, so each entry in the list stands for a combination
    // the backend accepted.
    s.hotKeys.append({hWnd, id, modifiers, vk});
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Uses the stored pointer instead of backend(), which would create a backend just to release
    // something.
    Backend* b = s.shutDown ? nullptr : s.backend.get();
    bool found = false;
    // One window and id may hold several combinations, and all of them are released. Going
    // backwards keeps the remaining indexes right while entries are removed.
    for (int i = s.hotKeys.size() - 1; i >= 0; --i) {
        const HotKeyReg r = s.hotKeys.at(i);
        if (r.hwnd == hWnd && r.id == id) {
            if (b)
                b->ungrabHotKey(r.modifiers, r.vk);
            s.hotKeys.remove(i);
            found = true;
        }
    }
    SetLastError(found ? ERROR_SUCCESS : ERROR_HOTKEY_NOT_REGISTERED);
    return found ? TRUE : FALSE;
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR)
{
    // The scan code flag is removed, so the backend goes by the virtual key here. SendInput()
    // leaves the flag in.
    if (Backend* b = usableBackend())
        b->injectKey(bVk, bScan, dwFlags & ~(KEYEVENTF_SCANCODE | KEYEVENTF_UNICODE), false);
}

UINT SendInput(UINT cInputs, const INPUT* pInputs, int cbSize)
{
    if (cbSize != int(sizeof(INPUT)) || (!pInputs && cInputs > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Backend* b = usableBackend();
    if (!b)
        return 0;
    for (UINT i = 0; i < cInputs; ++i) {
        const INPUT& in = pInputs[i];
        // Only keyboard events by virtual key or scan code are supported. The result is the number
        // injected before the stop: if the second of three inputs is a mouse event, it is 1 and
        // the third is not tried.
        if (in.type != INPUT_KEYBOARD || (in.ki.dwFlags & KEYEVENTF_UNICODE)) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return i;
        }
        if (!b->injectKey(in.ki.wVk, in.ki.wScan, in.ki.dwFlags, true)) {
            // Keeps an error the backend has set itself; the general one is used only while the
            // thread's error is still ERROR_SUCCESS.
            if (GetLastError() == ERROR_SUCCESS)
                SetLastError(ERROR_INVALID_PARAMETER);
            return i;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return cInputs;
}

UINT MapVirtualKeyW(UINT uCode, UINT uMapType)
{
    // Asks backend() directly because translating key codes needs no access to the input devices.
    Backend* b = backend();
    return b ? b->mapVirtualKey(uCode, uMapType) : 0;
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD)
{
    if ((idHook != WH_KEYBOARD_LL && idHook != WH_MOUSE_LL) || !lpfn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Backend* b = usableBackend();
    if (!b)
        return nullptr;
    State& s = state();
    QMutexLocker lock(&s.mutex);
    bool first = true;
    for (const HookReg& h : s.hooks)
        if (h.type == idHook)
            first = false;
    // Hooks of one type share a single watch, started by the first of them. If it cannot start, no
    // hook is stored and the next call tries again.
    if (first) {
        const bool ok = idHook == WH_KEYBOARD_LL ? b->watchKeyboard(true) : b->watchMouse(true);
        if (!ok) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
    }
    const quintptr handle = ++s.nextHandle;
    // Put in front because the newest hook is called first, and callChain() starts with the first
    // entry.
    s.hooks.prepend({handle, idHook, lpfn});
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HHOOK>(handle);
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const quintptr handle = reinterpret_cast<quintptr>(hhk);
    for (int i = 0; i < s.hooks.size(); ++i) {
        if (s.hooks.at(i).handle != handle)
            continue;
        // Read before the removal, since it is needed afterwards to see whether a hook of the same
        // type is left.
        const int type = s.hooks.at(i).type;
        s.hooks.remove(i);
        bool last = true;
        for (const HookReg& h : s.hooks)
            if (h.type == type)
                last = false;
        // The last hook of a type ends the watch that the first one started. After shutdown there
        // is no backend left to tell.
        if (last && !s.shutDown && s.backend) {
            if (type == WH_KEYBOARD_LL)
                s.backend->watchKeyboard(false);
            else
                s.backend->watchMouse(false);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    // Set only while a hook procedure runs on this thread; called from elsewhere, the function has
    // nothing to pass on and returns 0.
    const QVector<HookReg>* chain = t_chain;
    if (!chain)
        return 0;
    const quintptr handle = reinterpret_cast<quintptr>(hhk);
    for (int i = 0; i < chain->size(); ++i) {
        // With hooks C, B and A, newest first, a call from B finds index 1 and runs the chain
        // holding just A. The search uses the copied chain, so a hook that has just removed itself
        // can still pass the event on.
        if (chain->at(i).handle == handle) {
            if (i + 1 >= chain->size())
                return 0;
            const QVector<HookReg> rest = chain->mid(i + 1);
            return callChain(rest, nCode, wParam, lParam);
        }
    }
    return 0;
}

HMODULE GetModuleHandleW(const wchar_t*)
{
    // Its address serves as a handle that is not null and is the same for each name asked for.
    static int module = 0;
    return &module;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Backend* b = usableBackend();
    return b && b->cursorPos(point) ? TRUE : FALSE;
}

HWND GetForegroundWindow()
{
    Backend* b = usableBackend();
    return b ? b->foregroundWindow() : nullptr;
}

int GetClassNameW(HWND hWnd, wchar_t* lpClassName, int nMaxCount)
{
    if (!lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Terminated at once, so the failures below leave the caller an empty string.
    lpClassName[0] = 0;
    Backend* b = usableBackend();
    if (!b)
        return 0;
    QString instance, className;
    if (!hWnd || !b->windowClass(hWnd, &instance, &className) || className.isEmpty()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // One place is kept for the terminator: with nMaxCount 4, "Navigator" becomes "Nav" and the
    // result is 3. The length is taken from the converted string, which can be shorter than the
    // QString where wchar_t holds a whole character outside the 16-bit range.
    const std::wstring name = className.left(nMaxCount - 1).toStdWString();
    const int n = int(qMin<size_t>(name.size(), size_t(nMaxCount - 1)));
    std::copy(name.begin(), name.begin() + n, lpClassName);
    lpClassName[n] = 0;
    SetLastError(ERROR_SUCCESS);
    return n;
}

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE hRecipient, const void* filter, DWORD)
{
    const auto* f = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
    if (!f || f->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Not usableBackend(): device notices do not depend on keyboard and mouse access.
    Backend* b = backend();
    if (!b) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Only the first registration starts the watch. If that fails, nothing is stored, so the list
    // stays empty and the next call tries again.
    if (s.devices.isEmpty() && !b->watchDevices(true)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const quintptr handle = ++s.nextHandle;
    s.devices.append({handle, hRecipient, f->dbcc_classguid});
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HDEVNOTIFY>(handle);
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    for (int i = 0; i < s.devices.size(); ++i) {
        if (s.devices.at(i).handle == reinterpret_cast<quintptr>(handle)) {
            s.devices.remove(i);
            // The watch ends with the last registration, and a later registration starts it anew.
            if (s.devices.isEmpty() && !s.shutDown && s.backend)
                s.backend->watchDevices(false);
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
