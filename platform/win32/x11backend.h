#pragma once
// Internal: the desktop of an X11 session, split by concern over
// x11desktop.cpp (connection, event loop), x11hotkeys.cpp, x11injection.cpp,
// x11hooks.cpp and x11selection.cpp. Not for use outside platform/win32.
//
// Include this after every Qt header: Xlib's macros clash with Qt names.
#include "platform/win32/backend.h"
#include "platform/win32/devicemonitor.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

// Xlib's macros clash with Qt names used below.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef None
constexpr unsigned long kXNone = 0L;
constexpr int kXKeyPress = 2;

class QSocketNotifier;

namespace win32 {
namespace detail {

// Key grabs on the root window for hotkeys, XTest for injection, XInput2 raw
// events for the low-level hooks, XFixes and the PRIMARY selection for
// selected text. The program's own connection to the X server, read on the
// GUI thread.
class X11Backend : public QObject, public Backend
{
public:
    X11Backend();
    ~X11Backend() override { shutdown(); }

    QString name() const override { return QStringLiteral("x11"); }
    bool inputAvailable() const override { return m_dpy != nullptr; }

    DWORD grabHotKey(UINT modifiers, UINT vk) override;
    void ungrabHotKey(UINT modifiers, UINT vk) override;
    bool injectKey(UINT vk, UINT scan, DWORD flags, bool) override;
    UINT mapVirtualKey(UINT code, UINT type) override;
    bool watchKeyboard(bool on) override;
    bool watchMouse(bool on) override;
    bool cursorPos(POINT* p) override;
    HWND foregroundWindow() override;
    bool windowClass(HWND window, QString* instance, QString* className) override;
    SelectionRead readNewSelection(QString* text, int timeoutMs, int maxChars) override;
    void forgetSelection() override;
    bool watchDevices(bool on) override;
    void shutdown() override;

private:
    // An event read from the connection, delivered once the lock is free.
    struct Pending
    {
        enum Kind { HotKey, Key, Mouse } kind;
        UINT modifiers = 0;
        UINT vk = 0;
        WPARAM message = 0;
        KBDLLHOOKSTRUCT key{};
        MSLLHOOKSTRUCT mouse{};
    };
    struct Grab
    {
        unsigned keycode;
        unsigned mask;
        UINT modifiers;
        UINT vk;
    };
    enum class ConvertResult { Ok, Refused, Timeout, TooLarge };

    // Connection and event loop (x11desktop.cpp).
    void open();
    void ensureNotifier();
    void scheduleDrain();
    void processEvents();
    void handle(XEvent& ev, QVector<Pending>& out, bool* needPointer);

    // Hotkeys (x11hotkeys.cpp).
    QVector<unsigned> lockVariants() const;
    QVector<QPair<UINT, unsigned>> modifierBits() const;
    unsigned maskFor(UINT modifiers) const;
    UINT modifiersFor(unsigned state) const;
    void updateModifierMasks();

    // Key mapping (x11injection.cpp).
    unsigned keycodeFor(UINT vk) const;
    UINT vkFor(unsigned keycode) const;

    // Raw-event hooks (x11hooks.cpp).
    void updateButtonMap();
    void findXTestDevices();
    void selectRawEvents();
    Pending keyEvent(const XIRawEvent* raw, bool down);
    bool buttonEvent(const XIRawEvent* raw, bool down, QVector<Pending>& out);

    // PRIMARY selection (x11selection.cpp).
    void countSelectionChanges();
    // False when the selection was forgotten since forgets was read.
    bool markSelectionSeen(quint64 changes, quint64 forgets);
    // The connection that conversions of the selection wait on; with
    // m_converterLock held.
    bool openConverter();
    void closeConverter();
    ConvertResult convertSelection(Atom target, const QDeadlineTimer& deadline, int maxChars,
                                   QByteArray* out);

    // X errors of our connection are recorded here instead of ending the
    // program; other connections keep the handler they had.
    static int onXError(Display* display, XErrorEvent* error);
    static Display* s_errorDisplay;
    static Display* s_converterDisplay;
    static int s_lastErrorCode;
    static XErrorHandler s_previousHandler;

    mutable QRecursiveMutex m_lock;
    Display* m_dpy = nullptr;
    Window m_root = 0;
    QString m_reason;
    QSocketNotifier* m_notifier = nullptr;
    int m_minKeycode = 8;
    int m_maxKeycode = 255;
    int m_xiOpcode = -1;
    bool m_hasXi = false;
    int m_fixesEventBase = 0;
    bool m_hasFixes = false;
    unsigned m_altMask = Mod1Mask;
    unsigned m_superMask = Mod4Mask;
    unsigned m_numLockMask = 0;
    unsigned char m_buttonMap[256] = {};
    int m_buttonMapSize = 0;
    int m_xtestKeyboard = -1;
    int m_xtestPointer = -1;
    QVector<Grab> m_grabs;
    bool m_watchKeys = false;
    bool m_watchMouse = false;
    bool m_altDown = false;
    bool m_ctrlDown = false;
    Window m_selectionWindow = 0;
    Atom m_utf8String = 0;
    Atom m_incr = 0;
    Atom m_property = 0;
    Atom m_netActiveWindow = 0;
    quint64 m_selectionChanges = 0;
    quint64 m_selectionSeen = 0;
    quint64 m_selectionForgets = 0;
    // Reads of the selection wait for its owner on a connection of their
    // own, under a lock of their own, so that they never hold m_lock while
    // they wait.
    QMutex m_converterLock;
    Display* m_converter = nullptr;
    Window m_converterWindow = 0;
    DeviceMonitor m_devices;
};

} // namespace detail
} // namespace win32
