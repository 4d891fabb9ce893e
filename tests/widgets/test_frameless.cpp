/*
 * Drives a frameless window with hand-made mouse and key events and checks how its frame
 * hit-tests, moves, resizes and clamps. init() gives each test a new window at a known place and
 * waits until it is exposed before reading its corners; cleanup() destroys it, so flags set by one
 * test can't reach the next. The Window subclass opens up frame state and records the move and
 * resize callbacks, while small helpers send events at global points. Regions are plain numbers: 0
 * top, 1 bottom, 2 left, 3 right, 4 top-left, 5 bottom-left, 6 bottom-right, 7 top-right, 8 none
 * of these.
 */
#include "widgets/framelesswindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

namespace {

// A window that records the frame's notifications.
class Window : public FramelessWindow<QWidget>
{
public:
    explicit Window(QWidget* parent = nullptr) : FramelessWindow<QWidget>(true, parent, true)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        // Created without a parent: adding it to the window's layout below makes the window its
        // owner. The label passes to the title bar in the same way.
        titleBar = new QWidget;
        titleBar->setMinimumHeight(40);
        auto* barLayout = new QHBoxLayout(titleBar);
        title = new QLabel(QStringLiteral("title"));
        barLayout->addWidget(title);
        // The stretch keeps the label at the left and leaves the right part of the bar bare. Tests
        // that press at width() - 20 need that spot to belong to the bar itself.
        barLayout->addStretch();
        layout->addWidget(titleBar);
        // Only the bar is registered, not the label inside it; pressOnUnlistedLabelDoesNotDrag
        // depends on that difference.
        setTitleBarWidgets({titleBar});
    }
    using FramelessWindow<QWidget>::m_resizable;
    using FramelessWindow<QWidget>::m_resizeMargins;
    using FramelessWindow<QWidget>::m_bandWidth;
    using FramelessWindow<QWidget>::m_region;
    using FramelessWindow<QWidget>::m_pressed;
    using FramelessWindow<QWidget>::m_useSystemMove;
    using FramelessWindow<QWidget>::m_trackingOn;

    QWidget* titleBar;
    QLabel* title;
    // Arguments of the onResized() and onMoved() calls in order of arrival, so a test can check
    // both how often a notification came and what it carried.
    QList<QRect> resized;
    QList<QPoint> moved;
    int resizingCalls = 0;

protected:
    void onResizing(const QRect&) override { ++resizingCalls; }
    void onResized(const QRect& r) override { resized << r; }
    void onMoved(const QPoint& p) override { moved << p; }
};

// Sends the event straight to w, without the hit test a real click goes through, so the window
// gets it even where a child covers the point. The local position is derived from the global one,
// which keeps the two consistent.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void hover(QWidget* w, const QPoint& global) { sendMouse(w, QEvent::MouseMove, global, Qt::NoButton); }
void press(QWidget* w, const QPoint& global)
{
    // A synthetic event doesn't move the pointer. Placing it first makes code that asks
    // QCursor::pos(), or looks up the widget under it, see the same point as the event.
    QCursor::setPos(global);
    sendMouse(w, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
}
// A move names no changed button; the held left button appears only in the buttons state. That
// state is all that separates a drag from hover().
void dragTo(QWidget* w, const QPoint& global) { sendMouse(w, QEvent::MouseMove, global, Qt::LeftButton); }
void release(QWidget* w, const QPoint& global)
{
    // On release, buttons holds what is still down afterwards, hence none, while button names the
    // one let go.
    sendMouse(w, QEvent::MouseButtonRelease, global, Qt::NoButton, Qt::LeftButton);
}

} // namespace

class TestFrameless : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Window> m_win;
    QPoint L_T, R_B; // the contents' global corners

    // QRect::bottomRight() is the last pixel inside, left + width - 1, so R_B still belongs to the
    // contents. The corners are a snapshot: after a move or resize they are stale until this is
    // called again.
    void refreshCorners()
    {
        L_T = m_win->mapToGlobal(m_win->contentsRect().topLeft());
        R_B = m_win->mapToGlobal(m_win->contentsRect().bottomRight());
    }

