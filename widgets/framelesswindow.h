/*
 * Gives a borderless window its own moving and resizing by filtering its events before the window
 * class sees them. While no button is held, mouse moves record the edge region under the cursor; a
 * left press then starts a resize if there is one, or a drag if a title-bar widget was hit. Moves
 * during the press change the geometry, and the release resets the state and reports the outcome
 * to the virtual hooks. Enter presses are filtered on the same path.
 */
#pragma once
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <vector>

// A window without the system's title bar and border. Title-bar widgets
// (setTitleBarWidgets) drag the window; when `resizable` is on, a band along
// the edges resizes it and double-clicking a title-bar widget maximises or
// restores it. Enter and Return key presses that reach the window are
// consumed, so a frameless dialog is never accepted by them.
template <typename T>
class FramelessWindow : public T
{
public:
    enum Region {
        RegionTop = 0,
        RegionBottom,
        RegionLeft,
        RegionRight,
        RegionTopLeft,
        RegionBottomLeft,
        RegionBottomRight,
        RegionTopRight,
        RegionNone,
    };

    FramelessWindow(bool translucentBackground, QWidget* parent, bool swallowEnter)
        : T(parent), m_swallowEnter(swallowEnter)
    {
        // Taken once from the pixel ratio at construction: 4 at ratio 1, 6 at 1.5.
        m_bandWidth = int(4 * this->devicePixelRatioF());
        // A filter on the object itself runs ahead of its own event handlers.
        this->installEventFilter(this);
        // Adds to the present flags, so a dialog stays a dialog. On Windows the translucent
        // background needs the frameless flag.
        this->setWindowFlags(this->windowFlags() | Qt::FramelessWindowHint);
        if (translucentBackground)
            this->setAttribute(Qt::WA_TranslucentBackground);
    }
    ~FramelessWindow() override { m_titleBarWidgets.clear(); }

    // Replaces the former list. The widgets are not owned; their pointers are just compared with
    // the widget under the cursor.
    void setTitleBarWidgets(const std::vector<QWidget*>& widgets) { m_titleBarWidgets = widgets; }

    // For windows that float over others (pickers, small dialogs): a
    // frameless tool window that stays on top. Unlike a tool-tip window it
    // takes keyboard focus on X11; the window follows the cursor itself
    // because window managers ignore move requests for such windows.
    void makeFloatingToolWindow()
    {
        // This replaces all earlier flags instead of adding to them. setWindowFlags() hides a
        // visible window, so call this before showing it.
        this->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                             | Qt::NoDropShadowWindowHint);
        m_useSystemMove = false;
    }

    // Also consume Enter and Return pressed in this child (a focused
    // default button would otherwise click itself).
    void swallowEnterIn(QWidget* child)
    {
        // A null child is ignored. The filter has no effect on keys if the window was built with
        // swallowEnter off.
        if (child)
            child->installEventFilter(this);
    }

    // The region and cursor for a global position; public for tests.
    int regionAt(const QPoint& p) const
    {
        // Resizing is off by default; a subclass turns it on through m_resizable.
        if (!m_resizable)
            return RegionNone;
        // Content margins, such as room for a shadow, lie outside the band; m_resizeMargins moves
        // it further inwards.
        QRect r = this->contentsRect();
        r.setLeft(r.left() + m_resizeMargins[0]);
        r.setTop(r.top() + m_resizeMargins[1]);
        r.setRight(r.right() - m_resizeMargins[2]);
        r.setBottom(r.bottom() - m_resizeMargins[3]);
        const QPoint tl = this->mapToGlobal(r.topLeft());
        const QPoint br = this->mapToGlobal(r.bottomRight());
        // Both ends of a band count. With edges at x = 100 and x = 499 and a width of 4, left
        // covers 100 to 104 and right 495 to 499.
        const int L = tl.x(), T0 = tl.y(), R = br.x(), B = br.y(), w = m_bandWidth;
        const bool left = L <= p.x() && p.x() <= L + w;
        const bool right = R - w <= p.x() && p.x() <= R;
        const bool top = T0 <= p.y() && p.y() <= T0 + w;
        const bool bottom = B - w <= p.y() && p.y() <= B;
        // Corners are tested before edges, since a corner point also lies in two edge bands and
        // would otherwise resize one side.
        if (left && top)
            return RegionTopLeft;
        if (right && bottom)
            return RegionBottomRight;
        if (left && bottom)
            return RegionBottomLeft;
        if (right && top)
            return RegionTopRight;
        if (left)
            return RegionLeft;
        if (right)
            return RegionRight;
        if (top)
            return RegionTop;
        if (bottom)
            return RegionBottom;
        return RegionNone;
    }

    static Qt::CursorShape cursorForRegion(int region)
    {
        switch (region) {
        case RegionTopLeft:
        case RegionBottomRight:
            return Qt::SizeFDiagCursor;
        case RegionBottomLeft:
        case RegionTopRight:
            return Qt::SizeBDiagCursor;
        case RegionLeft:
        case RegionRight:
            return Qt::SizeHorCursor;
        case RegionTop:
        case RegionBottom:
            return Qt::SizeVerCursor;
        default:
            return Qt::ArrowCursor;
        }
    }

