// The desktop of an X11 session: key grabs on the root window for hotkeys,
// XTest for injection, XInput2 raw events for the low-level hooks, XFixes
// and the PRIMARY selection for selected text. The program's own connection
// to the X server, read on the GUI thread.
#include "platform/win32/backend.h"
#include "platform/win32/devicemonitor.h"
#include "platform/win32/vkmap.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QVector>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <poll.h>

// Xlib's macros clash with Qt names used below.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef None
constexpr unsigned long kXNone = 0L;
constexpr int kXKeyPress = 2;

using namespace win32;
using namespace win32::detail;

namespace {

Display* s_errorDisplay = nullptr;
int s_lastErrorCode = 0;
XErrorHandler s_previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error)
{
    if (display == s_errorDisplay) {
        if (!s_lastErrorCode)
            s_lastErrorCode = error->error_code;
        return 0;
    }
    return s_previousHandler ? s_previousHandler(display, error) : 0;
}

struct Pending
{
    enum Kind { HotKey, Key, Mouse } kind;
    UINT modifiers = 0;
    UINT vk = 0;
    WPARAM message = 0;
    KBDLLHOOKSTRUCT key{};
    MSLLHOOKSTRUCT mouse{};
};

class X11Backend : public QObject, public Backend
{
public:
    X11Backend()
    {
        // Events are read and delivered on the application's thread, even
        // when the first call comes from a worker (key injection).
        QCoreApplication* app = QCoreApplication::instance();
        if (app && thread() != app->thread()) {
            moveToThread(app->thread());
            m_devices.moveToThread(app->thread());
        }
        open();
        if (!m_dpy)
            qWarning().noquote() << "X11 desktop input unavailable (" + m_reason
                    + "): global hotkeys, key injection and hooks need an X11 session";
        connect(&m_devices, &DeviceMonitor::changed, this,
                [](bool arrival, const QString& path) { deliverDeviceChange(arrival, path); });
    }
    ~X11Backend() override { shutdown(); }

    QString name() const override { return QStringLiteral("x11"); }
    bool inputAvailable() const override { return m_dpy != nullptr; }

    DWORD grabHotKey(UINT modifiers, UINT vk) override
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

    void ungrabHotKey(UINT modifiers, UINT vk) override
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

    bool injectKey(UINT vk, UINT scan, DWORD flags, bool) override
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

    UINT mapVirtualKey(UINT code, UINT type) override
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

