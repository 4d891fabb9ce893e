#pragma once
#include "platform/cef/qcefview.h"

#include <QPoint>
#include <QPointer>
#include <QRegion>

class QScreen;
class QWindow;

// A web view whose page decides where the window can be dragged (its CSS
// draggable regions), with rounded corners, and whose downloads go to the
// download manager.
class CefViewWidget : public QCefView
{
    Q_OBJECT
public:
    CefViewWidget(const QString& url, const QCefSetting* setting, QWidget* parent = nullptr);

    void applyRoundedMask();
    QRegion draggableRegion() const { return m_draggableRegion; }
    QRegion nonDraggableRegion() const { return m_nonDraggableRegion; }

protected slots:
    void onScreenChanged(QScreen* screen);
    void onNativeBrowserWindowCreated(QWindow* window);
    void onDraggableRegionChanged(const QRegion& draggableRegion, const QRegion& nonDraggableRegion);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item, const QString& suggestedName) override;
    void onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item) override;

private:
    QPointer<QWindow> m_browserWindow;
    QRegion m_draggableRegion;
    QRegion m_nonDraggableRegion;
    // Moving the window by hand, where the window manager offers no move.
    bool m_manualMove = false;
    QPoint m_moveOffset;
};
