// Selected text on the X11 desktop: XFixes tells when the PRIMARY selection
// changes owner, and a new selection is read by converting it to a property
// of a hidden window of our own.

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

void X11Backend::forgetSelection()
{
    QMutexLocker lock(&m_lock);
    if (!m_dpy)
        return;
    countSelectionChanges();
    m_selectionSeen = m_selectionChanges;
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

} // namespace detail
} // namespace win32
