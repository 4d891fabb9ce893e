/*
 * Drives an X server for tests through Xlib: fake input, key grabs, window lookup and an owner of
 * the primary selection. X11Client works on the caller's thread, and its calls that change server
 * state end in XSync, so the server has processed them on return. PrimaryOwner has its own
 * connection, served by a thread in run(). own() leaves a text and a request under the mutex, and
 * the loop claims the selection, signals the result and answers other clients' requests.
 */
#include "tests/support/x11client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <QVector>

namespace {
Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}
} // namespace

// Connects to the display named by DISPLAY; the handle is null on failure, so check isOpen()
// before calling the other methods.
X11Client::X11Client()
    : m_display(XOpenDisplay(nullptr))
{
}

X11Client::~X11Client()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

// Takes a keysym name such as "Control_L". The result depends on the server's current keyboard
// mapping and is 0 when no key gives that symbol.
unsigned X11Client::keycodeOf(const char* keysymName) const
{
    return XKeysymToKeycode(dpy(m_display), XStringToKeysym(keysymName));
}

void X11Client::key(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(dpy(m_display), keycode, down ? True : False, CurrentTime);
    XSync(dpy(m_display), False);
}

void X11Client::tap(unsigned keycode)
{
    key(keycode, true);
    key(keycode, false);
}

void X11Client::button(int button, bool down)
{
    XTestFakeButtonEvent(dpy(m_display), unsigned(button), down ? True : False, CurrentTime);
    XSync(dpy(m_display), False);
}

void X11Client::moveTo(int x, int y)
{
    // Screen -1 means the one the pointer is on; x and y are absolute positions there.
    XTestFakeMotionEvent(dpy(m_display), -1, x, y, CurrentTime);
    XSync(dpy(m_display), False);
}

bool X11Client::grabKey(unsigned keycode)
{
    Display* d = dpy(m_display);
    // AnyModifier makes the grab work whatever modifiers are down, Num Lock included. ungrabKey()
    // must name the same combination to release it.
    XGrabKey(d, int(keycode), AnyModifier, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
    return true;
}

void X11Client::ungrabKey(unsigned keycode)
{
    Display* d = dpy(m_display);
    XUngrabKey(d, int(keycode), AnyModifier, DefaultRootWindow(d));
    XSync(d, False);
}

// Searches the root's direct children, bottom of the stack first, and returns the first match or
// 0. A window that a manager has put inside a frame is not a direct child, so it is not found.
unsigned long X11Client::viewableWindowOfClass(const QString& instance) const
{
    Display* d = dpy(m_display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        XClassHint hint{};
        if (!XGetClassHint(d, children[i], &hint))
            continue;
        if (hint.res_name && instance == QString::fromLatin1(hint.res_name))
            found = children[i];
        // Xlib allocates both strings for each window, so they are freed on every round, match or
        // not.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (children)
        XFree(children);
    return found;
}

QString X11Client::windowName(unsigned long window) const
{
    Display* d = dpy(m_display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString name;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes. When this gives no name, the
    // older WM_NAME is tried below.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data)
            == Success
        && data && format == 8)
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    char* wmName = nullptr;
    if (name.isEmpty() && XFetchName(d, window, &wmName) && wmName)
        name = QString::fromLocal8Bit(wmName);
    if (wmName)
        XFree(wmName);
    return name;
}

void X11Client::focus(unsigned long window)
{
    // The window must be viewable, or the server answers with an error.
    XSetInputFocus(dpy(m_display), window, RevertToParent, CurrentTime);
    XSync(dpy(m_display), False);
}

unsigned long X11Client::inputFocus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy(m_display), &focus, &revert);
    return focus;
}

