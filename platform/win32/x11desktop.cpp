// The desktop of an X11 session: the program's own connection to the X
// server, opened once and read on the GUI thread, and the desktop queries
// (pointer, active window). Hotkeys, injection, hooks and the selection
// live beside it in x11hotkeys.cpp, x11injection.cpp, x11hooks.cpp and
// x11selection.cpp.

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

// Last: it brings in Xlib and its macros.
#include "platform/win32/x11backend.h"

namespace win32 {
namespace detail {

// Keeps one X connection open until shutdown and turns the events arriving on it into hotkey,
// keyboard and mouse deliveries. The socket notifier, or a call queued by scheduleDrain, runs
// processEvents, which has handle translate the events under m_lock and passes the results on
// after unlocking. Queries from other threads use the same connection, so they take m_lock too and
// call scheduleDrain for events their replies brought along. If open fails, m_dpy stays null and
// the queries answer false or null.
Display* X11Backend::s_errorDisplay = nullptr;
Display* X11Backend::s_converterDisplay = nullptr;
int X11Backend::s_lastErrorCode = 0;
XErrorHandler X11Backend::s_previousHandler = nullptr;

// Xlib has a single error handler for the whole process, so the display pointer decides whose
// error this is. Those of other connections go to the handler installed before; Xlib's default one
// would end the program.
int X11Backend::onXError(Display* display, XErrorEvent* error)
{
    // A read of the selection that goes wrong ends without an answer.
    if (display && display == s_converterDisplay)
        return 0;
    if (display == s_errorDisplay) {
        // The first error is kept because it names the cause: grabHotKey clears the code, sends
        // several grabs, syncs and then reads why one was refused.
        if (!s_lastErrorCode)
            s_lastErrorCode = error->error_code;
        return 0;
    }
    return s_previousHandler ? s_previousHandler(display, error) : 0;
}

X11Backend::X11Backend()
{
    // Events are read and delivered on the application's thread, even
    // when the first call comes from a worker (key injection).
    QCoreApplication* app = QCoreApplication::instance();
    // This must come before open, since ensureNotifier creates nothing while the object lives on
    // another thread.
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

bool X11Backend::cursorPos(POINT* p)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy)
        return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // False when the pointer is on another screen; the coordinates then refer to that screen's
    // root.
    const bool ok = XQueryPointer(m_dpy, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
    scheduleDrain();
    p->x = rx;
    p->y = ry;
    return ok;
}

// Asks for the window manager's _NET_ACTIVE_WINDOW first and falls back to the input focus when
// that is absent, zero or of another type.
HWND X11Backend::foregroundWindow()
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
        // Xlib returns format 32 items as longs, 8 bytes each on 64-bit Linux, so a whole Window
        // can be read from data.
        if (type == XA_WINDOW && format == 32 && count == 1)
            result = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    if (!result) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_dpy, &focus, &revert);
        // PointerRoot is a constant, not a window: the focus then follows the pointer and there is
        // no window to name.
        if (focus != kXNone && focus != PointerRoot)
            result = focus;
    }
    scheduleDrain();
    return reinterpret_cast<HWND>(result);
}

// Climbs from the window towards the root until one has WM_CLASS. For a null window, the root or a
// walk without a find it returns false and leaves both strings untouched.
bool X11Backend::windowClass(HWND window, QString* instance, QString* className)
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy)
        return false;
    // The input focus may be a child of the application's top-level window,
    // which is the one that carries WM_CLASS. A window gone meanwhile ends
    // the walk (its errors are only recorded).
    Window w = Window(reinterpret_cast<quintptr>(window));
    bool found = false;
    while (w && w != m_root) {
        XClassHint hint{};
        if (XGetClassHint(m_dpy, w, &hint)) {
            *instance = QString::fromLocal8Bit(hint.res_name);
            *className = QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
            found = true;
            break;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_dpy, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        w = parent;
    }
    scheduleDrain();
    return found;
}

bool X11Backend::watchDevices(bool on)
{
    if (!on) {
        m_devices.stop();
        return true;
    }
    return m_devices.start();
}

void X11Backend::shutdown()
{
    m_devices.stop();
    // Called before m_lock is taken: openConverter takes m_lock while m_converterLock is held, so
    // the opposite order here could deadlock.
    closeConverter();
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
    // Late errors of the requests above arrive during this sync, while s_errorDisplay still names
    // the connection and onXError can absorb them.
    XSync(m_dpy, False);
    if (s_errorDisplay == m_dpy)
        s_errorDisplay = nullptr;
    XCloseDisplay(m_dpy);
    m_dpy = nullptr;
}