    bool watchKeyboard(bool on) override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy || !m_hasXi)
            return false;
        m_watchKeys = on;
        selectRawEvents();
        return true;
    }

    bool watchMouse(bool on) override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy || !m_hasXi)
            return false;
        m_watchMouse = on;
        selectRawEvents();
        return true;
    }

    bool cursorPos(POINT* p) override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy)
            return false;
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        const bool ok = XQueryPointer(m_dpy, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
        scheduleDrain();
        p->x = rx;
        p->y = ry;
        return ok;
    }

    HWND foregroundWindow() override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy)
            return nullptr;
        Window result = 0;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_dpy, m_root, m_netActiveWindow, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success && data) {
            if (type == XA_WINDOW && format == 32 && count == 1)
                result = *reinterpret_cast<Window*>(data);
            XFree(data);
        }
        if (!result) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(m_dpy, &focus, &revert);
            if (focus != kXNone && focus != PointerRoot)
                result = focus;
        }
        scheduleDrain();
        return reinterpret_cast<HWND>(result);
    }

    SelectionRead readNewSelection(QString* text, int timeoutMs, int maxChars) override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy || !m_hasFixes)
            return SelectionRead::Failed;
        countSelectionChanges();
        if (m_selectionChanges == m_selectionSeen)
            return SelectionRead::NoNewSelection;
        const Window owner = XGetSelectionOwner(m_dpy, XA_PRIMARY);
        if (owner == kXNone) {
            m_selectionSeen = m_selectionChanges;
            return SelectionRead::NoNewSelection;
        }
        // Our own application answers from its own connection on this
        // thread; ask Qt instead of waiting for ourselves.
        auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (gui && QThread::currentThread() == gui->thread() && QGuiApplication::clipboard()->ownsSelection()) {
            *text = QGuiApplication::clipboard()->text(QClipboard::Selection).left(maxChars);
            m_selectionSeen = m_selectionChanges;
            return SelectionRead::NewText;
        }
        QDeadlineTimer deadline(timeoutMs);
        QByteArray bytes;
        Atom target = m_utf8String;
        bool done = false;
        for (int attempt = 0; attempt < 2 && !done; ++attempt) {
            const ConvertResult r = convertSelection(target, deadline, maxChars, &bytes);
            if (r == ConvertResult::Timeout) {
                scheduleDrain();
                return SelectionRead::Failed;
            }
            if (r == ConvertResult::Refused) {
                target = XA_STRING;   // an owner without UTF-8: Latin-1 text
                continue;
            }
            done = true;
            if (r == ConvertResult::TooLarge)
                qDebug() << "selection too large to read";
        }
        scheduleDrain();
        m_selectionSeen = m_selectionChanges;
        if (!done)
            return SelectionRead::NoNewSelection;
        *text = (target == XA_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes)).left(maxChars);
        return SelectionRead::NewText;
    }

    void forgetSelection() override
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy)
            return;
        countSelectionChanges();
        m_selectionSeen = m_selectionChanges;
        scheduleDrain();
    }

    bool watchDevices(bool on) override
    {
        if (!on) {
            m_devices.stop();
            return true;
        }
        return m_devices.start();
    }

    void shutdown() override
    {
        m_devices.stop();
        QMutexLocker lock(&m_lock);
        delete m_notifier;
        m_notifier = nullptr;
        if (!m_dpy)
            return;
        for (const Grab& g : m_grabs)
            for (unsigned v : lockVariants())
                XUngrabKey(m_dpy, int(g.keycode), g.mask | v, m_root);
        m_grabs.clear();
        m_watchKeys = m_watchMouse = false;
        if (m_hasXi)
            selectRawEvents();
        if (m_selectionWindow)
            XDestroyWindow(m_dpy, m_selectionWindow);
        XSync(m_dpy, False);
        if (s_errorDisplay == m_dpy)
            s_errorDisplay = nullptr;
        XCloseDisplay(m_dpy);
        m_dpy = nullptr;
    }