protected:
    // The hooks get different coordinates: onResizing() the requested geometry, onResized() the
    // local rect starting at (0, 0), onMoving() and onMoved() the window's top left. onMoved() is
    // called after any change of geometry, so also after a resize that left the top left in place.
    virtual void onResizing(const QRect&) {}
    virtual void onResized(const QRect&) {}
    virtual void onMoving(const QPoint&) {}
    virtual void onMoved(const QPoint&) {}

    // Returning true consumes the event. A subclass that overrides this must call it, or dragging,
    // resizing and the Enter handling stop.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != this) {
            // Children only come here through swallowEnterIn.
            if (event->type() == QEvent::KeyPress && isEnterKey(event))
                return true;
            return T::eventFilter(watched, event);
        }
        switch (event->type()) {
        case QEvent::Paint:
            // Without tracking, moves arrive just while a button is held and the cursor could not
            // change on hover. The first paint is late enough to catch the children made in
            // constructors.
            if (!m_trackingOn) {
                m_trackingOn = true;
                enableMouseTracking(this);
            }
            break;
        case QEvent::ChildPolished:
            // Children added after the first paint need tracking too, or
            // hover over them never reaches the frame.
            if (m_trackingOn) {
                auto* ce = static_cast<QChildEvent*>(event);
                if (ce->child() && ce->child()->isWidgetType())
                    enableMouseTracking(static_cast<QWidget*>(ce->child()));
            }
            break;
        case QEvent::KeyPress:
            if (isEnterKey(event))
                return true;
            break;
        case QEvent::MouseButtonPress:
            handlePress(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            handleRelease();
            break;
        case QEvent::MouseButtonDblClick:
            if (m_resizable && isTitleBarWidgetAt(QCursor::pos())) {
                if (this->isMaximized())
                    this->showNormal();
                else
                    this->showMaximized();
            }
            break;
        case QEvent::MouseMove:
            handleMove(static_cast<QMouseEvent*>(event));
            break;
        // Reached for moves by the window manager as well as by move(), and also when a resize
        // from the left or top shifts the window.
        case QEvent::Move:
            if (m_pressed)
                onMoving(this->pos());
            break;
        default:
            break;
        }
        return T::eventFilter(watched, event);
    }

    bool m_swallowEnter;
    bool m_pressed = false;
    bool m_resizable = false;
    bool m_useSystemMove = true;
    bool m_systemMoveActive = false;
    // Set by the last hover move and left alone during a press, so a resize keeps its edge
    // wherever the cursor goes.
    int m_region = RegionNone;
    int m_bandWidth = 4;
    // Distance from the window's top left to the cursor at the press.
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    QRect m_geometryAtPress;
    // In the order left, top, right, bottom.
    int m_resizeMargins[4] = {0, 0, 0, 0};
    std::vector<QWidget*> m_titleBarWidgets;
    // Per window: each window switches tracking on for itself and its
    // children at its first paint.
    bool m_trackingOn = false;

