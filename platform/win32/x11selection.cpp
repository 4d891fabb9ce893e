// Selected text on the X11 desktop: XFixes tells when the PRIMARY selection
// changes owner, and a new selection is read by converting it to a property
// of a hidden window of our own, on a connection kept for that.

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QThread>

#include <poll.h>

// Last: it brings in Xlib and its macros.
#include "platform/win32/x11backend.h"

namespace win32 {
namespace detail {

SelectionRead X11Backend::readNewSelection(QString* text, int timeoutMs, int maxChars)
{
    quint64 changes = 0;
    quint64 forgets = 0;
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy || !m_hasFixes)
            return SelectionRead::Failed;
        countSelectionChanges();
        if (m_selectionChanges == m_selectionSeen)
            return SelectionRead::NoNewSelection;
        const Window owner = XGetSelectionOwner(m_dpy, XA_PRIMARY);
        scheduleDrain();
        if (owner == kXNone) {
            m_selectionSeen = m_selectionChanges;
            return SelectionRead::NoNewSelection;
        }
        changes = m_selectionChanges;
        forgets = m_selectionForgets;
    }
    // Our own application answers from its own connection on this
    // thread; ask Qt instead of waiting for ourselves.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && QThread::currentThread() == gui->thread() && QGuiApplication::clipboard()->ownsSelection()) {
        *text = QGuiApplication::clipboard()->text(QClipboard::Selection).left(maxChars);
        markSelectionSeen(changes, forgets);
        return SelectionRead::NewText;
    }
    // The owner's answer is awaited on a connection of its own: the
    // desktop's connection stays free for the hotkeys and hooks, which the
    // GUI thread goes on reading while a read waits on another thread.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray bytes;
    Atom target = m_utf8String;
    bool done = false;
    {
        QMutexLocker lock(&m_converterLock);
        if (!openConverter())
            return SelectionRead::Failed;
        for (int attempt = 0; attempt < 2 && !done; ++attempt) {
            const ConvertResult r = convertSelection(target, deadline, maxChars, &bytes);
            if (r == ConvertResult::Timeout)
                return SelectionRead::Failed;
            if (r == ConvertResult::Refused) {
                target = XA_STRING;   // an owner without UTF-8: Latin-1 text
                continue;
            }
            done = true;
            if (r == ConvertResult::TooLarge)
                qDebug() << "selection too large to read";
        }
    }
    // A selection made while this one was read stays new; one forgotten
    // meanwhile (the program put its own text there) is not offered.
    if (!markSelectionSeen(changes, forgets) || !done)
        return SelectionRead::NoNewSelection;
    *text = (target == XA_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes)).left(maxChars);
    return SelectionRead::NewText;
}

bool X11Backend::markSelectionSeen(quint64 changes, quint64 forgets)
{
    QMutexLocker lock(&m_lock);
    m_selectionSeen = qMax(m_selectionSeen, changes);
    return m_selectionForgets == forgets;
}

bool X11Backend::openConverter()
{
    if (m_converter)
        return true;
    QByteArray name;
    {
        QMutexLocker lock(&m_lock);
        if (!m_dpy)
            return false;
        name = DisplayString(m_dpy);
    }
    m_converter = XOpenDisplay(name.constData());
    if (!m_converter) {
        qWarning() << "X11: no connection for reading the selection";
        return false;
    }
    s_converterDisplay = m_converter;
    m_converterWindow = XCreateSimpleWindow(m_converter, DefaultRootWindow(m_converter), -10, -10, 1, 1, 0, 0, 0);
    XSync(m_converter, False);
    return true;
}

void X11Backend::closeConverter()
{
    QMutexLocker lock(&m_converterLock);
    if (!m_converter)
        return;
    XDestroyWindow(m_converter, m_converterWindow);
    XSync(m_converter, False);
    if (s_converterDisplay == m_converter)
        s_converterDisplay = nullptr;
    XCloseDisplay(m_converter);
    m_converter = nullptr;
    m_converterWindow = 0;
}

void X11Backend::forgetSelection()
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy)
        return;
    countSelectionChanges();
    m_selectionSeen = m_selectionChanges;
    ++m_selectionForgets;
    scheduleDrain();
}

void X11Backend::countSelectionChanges()
{
    XSync(m_dpy, False);
    XEvent ev;
    while (XCheckTypedEvent(m_dpy, m_fixesEventBase + XFixesSelectionNotify, &ev))
        ++m_selectionChanges;
}

X11Backend::ConvertResult X11Backend::convertSelection(Atom target, const QDeadlineTimer& deadline, int maxChars,
                                                        QByteArray* out)
{
    Display* dpy = m_converter;
    const Window window = m_converterWindow;
    XDeleteProperty(dpy, window, m_property);
    XConvertSelection(dpy, XA_PRIMARY, target, m_property, window, CurrentTime);
    XFlush(dpy);
    XEvent ev;
    for (;;) {
        // Nothing but the owner's answer is asked for on this connection.
        bool answered = false;
        while (!answered && XPending(dpy) > 0) {
            XNextEvent(dpy, &ev);
            answered = ev.type == SelectionNotify && ev.xselection.requestor == window
                && ev.xselection.selection == XA_PRIMARY;
        }
        if (answered)
            break;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return ConvertResult::Timeout;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
    if (ev.xselection.property == kXNone)
        return ConvertResult::Refused;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const long length = long(maxChars) + 1;   // 32-bit units: up to 4 bytes a character
    if (XGetWindowProperty(dpy, window, m_property, 0, length, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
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

} // namespace detail
} // namespace win32