private:
    struct Grab
    {
        unsigned keycode;
        unsigned mask;
        UINT modifiers;
        UINT vk;
    };
    enum class ConvertResult { Ok, Refused, Timeout, TooLarge };

    void open()
    {
        // Under Wayland, X clients see only each other: no desktop-wide grabs
        // or events, so do not pretend through XWayland.
        const QByteArray session = qgetenv("XDG_SESSION_TYPE");
        if (session == "wayland" || (session != "x11" && !qgetenv("WAYLAND_DISPLAY").isEmpty())) {
            m_reason = QStringLiteral("Wayland session");
            return;
        }
        if (qgetenv("DISPLAY").isEmpty()) {
            m_reason = QStringLiteral("no X display");
            return;
        }
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) {
            m_reason = QStringLiteral("cannot open the X display");
            return;
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_dpy, &event, &error, &major, &minor)) {
            m_reason = QStringLiteral("no XTEST extension");
            XCloseDisplay(m_dpy);
            m_dpy = nullptr;
            return;
        }
        if (!s_previousHandler)
            s_previousHandler = XSetErrorHandler(onXError);
        s_errorDisplay = m_dpy;
        m_root = DefaultRootWindow(m_dpy);
        XDisplayKeycodes(m_dpy, &m_minKeycode, &m_maxKeycode);
        if (XQueryExtension(m_dpy, "XInputExtension", &m_xiOpcode, &event, &error)) {
            int xiMajor = 2, xiMinor = 2;
            m_hasXi = XIQueryVersion(m_dpy, &xiMajor, &xiMinor) == Success;
        }
        if (!m_hasXi)
            qWarning() << "X11: no XInput2, the keyboard and mouse hooks are off";
        m_selectionWindow = XCreateSimpleWindow(m_dpy, m_root, -10, -10, 1, 1, 0, 0, 0);
        m_utf8String = XInternAtom(m_dpy, "UTF8_STRING", False);
        m_incr = XInternAtom(m_dpy, "INCR", False);
        m_property = XInternAtom(m_dpy, "TAVRIK_SELECTION", False);
        m_netActiveWindow = XInternAtom(m_dpy, "_NET_ACTIVE_WINDOW", False);
        if (XFixesQueryExtension(m_dpy, &m_fixesEventBase, &error)) {
            int fMajor = 2, fMinor = 0;
            XFixesQueryVersion(m_dpy, &fMajor, &fMinor);
            XFixesSelectSelectionInput(m_dpy, m_selectionWindow, XA_PRIMARY,
                                       XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                           | XFixesSelectionClientCloseNotifyMask);
            m_hasFixes = true;
        }
        updateModifierMasks();
        updateButtonMap();
        findXTestDevices();
        XSync(m_dpy, False);
        ensureNotifier();
    }

    void ensureNotifier()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (m_notifier || !m_dpy || !app || QThread::currentThread() != app->thread())
            return;
        if (thread() != app->thread())
            return;
        m_notifier = new QSocketNotifier(ConnectionNumber(m_dpy), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &X11Backend::processEvents);
        scheduleDrain();
    }

    // Events already read into Xlib's queue do not wake the socket notifier.
    void scheduleDrain()
    {
        if (m_dpy && m_notifier && XEventsQueued(m_dpy, QueuedAlready) > 0)
            QMetaObject::invokeMethod(this, &X11Backend::processEvents, Qt::QueuedConnection);
    }

    QVector<unsigned> lockVariants() const
    {
        QVector<unsigned> v{0, LockMask};
        if (m_numLockMask)
            v << m_numLockMask << (m_numLockMask | LockMask);
        return v;
    }

    // Hotkey modifiers and the X modifier bits they stand for.
    QVector<QPair<UINT, unsigned>> modifierBits() const
    {
        return {{MOD_SHIFT, ShiftMask}, {MOD_CONTROL, ControlMask}, {MOD_ALT, m_altMask}, {MOD_WIN, m_superMask}};
    }

    unsigned maskFor(UINT modifiers) const
    {
        unsigned mask = 0;
        for (const auto& bit : modifierBits())
            if (modifiers & bit.first)
                mask |= bit.second;
        return mask;
    }

    UINT modifiersFor(unsigned state) const
    {
        UINT modifiers = 0;
        for (const auto& bit : modifierBits())
            if (state & bit.second)
                modifiers |= bit.first;
        return modifiers;
    }

    unsigned keycodeFor(UINT vk) const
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

    UINT vkFor(unsigned keycode) const
    {
        if (isFixedKeycode(keycode) || !m_dpy)
            return vkForKeycode(keycode);
        const KeySym sym = XkbKeycodeToKeysym(m_dpy, KeyCode(keycode), 0, 0);
        const UINT vk = sym ? vkForKeysym(sym) : 0;
        return vk ? vk : vkForKeycode(keycode);
    }

    void updateModifierMasks()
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

    void updateButtonMap()
    {
        m_buttonMapSize = XGetPointerMapping(m_dpy, m_buttonMap, int(sizeof(m_buttonMap)));
    }

    void findXTestDevices()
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

    void selectRawEvents()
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

    void countSelectionChanges()
    {
        XSync(m_dpy, False);
        XEvent ev;
        while (XCheckTypedEvent(m_dpy, m_fixesEventBase + XFixesSelectionNotify, &ev))
            ++m_selectionChanges;
    }

    ConvertResult convertSelection(Atom target, const QDeadlineTimer& deadline, int maxChars, QByteArray* out)
    {
        XDeleteProperty(m_dpy, m_selectionWindow, m_property);
        XConvertSelection(m_dpy, XA_PRIMARY, target, m_property, m_selectionWindow, CurrentTime);
        XFlush(m_dpy);
        XEvent ev;
        for (;;) {
            if (XCheckTypedWindowEvent(m_dpy, m_selectionWindow, SelectionNotify, &ev)
                && ev.xselection.selection == XA_PRIMARY)
                break;
            if (XEventsQueued(m_dpy, QueuedAfterReading) > 0)
                continue;
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                return ConvertResult::Timeout;
            pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
            ::poll(&fd, 1, int(qMin<qint64>(left, 20)));
        }
        if (ev.xselection.property == kXNone)
            return ConvertResult::Refused;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const long length = long(maxChars) + 1;   // 32-bit units: up to 4 bytes a character
        if (XGetWindowProperty(m_dpy, m_selectionWindow, m_property, 0, length, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success)
            return ConvertResult::Refused;
        ConvertResult r = ConvertResult::Ok;
        if (type == m_incr)
            r = ConvertResult::TooLarge;
        else if (data && format == 8)
            *out = QByteArray(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        return r;
    }

    void processEvents()
    {
        QVector<Pending> out;
        {
            QMutexLocker lock(&m_lock);
            if (!m_dpy)
                return;
            bool needPointer = false;
            while (XPending(m_dpy) > 0) {
                XEvent ev;
                XNextEvent(m_dpy, &ev);
                handle(ev, out, &needPointer);
            }
            if (needPointer) {
                Window root = 0, child = 0;
                int rx = 0, ry = 0, wx = 0, wy = 0;
                unsigned mask = 0;
                XQueryPointer(m_dpy, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
                for (Pending& p : out) {
                    if (p.kind == Pending::Mouse) {
                        p.mouse.pt.x = rx;
                        p.mouse.pt.y = ry;
                    }
                }
            }
        }
        // Procedures and filters run without the lock: they may inject keys.
        QPointer<X11Backend> self(this);
        for (const Pending& p : out) {
            if (!self)
                return;
            switch (p.kind) {
            case Pending::HotKey:
                deliverHotKey(p.modifiers, p.vk);
                break;
            case Pending::Key:
                deliverKeyboard(p.message, p.key);
                break;
            case Pending::Mouse:
                deliverMouse(p.message, p.mouse);
                break;
            }
        }
    }

    void handle(XEvent& ev, QVector<Pending>& out, bool* needPointer)
    {
        if (ev.type == kXKeyPress) {
            const UINT modifiers = modifiersFor(ev.xkey.state);
            for (const Grab& g : m_grabs) {
                if (g.keycode == ev.xkey.keycode && g.modifiers == modifiers) {
                    Pending p{Pending::HotKey};
                    p.modifiers = g.modifiers;
                    p.vk = g.vk;
                    out.append(p);
                    break;
                }
            }
            return;
        }
        if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            if (ev.xmapping.request == MappingModifier)
                updateModifierMasks();
            else if (ev.xmapping.request == MappingPointer)
                updateButtonMap();
            return;
        }
        if (m_hasFixes && ev.type == m_fixesEventBase + XFixesSelectionNotify) {
            ++m_selectionChanges;
            return;
        }
        if (ev.type != GenericEvent || ev.xcookie.extension != m_xiOpcode || !XGetEventData(m_dpy, &ev.xcookie))
            return;
        const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
        switch (ev.xcookie.evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            if (m_watchKeys)
                out.append(keyEvent(raw, ev.xcookie.evtype == XI_RawKeyPress));
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            if (m_watchMouse && buttonEvent(raw, ev.xcookie.evtype == XI_RawButtonPress, out))
                *needPointer = true;
            break;
        case XI_RawMotion:
            if (m_watchMouse) {
                *needPointer = true;
                if (out.isEmpty() || out.last().kind != Pending::Mouse || out.last().message != WM_MOUSEMOVE) {
                    Pending p{Pending::Mouse};
                    p.message = WM_MOUSEMOVE;
                    p.mouse.time = DWORD(raw->time);
                    p.mouse.flags = raw->sourceid == m_xtestPointer ? LLMHF_INJECTED : 0;
                    out.append(p);
                }
            }
            break;
        default:
            break;
        }
        XFreeEventData(m_dpy, &ev.xcookie);
    }

    Pending keyEvent(const XIRawEvent* raw, bool down)
    {
        const unsigned keycode = unsigned(raw->detail);
        const UINT vk = vkFor(keycode);
        const bool isAlt = vk == 0xA4 || vk == 0xA5;
        if (isAlt)
            m_altDown = down;
        if (vk == 0xA2 || vk == 0xA3)
            m_ctrlDown = down;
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

    bool buttonEvent(const XIRawEvent* raw, bool down, QVector<Pending>& out)
    {
        int button = raw->detail;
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
            if (!down)
                return false;
            p.message = button <= 5 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
            p.mouse.mouseData = DWORD(WORD((button == 4 || button == 7) ? 120 : -120)) << 16;
            break;
        case 8: case 9:
            p.message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            p.mouse.mouseData = DWORD(button - 7) << 16;
            break;
        default:
            return false;
        }
        out.append(p);
        return true;
    }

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
    DeviceMonitor m_devices;
};

} // namespace

namespace win32 {
namespace detail {
Backend* createX11Backend()
{
    return new X11Backend;
}
} // namespace detail
} // namespace win32