private:
    // Casts without a check, so call it for key events only. Key_Enter is the keypad's key,
    // Key_Return the main one.
    bool isEnterKey(QEvent* event) const
    {
        if (!m_swallowEnter)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Enter || key == Qt::Key_Return;
    }

    static void enableMouseTracking(QWidget* w)
    {
        w->setAttribute(Qt::WA_MouseTracking);
        // The search is recursive, so nested children are included.
        const auto children = w->findChildren<QWidget*>();
        for (QWidget* c : children)
            c->setAttribute(Qt::WA_MouseTracking);
    }

    bool isTitleBarWidgetAt(const QPoint& globalPos) const
    {
        // This finds the innermost widget, so a label lying on a title-bar widget has to be listed
        // itself to drag the window.
        QWidget* under = QApplication::widgetAt(globalPos);
        if (!under)
            return false;
        for (QWidget* w : m_titleBarWidgets)
            if (w == under)
                return true;
        return false;
    }

    void handlePress(QMouseEvent* e)
    {
        // Recorded for every button, because the release of any button compares against it.
        m_geometryAtPress = this->geometry();
        if (e->button() != Qt::LeftButton)
            return;
        if (m_region != RegionNone) {
            m_pressed = true;
            // The grab keeps the moves coming here once the cursor leaves the narrow band.
            this->grabMouse();
        } else if (isTitleBarWidgetAt(e->globalPos())) {
            m_pressed = true;
            // A press at (130, 115) on a window at (100, 100) stores (30, 15); moving the cursor
            // to (150, 140) then puts the window at (120, 125).
            const QPoint off = e->globalPos() - this->frameGeometry().topLeft();
            m_dragOffsetX = off.x();
            m_dragOffsetY = off.y();
            m_systemMoveActive = false;
            if (m_useSystemMove) {
                // There is no handle before the native window exists, and the platform may
                // decline; in both cases handleMove() moves the window itself.
                if (QWindow* handle = this->windowHandle())
                    m_systemMoveActive = handle->startSystemMove();
            }
        }
    }

    void handleRelease()
    {
        m_pressed = false;
        m_systemMoveActive = false;
        if (m_region != RegionNone) {
            m_region = RegionNone;
            this->releaseMouse();
            this->setCursor(Qt::ArrowCursor);
        }
        const QRect now = this->geometry();
        if (now != m_geometryAtPress)
            onMoved(now.topLeft());
        if (now.size() != m_geometryAtPress.size())
            onResized(this->rect());
    }

    void handleMove(QMouseEvent* e)
    {
        const QPoint p = e->globalPos();
        // After a move by the window manager the release may never reach
        // the window; a move without the button ends the press.
        if (m_pressed && !(e->buttons() & Qt::LeftButton))
            handleRelease();
        if (!m_pressed) {
            if (m_resizable) {
                m_region = regionAt(p);
                this->setCursor(cursorForRegion(m_region));
            }
            return;
        }
        // The drag pauses while the cursor is outside every screen's available area, for instance
        // over a taskbar, but the press goes on.
        bool onScreen = false;
        for (QScreen* s : QGuiApplication::screens())
            if (s->availableGeometry().contains(p))
                onScreen = true;
        if (!onScreen) {
            e->ignore();
            return;
        }
        if (m_region == RegionNone) {
            // While the window manager moves the window, a second move from here would compete
            // with it.
            if (!m_systemMoveActive)
                this->move(p.x() - m_dragOffsetX, p.y() - m_dragOffsetY);
            e->accept();
            return;
        }
        // The present rectangle in global coordinates, like the cursor position.
        QRect r(this->mapToGlobal(this->rect().topLeft()), this->mapToGlobal(this->rect().bottomRight()));
        // The bottom edge stays put. With the bottom at 599 and a minimum height of 200, y = 398
        // is accepted and y = 399 is not. Past that point setGeometry() would hold the minimum
        // size from the new top and push the window downwards.
        const auto followTop = [&] {
            if (r.bottom() - p.y() > this->minimumHeight())
                r.setTop(p.y());
        };
        const auto followLeft = [&] {
            if (r.right() - p.x() > this->minimumWidth())
                r.setLeft(p.x());
        };
        switch (m_region) {
        case RegionTop:
            followTop();
            break;
        case RegionBottom:
            // Needs no such guard: the top is fixed, and setGeometry() enforces the minimum size.
            r.setHeight(p.y() - r.top());
            break;
        case RegionLeft:
            followLeft();
            break;
        case RegionRight:
            r.setWidth(p.x() - r.left());
            break;
        case RegionTopLeft:
            followLeft();
            followTop();
            break;
        case RegionBottomLeft:
            followLeft();
            r.setHeight(p.y() - r.top());
            break;
        case RegionBottomRight:
            r.setWidth(p.x() - r.left());
            r.setHeight(p.y() - r.top());
            break;
        case RegionTopRight:
            r.setWidth(p.x() - r.left());
            followTop();
            break;
        default:
            break;
        }
        this->setGeometry(r);
        // The hook gets the requested rectangle, which can be smaller than the window when the
        // minimum size took effect.
        onResizing(r);
    }
};