// The order matters: the root comes before the window made on it, that window before XFixes
// reports to it, and m_hasXi before findXTestDevices.
void X11Backend::open()
{
    // Under Wayland, X clients see only each other: no desktop-wide grabs
    // or events, so do not pretend through XWayland.
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    // An explicit "x11" wins even if WAYLAND_DISPLAY is set; with the type unset or "tty",
    // WAYLAND_DISPLAY decides.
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
    // injectKey sends through XTEST, so without it the whole connection is given up, hotkeys and
    // queries included.
    if (!XTestQueryExtension(m_dpy, &event, &error, &major, &minor)) {
        m_reason = QStringLiteral("no XTEST extension");
        XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        return;
    }
    // Installed once: a second XSetErrorHandler would return onXError itself, which would then
    // call itself without end.
    if (!s_previousHandler)
        s_previousHandler = XSetErrorHandler(onXError);
    s_errorDisplay = m_dpy;
    m_root = DefaultRootWindow(m_dpy);
    XDisplayKeycodes(m_dpy, &m_minKeycode, &m_maxKeycode);
    if (XQueryExtension(m_dpy, "XInputExtension", &m_xiOpcode, &event, &error)) {
        int xiMajor = 2, xiMinor = 2;
        // The server must hear this client's XInput2 version before its other XInput2 requests.
        m_hasXi = XIQueryVersion(m_dpy, &xiMajor, &xiMinor) == Success;
    }
    if (!m_hasXi)
        qWarning() << "X11: no XInput2, the keyboard and mouse hooks are off";
    m_selectionWindow = XCreateSimpleWindow(m_dpy, m_root, -10, -10, 1, 1, 0, 0, 0);
    m_utf8String = XInternAtom(m_dpy, "UTF8_STRING", False);
    m_incr = XInternAtom(m_dpy, "INCR", False);
    // Atoms belong to the server, not to a connection, so convertSelection can use these on the
    // converter's connection.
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

// A notifier must be made on the thread that serves it. A backend built on a worker therefore gets
// none from open, but from the first grabHotKey or selectRawEvents on the application's thread.
void X11Backend::ensureNotifier()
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
void X11Backend::scheduleDrain()
{
    // QueuedAlready looks at the local queue without touching the socket. The call is queued
    // because callers such as cursorPos still hold m_lock.
    if (m_dpy && m_notifier && XEventsQueued(m_dpy, QueuedAlready) > 0)
        QMetaObject::invokeMethod(this, &X11Backend::processEvents, Qt::QueuedConnection);
}

void X11Backend::processEvents()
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
        // Raw events carry no root position, so the pointer is asked for once and a motion and a
        // click of the same batch get the same point.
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
        // A delivered procedure may delete this object; the list is local, so the loop can still
        // stop cleanly.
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

void X11Backend::handle(XEvent& ev, QVector<Pending>& out, bool* needPointer)
{
    if (ev.type == kXKeyPress) {
        // Lock bits drop out here: Control with Caps Lock on, state 6, becomes MOD_CONTROL alone
        // and matches the grab.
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
        // Xlib caches the keymap, and updateModifierMasks looks up keysyms, so the refresh comes
        // first.
        XRefreshKeyboardMapping(&ev.xmapping);
        if (ev.xmapping.request == MappingModifier)
            updateModifierMasks();
        else if (ev.xmapping.request == MappingPointer)
            updateButtonMap();
        return;
    }
    if (m_hasFixes && ev.type == m_fixesEventBase + XFixesSelectionNotify) {
        // readNewSelection compares this count with m_selectionSeen. countSelectionChanges takes
        // the same events off the queue, so each is counted by whichever gets it first.
        ++m_selectionChanges;
        return;
    }
    // XGetEventData is tested last because its data must be freed: past this line the cases have
    // to break, not return.
    if (ev.type != GenericEvent || ev.xcookie.extension != m_xiOpcode || !XGetEventData(m_dpy, &ev.xcookie))
        return;
    const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
    switch (ev.xcookie.evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
        // Events selected earlier can still be queued after the hook was switched off.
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
            // Motions in a row merge into one entry with the first one's time, as all would get
            // the same point. Motion, motion, click, motion gives three entries.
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

Backend* createX11Backend()
{
    return new X11Backend;
}

} // namespace detail
} // namespace win32