private slots:
    void init()
    {
        m_win = std::make_unique<Window>();
        // Fits the offscreen screen also at scale 1.5 (533 × 400).
        m_win->setMinimumSize(150, 100);
        m_win->setGeometry(60, 60, 300, 220);
        m_win->show();
        // Global positions are dependable only once the window is on screen, so the corners are
        // read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        refreshCorners();
    }
    void cleanup() { m_win.reset(); }

    void constructionRemovesTheFrame()
    {
        QVERIFY(m_win->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(m_win->testAttribute(Qt::WA_TranslucentBackground));
        // The band is 4 pixels times the scale, cut to a whole number: 4 at scale 1, 6 at 1.5, and
        // 5 at 1.3 (5.2 truncated).
        QCOMPARE(m_win->m_bandWidth, int(4 * m_win->devicePixelRatioF()));
        if (qFuzzyCompare(m_win->devicePixelRatioF(), 1.5))
            QCOMPARE(m_win->m_bandWidth, 6);
    }

    // Band bounds are inclusive: L..L+w is the band, L+w+1 is inside.
    void regionTable_data()
    {
        // Coordinates are given as symbolic texts because Qt Test runs the _data function before
        // init(), when there is no window to take numbers from. regionTable() resolves them for
        // each row.
        QTest::addColumn<QString>("xs"); // L, L+w, L+w+1, M, R-w-1, R-w, R
        QTest::addColumn<QString>("ys");
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("cursor");
        const int F = Qt::SizeFDiagCursor, B = Qt::SizeBDiagCursor, H = Qt::SizeHorCursor,
                  V = Qt::SizeVerCursor, A = Qt::ArrowCursor;
        // Where two bands overlap the corner wins over either edge. Both ends of the corner square
        // are tested, L and L+w, since an off-by-one shows only there.
        QTest::newRow("top-left corner") << "L" << "T" << 4 << F;
        QTest::newRow("top-left band end") << "L+w" << "T+w" << 4 << F;
        QTest::newRow("bottom-right") << "R" << "B" << 6 << F;
        QTest::newRow("bottom-right band end") << "R-w" << "B-w" << 6 << F;
        QTest::newRow("bottom-left") << "L" << "B" << 5 << B;
        QTest::newRow("top-right") << "R-w" << "T+w" << 7 << B;
        QTest::newRow("left") << "L" << "M" << 2 << H;
        QTest::newRow("left band end") << "L+w" << "M" << 2 << H;
        QTest::newRow("just inside left") << "L+w+1" << "M" << 8 << A;
        QTest::newRow("right") << "R" << "M" << 3 << H;
        QTest::newRow("right band start") << "R-w" << "M" << 3 << H;
        QTest::newRow("just inside right") << "R-w-1" << "M" << 8 << A;
        QTest::newRow("top") << "M" << "T" << 0 << V;
        QTest::newRow("top band end") << "M" << "T+w" << 0 << V;
        QTest::newRow("just below top") << "M" << "T+w+1" << 8 << A;
        QTest::newRow("bottom") << "M" << "B" << 1 << V;
        QTest::newRow("just above bottom") << "M" << "B-w-1" << 8 << A;
        QTest::newRow("middle") << "M" << "M" << 8 << A;
    }
    void regionTable()
    {
        QFETCH(QString, xs);
        QFETCH(QString, ys);
        QFETCH(int, region);
        QFETCH(int, cursor);
        // A new window reports region 8 everywhere until this is set, so tests of the edges switch
        // it on first.
        m_win->m_resizable = true;
        const int w = m_win->m_bandWidth;
        // Turns a symbolic text into a pixel between lo and hi; one table serves both axes. With
        // lo 60, hi 359 and w 4, "L+w+1" is 65, "R-w" is 355 and "M" is 209. A text missing from
        // the table gives 0, so a new spelling in the rows needs an entry here.
        const auto coord = [&](const QString& s, int lo, int hi) {
            QHash<QString, int> v{{"L", lo}, {"T", lo}, {"L+w", lo + w}, {"T+w", lo + w},
                                  {"L+w+1", lo + w + 1}, {"T+w+1", lo + w + 1}, {"R", hi}, {"B", hi},
                                  {"R-w", hi - w}, {"B-w", hi - w}, {"R-w-1", hi - w - 1},
                                  {"B-w-1", hi - w - 1}, {"M", (lo + hi) / 2}};
            return v.value(s);
        };
        const QPoint p(coord(xs, L_T.x(), R_B.x()), coord(ys, L_T.y(), R_B.y()));
        hover(m_win.get(), p);
        QCOMPARE(m_win->m_region, region);
        QCOMPARE(int(m_win->cursor().shape()), cursor);
    }

    void resizeMarginsShrinkTheArea()
    {
        m_win->m_resizable = true;
        // Entry 0 belongs to the left side. A margin of 2 moves the whole band inwards instead of
        // narrowing it: with a width of 4 it covers L+2 to L+6, and L+1 falls outside.
        m_win->m_resizeMargins[0] = 2;
        const int y = (L_T.y() + R_B.y()) / 2;
        QCOMPARE(m_win->regionAt(QPoint(L_T.x() + 1, y)), 8);
        QCOMPARE(m_win->regionAt(QPoint(L_T.x() + 2, y)), 2);
        QCOMPARE(m_win->regionAt(QPoint(L_T.x() + 2 + m_win->m_bandWidth, y)), 2);
    }

    void notResizableShowsNoCursorAndIgnoresDoubleClick()
    {
        // A cursor the frame would not choose itself, so the check after hovering over the corner
        // proves that a window that can't be resized leaves the cursor alone.
        m_win->setCursor(Qt::IBeamCursor);
        hover(m_win.get(), L_T);
        QCOMPARE(m_win->m_region, 8);
        QCOMPARE(m_win->cursor().shape(), Qt::IBeamCursor);
        const QPoint onBar = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        QCursor::setPos(onBar);
        sendMouse(m_win.get(), QEvent::MouseButtonDblClick, onBar, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!m_win->isMaximized());
    }

    void doubleClickMaximisesWhenResizable()
    {
        m_win->m_resizable = true;
        const QPoint onBar = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        QCursor::setPos(onBar);
        sendMouse(m_win.get(), QEvent::MouseButtonDblClick, onBar, Qt::LeftButton, Qt::LeftButton);
        QTRY_VERIFY(m_win->isMaximized());
        // The bar is 260 wide in the normal window (300 less two margins of 20). Waiting for more
        // than that ensures the layout has followed the maximised size before the next click
        // position is computed from it.
        QTRY_VERIFY(m_win->titleBar->width() > 260);
        const QPoint again = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        QCursor::setPos(again);
        sendMouse(m_win.get(), QEvent::MouseButtonDblClick, again, Qt::LeftButton, Qt::LeftButton);
        QTRY_VERIFY(!m_win->isMaximized());
    }

    void dragByTitleBar()
    {
        const QPoint start = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        // Checks the precondition: if the label or another widget lay here, the press would not
        // count as one on the title bar.
        QCOMPARE(QApplication::widgetAt(start), m_win->titleBar);
        // The grip point relative to the window's corner must stay constant during a drag. A move
        // by (50, 30) therefore takes a window from (60, 60) to (110, 90).
        const QPoint offset = start - m_win->frameGeometry().topLeft();
        press(m_win.get(), start);
        QVERIFY(m_win->m_pressed);
        dragTo(m_win.get(), start + QPoint(50, 30));
        QCOMPARE(m_win->pos(), start + QPoint(50, 30) - offset);
        release(m_win.get(), start + QPoint(50, 30));
        QVERIFY(!m_win->m_pressed);
        // A pure move reports once through onMoved() and not at all through onResized(); compare
        // resizeFromRightEdge, where both fire.
        QCOMPARE(m_win->moved.size(), 1);
        QVERIFY(m_win->resized.isEmpty());
    }

    // The label lies inside the title bar but is not listed itself.
    void pressOnUnlistedLabelDoesNotDrag()
    {
        const QPoint onLabel = m_win->title->mapToGlobal(m_win->title->rect().center());
        QCOMPARE(QApplication::widgetAt(onLabel), m_win->title);
        const QPoint before = m_win->pos();
        press(m_win.get(), onLabel);
        QVERIFY(!m_win->m_pressed);
        dragTo(m_win.get(), onLabel + QPoint(40, 40));
        QCOMPARE(m_win->pos(), before);
    }

    void dragOffScreenFreezes()
    {
        const QPoint start = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        press(m_win.get(), start);
        const QPoint before = m_win->pos();
        // This point lies on no screen. The window must keep its place instead of following the
        // pointer out of reach.
        dragTo(m_win.get(), QPoint(-5000, -5000));
        QCOMPARE(m_win->pos(), before);
    }

    void moveWithoutButtonEndsPress()
    {
        const QPoint start = m_win->titleBar->mapToGlobal(QPoint(m_win->titleBar->width() - 20, 5));
        press(m_win.get(), start);
        QVERIFY(m_win->m_pressed);
        // A move with no button held means the release went elsewhere, for instance to another
        // window. The press must end here, or the window would stick to the pointer.
        hover(m_win.get(), start + QPoint(5, 5));
        QVERIFY(!m_win->m_pressed);
    }

    void resizeFromRightEdge()
    {
        m_win->m_resizable = true;
        const QPoint p(R_B.x(), (L_T.y() + R_B.y()) / 2);
        // The hover comes before the press because it sets the region that the press then starts
        // to resize.
        hover(m_win.get(), p);
        QCOMPARE(m_win->m_region, 3);
        const QRect before = m_win->geometry();
        press(m_win.get(), p);
        dragTo(m_win.get(), p + QPoint(60, 0));
        // width = p.x − left: the right edge one pixel left of the cursor.
        QCOMPARE(m_win->geometry().right(), p.x() + 60 - 1);
        QCOMPARE(m_win->geometry().left(), before.left());
        QCOMPARE(m_win->resizingCalls, 1);
        release(m_win.get(), p + QPoint(60, 0));
        QCOMPARE(m_win->m_region, 8);
        QCOMPARE(m_win->cursor().shape(), Qt::ArrowCursor);
        // Releasing after a resize reports both the position and the size, even though the left
        // edge never moved. The size arrives as rect(), in the window's own coordinates with
        // origin (0, 0).
        QCOMPARE(m_win->moved.size(), 1);
        QCOMPARE(m_win->resized.size(), 1);
        QCOMPARE(m_win->resized.first(), m_win->rect());
    }

    // Past the minimum size, the top and left edges stay where they were.
    void minimumSizeClamping_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("leftStays");
        QTest::addColumn<bool>("topStays");
        // The window starts at 300 × 220 with a minimum of 150 × 100. Moving the top by 50 leaves
        // a height of 170 and is allowed; moving it by 250, or the left edge by 350, would leave
        // less than nothing. In the mixed rows, the other axis stays within its limit.
        QTest::newRow("top within") << 0 << QPoint(0, 50) << true << false;
        QTest::newRow("top past") << 0 << QPoint(0, 250) << true << true;
        QTest::newRow("left within") << 2 << QPoint(100, 0) << false << true;
        QTest::newRow("left past") << 2 << QPoint(350, 0) << true << true;
        QTest::newRow("top-left past") << 4 << QPoint(350, 250) << true << true;
        QTest::newRow("bottom-left past") << 5 << QPoint(350, -20) << true << true;
        QTest::newRow("top-right past") << 7 << QPoint(-20, 250) << true << true;
    }
    void minimumSizeClamping()
    {
        QFETCH(int, region);
        QFETCH(QPoint, delta);
        QFETCH(bool, leftStays);
        QFETCH(bool, topStays);
        m_win->m_resizable = true;
        const int mx = (L_T.x() + R_B.x()) / 2, my = (L_T.y() + R_B.y()) / 2;
        QHash<int, QPoint> starts{{0, {mx, L_T.y()}}, {2, {L_T.x(), my}}, {4, L_T},
                                  {5, {L_T.x(), R_B.y()}}, {7, {R_B.x(), L_T.y()}}};
        const QPoint p = starts.value(region);
        hover(m_win.get(), p);
        QCOMPARE(m_win->m_region, region);
        const QRect before = m_win->geometry();
        press(m_win.get(), p);
        dragTo(m_win.get(), p + delta);
        const QRect after = m_win->geometry();
        // Comparing the equality with the flag tests both directions: an edge marked as staying
        // must not move, and one not so marked must have moved.
        QCOMPARE(after.left() == before.left(), leftStays);
        QCOMPARE(after.top() == before.top(), topStays);
        QVERIFY(after.width() >= m_win->minimumWidth());
        QVERIFY(after.height() >= m_win->minimumHeight());
        // An edge that may move has to follow the pointer exactly: from x = 60 with a delta of 100
        // it lands on 160.
        if (!leftStays)
            QCOMPARE(after.left(), p.x() + delta.x());
        if (!topStays)
            QCOMPARE(after.top(), p.y() + delta.y());
    }

    void enterAndReturnAreConsumed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("swallow");
        QTest::newRow("enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("return, not swallowed") << int(Qt::Key_Return) << false;
    }
    void enterAndReturnAreConsumed()
    {
        QFETCH(int, key);
        QFETCH(bool, swallow);
        FramelessWindow<QDialog> dlg(true, nullptr, swallow);
        auto* ok = new QPushButton(QStringLiteral("ok"), &dlg);
        // QDialog clicks its default button on Enter or Return. If the frame lets the key through,
        // accepted() fires once; if it consumes the key, the count stays 0.
        ok->setDefault(true);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &e);
        QCOMPARE(accepted.count(), swallow ? 0 : 1);
    }

    // Every window switches tracking on for itself and its children, also
    // the second window of a kind and children added after the first paint.
    void mouseTrackingPerWindow()
    {
        Window second;
        second.setGeometry(20, 20, 200, 150);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // Tracking is not on right after construction, so the flag is polled. Without tracking, Qt
        // delivers moves only while a button is down, and hovering over an edge would go
        // unnoticed.
        QTRY_VERIFY(m_win->m_trackingOn);
        QTRY_VERIFY(second.m_trackingOn);
        for (Window* w : {m_win.get(), &second}) {
            QVERIFY(w->testAttribute(Qt::WA_MouseTracking));
            QVERIFY(w->titleBar->testAttribute(Qt::WA_MouseTracking));
            QVERIFY(w->title->testAttribute(Qt::WA_MouseTracking));
        }
        auto* late = new QLabel(QStringLiteral("late"), &second);
        auto* lateChild = new QLabel(QStringLiteral("inner"), late);
        late->show();
        QTRY_VERIFY(late->testAttribute(Qt::WA_MouseTracking));
        // Checked without a further wait: once the late label is tracked, its own child must be as
        // well.
        QVERIFY(lateChild->testAttribute(Qt::WA_MouseTracking));
    }

    void floatingToolWindowTakesFocusAndMovesItself()
    {
        m_win->makeFloatingToolWindow();
        const Qt::WindowFlags flags = m_win->windowFlags();
        // Qt::Tool shares bits with other window types, so the whole type field is compared;
        // testing single bits would also accept a dialog.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!m_win->m_useSystemMove);
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests, with init() and
// cleanup() around each data row.
QTEST_MAIN(TestFrameless)
#include "test_frameless.moc"