unsigned long X11Client::createWindow(unsigned long parent, const char* instance, const char* className)
{
    Display* d = dpy(m_display);
    const Window w = XCreateSimpleWindow(d, parent ? parent : DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    if (instance) {
        // Set before mapping, so that a client told of the new window can already read its class.
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(d, w, &hint);
    }
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

void X11Client::destroyWindow(unsigned long window)
{
    XDestroyWindow(dpy(m_display), window);
    XSync(dpy(m_display), False);
}

PrimaryOwner::PrimaryOwner()
    : m_display(XOpenDisplay(nullptr))
{
    if (m_display) {
        Display* d = dpy(m_display);
        // Never mapped; it serves as the identity that owns the selection.
        m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSync(d, False);
    }
}

PrimaryOwner::~PrimaryOwner()
{
    // The loop must see the flag and end before the connection it uses is closed.
    m_stop.storeRelease(1);
    wait();
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

bool PrimaryOwner::own(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_text = text;
        m_ownRequested = true;
    }
    // The mutex is free during this wait because run() needs it to take the request. Without a
    // running thread, the call gives up after 5 seconds and returns false.
    if (!m_ownDone.tryAcquire(1, 5000))
        return false;
    QMutexLocker lock(&m_mutex);
    return m_owned;
}

void PrimaryOwner::run()
{
    Display* d = dpy(m_display);
    if (!d)
        return;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    QVector<XSelectionRequestEvent> held;
    while (!m_stop.loadAcquire()) {
        bool ownNow = false;
        QByteArray utf8Text;
        {
            QMutexLocker lock(&m_mutex);
            ownNow = m_ownRequested;
            m_ownRequested = false;
            utf8Text = m_text.toUtf8();
        }
        if (ownNow) {
            XSetSelectionOwner(d, XA_PRIMARY, m_window, CurrentTime);
            XSync(d, False);
            QMutexLocker lock(&m_mutex);
            // Asking the server for the owner shows whether the claim took effect. The result is
            // stored before the release that wakes own().
            m_owned = XGetSelectionOwner(d, XA_PRIMARY) == m_window;
            m_ownDone.release();
        }
        while (XPending(d) > 0) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != SelectionRequest)
                continue;
            // A request that arrives now is dropped for good: its sender gets no reply, even if
            // answering is turned on later.
            if (!m_answering.loadAcquire()) {
                m_ignored.fetchAndAddRelease(1);
                continue;
            }
            held.append(ev.xselectionrequest);
            if (m_holding.loadAcquire())
                m_held.fetchAndAddRelease(1);
        }
        // Held requests wait here across rounds and are answered oldest first once holding ends.
        // The text is read at that moment, so a request held while own() changes "a" to "b"
        // receives "b".
        while (!m_holding.loadAcquire() && !held.isEmpty()) {
            const XSelectionRequestEvent req = held.takeFirst();
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = d;
            reply.xselection.requestor = req.requestor;
            reply.xselection.selection = req.selection;
            reply.xselection.target = req.target;
            reply.xselection.time = req.time;
            reply.xselection.property = req.property;
            QByteArray text;
            {
                QMutexLocker lock(&m_mutex);
                text = req.target == XA_STRING ? m_text.toLatin1() : m_text.toUtf8();
            }
            if (req.target == utf8 || req.target == XA_STRING) {
                XChangeProperty(d, req.requestor, req.property, req.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.constData()), text.size());
            } else if (req.target == targets) {
                // Format 32 data is passed to Xlib as an array of longs, which Atom matches even
                // where a long has 64 bits.
                const Atom list[] = {targets, utf8, XA_STRING};
                XChangeProperty(d, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list), 3);
            } else {
                // A zero property tells the requestor that this target is refused.
                reply.xselection.property = 0;
            }
            // Sent after the property is written, because the requestor reads it on this notice.
            XSendEvent(d, req.requestor, False, 0, &reply);
            XFlush(d);
            m_answered.fetchAndAddRelease(1);
        }
        // Flags and own() do not write to this socket, so the 10 ms limit is what lets the loop
        // notice them when no X event comes.
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        ::poll(&fd, 1, 10);
    }
}
