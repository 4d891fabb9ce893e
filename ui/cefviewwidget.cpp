/*
 * Extends the web view with window dragging, rounded corners and download forwarding. The page
 * reports its draggable regions, which are stored and tested on each left press; a hit starts a
 * system move or, failing that, a manual one that eventFilter carries on until the button is up.
 * The corner mask depends on the widget's size, so it is rebuilt on resize and also when the
 * window changes screen.
 */
#include "ui/cefviewwidget.h"

#include "ui/downloadmanager.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

CefViewWidget::CefViewWidget(const QString& url, const QCefSetting* setting, QWidget* parent)
    : QCefView(url, setting, parent)
{
    connect(this, &QCefView::draggableRegionChanged, this, &CefViewWidget::onDraggableRegionChanged);
}

void CefViewWidget::onDraggableRegionChanged(const QRegion& draggableRegion, const QRegion& nonDraggableRegion)
{
    m_draggableRegion = draggableRegion;
    m_nonDraggableRegion = nonDraggableRegion;
}

void CefViewWidget::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so the page gets the press even when it also starts a drag.
    QCefView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_draggableRegion.contains(event->pos()))
        return;
    QWidget* top = window();
    // The window manager moves the window (_NET_WM_MOVERESIZE on X11);
    // without one that offers it, the window follows the pointer.
    QWindow* handle = top->windowHandle();
    // Once the system has taken over the move, no manual state may be set, or both would move the
    // window.
    if (handle && handle->startSystemMove())
        return;
    m_manualMove = true;
    // Keeps the grabbed point under the pointer. With the frame at (100, 50) and a press at (130,
    // 60) the offset is (30, 10); a pointer at (200, 90) then puts the frame at (170, 80).
    m_moveOffset = event->globalPos() - top->frameGeometry().topLeft();
}

bool CefViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_manualMove) {
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            // A move without the left button means its release was never seen here, so the drag
            // ends.
            if (move->buttons() & Qt::LeftButton)
                window()->move(move->globalPos() - m_moveOffset);
            else
                m_manualMove = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_manualMove = false;
        }
    }
    // Drag events are passed on, not swallowed.
    return QCefView::eventFilter(watched, event);
}

void CefViewWidget::applyRoundedMask()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10, Qt::AbsoluteSize);
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

void CefViewWidget::resizeEvent(QResizeEvent* event)
{
    applyRoundedMask();
    QCefView::resizeEvent(event);
}

void CefViewWidget::showEvent(QShowEvent* event)
{
    QCefView::showEvent(event);
    // The top-level window has a native handle by the time it is shown. The QPointer turns null if
    // that window is destroyed, so a later show binds to the new one.
    if (!m_browserWindow)
        onNativeBrowserWindowCreated(window()->windowHandle());
}

void CefViewWidget::onNativeBrowserWindowCreated(QWindow* window)
{
    m_browserWindow = window;
    if (!window)
        return;
    // UniqueConnection keeps a repeated call for the same window from connecting twice.
    connect(window, &QWindow::screenChanged, this, &CefViewWidget::onScreenChanged, Qt::UniqueConnection);
    applyRoundedMask();
}

void CefViewWidget::onScreenChanged(QScreen* screen)
{
    Q_UNUSED(screen)
    if (m_browserWindow)
        applyRoundedMask();
}

void CefViewWidget::onNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item, const QString& suggestedName)
{
    Q_UNUSED(suggestedName)
    DownloadManager::getInstance().AddNewDownloadItem(item);
}

void CefViewWidget::onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item)
{
    DownloadManager::getInstance().UpdateDownloadItem(item);
}
