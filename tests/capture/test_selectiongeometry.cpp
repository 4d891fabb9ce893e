// Selection geometry: hover regions, cursors, resizing with mirrored
// handles, moving within the screen.
#include "capture/selectiongeometry.h"

#include <QtTest>

using namespace capture;

// The functions under test keep no state between calls, so each row stands on its own. A slot
// ending in _data fills the table that Qt Test runs through the slot of the same name without that
// ending.
class TestSelectionGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Each row picks a point whose column (left, middle, right) and row (top, middle, bottom) are
    // combined into one region. The enumerators are cast to int because the column is declared as
    // int and QFETCH needs exactly the same type.
    void hoverRegion_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("region");
        const QRectF sel(100, 100, 200, 100);  // right 300, bottom 200
        QTest::newRow("top-left corner") << sel << QPointF(105, 105) << int(TopLeft);
        QTest::newRow("top edge") << sel << QPointF(200, 95) << int(Top);
        QTest::newRow("top-right") << sel << QPointF(295, 109) << int(TopRight);
        QTest::newRow("left edge") << sel << QPointF(101, 150) << int(Left);
        QTest::newRow("inside") << sel << QPointF(200, 150) << int(Inside);
        // This point is exactly 10 pixels from the left and top edges and already counts as
        // inside, while y = 109 in the top-right row still counts as top. The margin therefore
        // excludes its inner limit.
        QTest::newRow("inside, just past the margins") << sel << QPointF(110, 110) << int(Inside);
        QTest::newRow("right edge") << sel << QPointF(299, 150) << int(Right);
        QTest::newRow("bottom-left") << sel << QPointF(100, 195) << int(BottomLeft);
        // Nine pixels above the bottom edge at 200 is still within the margin, and x = 200 is far
        // from both sides, so only the bottom applies.
        QTest::newRow("bottom") << sel << QPointF(200, 191) << int(Bottom);
        QTest::newRow("bottom-right") << sel << QPointF(300, 200) << int(BottomRight);
        // The regions reach to the screen's borders.
        QTest::newRow("far left of the selection") << sel << QPointF(3, 150) << int(Left);
        QTest::newRow("far below and right") << sel << QPointF(1500, 900) << int(BottomRight);
        QTest::newRow("far above") << sel << QPointF(200, 0) << int(Top);
        // Narrower and lower than 20 pixels: left and top win.
        const QRectF small(100, 100, 12, 12);
        // The right edge is at 112, so x = 105 is 5 from the left edge and 7 from the right one,
        // within both margins. Testing the right side first would give BottomRight here.
        QTest::newRow("small: in both columns, left wins") << small << QPointF(105, 105) << int(TopLeft);
        QTest::newRow("small: in both rows, top wins") << small << QPointF(200, 105) << int(TopRight);
        // 111 is 11 past the left and top edges but only 1 before the right and bottom ones, so
        // the opposite corner can still be grabbed on a tiny selection.
        QTest::newRow("small: past the left column") << small << QPointF(111, 111) << int(BottomRight);
    }
    void hoverRegion()
    {
        QFETCH(QRectF, selection);
        QFETCH(QPointF, pos);
        QFETCH(int, region);
        // The namespace must be written out: inside the class the slot of the same name hides the
        // free function.
        QCOMPARE(capture::hoverRegion(selection, pos), region);
    }

    // Opposite corners share one diagonal cursor. With a tool active no edge can be dragged, so
    // eight regions show the forbidden cursor and the inside shows the plain arrow instead of the
    // move cursor.
    void cursors_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("withoutTool");
        QTest::addColumn<int>("withTool");
        QTest::newRow("top-left") << int(TopLeft) << int(Qt::SizeFDiagCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("bottom-right") << int(BottomRight) << int(Qt::SizeFDiagCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("top-right") << int(TopRight) << int(Qt::SizeBDiagCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("bottom-left") << int(BottomLeft) << int(Qt::SizeBDiagCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("left") << int(Left) << int(Qt::SizeHorCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("right") << int(Right) << int(Qt::SizeHorCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("top") << int(Top) << int(Qt::SizeVerCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("bottom") << int(Bottom) << int(Qt::SizeVerCursor) << int(Qt::ForbiddenCursor);
        QTest::newRow("inside") << int(Inside) << int(Qt::SizeAllCursor) << int(Qt::ArrowCursor);
    }
    void cursors()
    {
        QFETCH(int, region);
        QFETCH(int, withoutTool);
        QFETCH(int, withTool);
        QCOMPARE(int(regionCursor(region, false)), withoutTool);
        QCOMPARE(int(regionCursor(region, true)), withTool);
    }

    // The last two columns are the result: the normalised rectangle and the handle that the
    // pointer holds afterwards. An edge handle uses one coordinate only, which is why the first
    // two rows pass 999 for the other one.
    void resize_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<int>("regionAfter");
        // Start: (100, 100) to (300, 200).
        QTest::newRow("left edge out") << int(Left) << QPointF(50, 999) << QRectF(50, 100, 250, 100) << int(Left);
        QTest::newRow("top edge in") << int(Top) << QPointF(999, 150) << QRectF(100, 150, 200, 50) << int(Top);
        QTest::newRow("bottom-right corner") << int(BottomRight) << QPointF(400, 250) << QRectF(100, 100, 300, 150)
                                             << int(BottomRight);
        QTest::newRow("top-right corner") << int(TopRight) << QPointF(350, 50) << QRectF(100, 50, 250, 150)
                                          << int(TopRight);
        // The fixed right edge at 300 becomes the new left edge and the pointer at 350 the new
        // right one, giving a width of 50 and not -50.
        QTest::newRow("left past right swaps to right") << int(Left) << QPointF(350, 150)
                                                        << QRectF(300, 100, 50, 100) << int(Right);
        QTest::newRow("top past bottom swaps to bottom") << int(Top) << QPointF(150, 260)
                                                         << QRectF(100, 200, 200, 60) << int(Bottom);
        QTest::newRow("top-left past both") << int(TopLeft) << QPointF(320, 230) << QRectF(300, 200, 20, 30)
                                            << int(BottomRight);
        // The axes are handled separately. x = 320 has passed 300, so left becomes right, but y =
        // 150 is still above 200, so top stays top and the height is 200 - 150 = 50.
        QTest::newRow("top-left past right only") << int(TopLeft) << QPointF(320, 150) << QRectF(300, 150, 20, 50)
                                                  << int(TopRight);
        // Here only the vertical axis flips: the pointer at y = 80 is above the fixed top at 100,
        // leaving a height of 20, while x = 120 shortens the width to 180.
        QTest::newRow("bottom-left past top only") << int(BottomLeft) << QPointF(120, 80)
                                                   << QRectF(120, 80, 180, 20) << int(TopLeft);
        QTest::newRow("inside changes nothing") << int(Inside) << QPointF(0, 0) << QRectF(100, 100, 200, 100)
                                                << int(Inside);
    }
    void resize()
    {
        QFETCH(int, region);
        QFETCH(QPointF, pos);
        QFETCH(QRectF, selection);
        QFETCH(int, regionAfter);
        const Resize r = resizeSelection(QRectF(100, 100, 200, 100), region, pos);
        QCOMPARE(r.selection, selection);
        QCOMPARE(r.region, regionAfter);
        // An empty selection is allowed, a negative extent is not.
        QVERIFY(r.selection.width() >= 0 && r.selection.height() >= 0);
    }

    // Dragging the left edge across the right one and on: the mirrored
    // handle keeps resizing, the selection stays normalised.
    void resizeContinuesWithMirroredHandle()
    {
        QRectF sel(100, 100, 200, 100);
        int region = Left;
        for (const QPointF& p : {QPointF(250, 150), QPointF(320, 150), QPointF(400, 150), QPointF(380, 150)}) {
            // Both results must go into the next call. The steps give 250 to 300 as Left, then 300
            // to 320, 300 to 400 and 300 to 380 as Right; keeping Left after the crossing would
            // move the wrong edge.
            const Resize r = resizeSelection(sel, region, p);
            sel = r.selection;
            region = r.region;
        }
        QCOMPARE(region, int(Right));
        QCOMPARE(sel, QRectF(300, 100, 80, 100));
    }

    // The size never changes in a move; only the position is limited, and each axis by itself. A
    // blocked x does not hold back y.
    void move_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QRectF>("moved");
        const QRectF sel(100, 100, 200, 100);
        QTest::newRow("free move") << sel << QPointF(30, -40) << QRectF(130, 60, 200, 100);
        QTest::newRow("stops flush at the left") << sel << QPointF(-500, 10) << QRectF(0, 110, 200, 100);
        // The largest position is the screen size less the selection size: 800 - 200 = 600 and 600
        // - 100 = 500.
        QTest::newRow("stops flush at the bottom right") << sel << QPointF(5000, 5000) << QRectF(600, 500, 200, 100);
        QTest::newRow("touching the left, moved left: x stays, y moves")
            << QRectF(0, 100, 200, 100) << QPointF(-20, 15) << QRectF(0, 115, 200, 100);
        // With no room left on either axis, the allowed range is the single point (0, 0).
        QTest::newRow("as large as the screen") << QRectF(0, 0, 800, 600) << QPointF(7, 7) << QRectF(0, 0, 800, 600);
    }
    void move()
    {
        QFETCH(QRectF, selection);
        QFETCH(QPointF, delta);
        QFETCH(QRectF, moved);
        QCOMPARE(moveSelection(selection, delta.x(), delta.y(), QSizeF(800, 600)), moved);
    }

    void spannedAndTruncated()
    {
        QCOMPARE(spannedRect(QPointF(300, 50), QPointF(100, 200)), QRectF(100, 50, 200, 150));
        // Position and size each lose their fraction separately. Rounding would give 11 and 31 for
        // x and width, and truncating the right edge (41.6) would give a width of 31.
        QCOMPARE(truncatedRect(QRectF(10.7, 20.2, 30.9, 40.5)), QRect(10, 20, 30, 40));
    }
};

// Plain calculations need no application object and no event loop.
QTEST_APPLESS_MAIN(TestSelectionGeometry)
#include "test_selectiongeometry.moc"
