// The colour swatch, the pen-width widget and the pinned image.
#include "capture/coloritem.h"
#include "capture/imageview.h"
#include "capture/pointsizewidget.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest>

namespace {

// Delivers the event with sendEvent, so the widget's handler has finished when this returns and
// the caller can check the result on its next line. The delta goes in as the angle delta, where
// 120 is one notch of an ordinary wheel; the pixel delta stays null.
void wheel(QWidget* w, int delta)
{
    const QPoint pos = w->rect().center();
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Drives the three widgets without a capture view around them: events are sent straight to the
// widget, and results are read from accessors, signals or grabbed pixels.
class TestCapturePalette : public QObject
{
    Q_OBJECT
private slots:
    void swatchEmitsBothSignalsInOrder_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void swatchEmitsBothSignalsInOrder()
    {
        QFETCH(int, button);
        ColorItem item(QColor(255, 127, 39), 40);
        // The swatch measures 25 by 25 even though 40 is passed as the second argument, so that
        // number is not its side.
        QCOMPARE(item.size(), QSize(25, 25));
        QStringList order;
        QColor got;
        // Both slots append to one list because two separate signal spies would count the
        // emissions but lose their order. Comparing the whole list also catches a signal sent
        // twice.
        connect(&item, &ColorItem::itemClicked, [&](QColor c) { order << "itemClicked"; got = c; });
        connect(&item, &ColorItem::clicked, [&] { order << "clicked"; });
        QTest::mouseClick(&item, Qt::MouseButton(button));
        QCOMPARE(order, QStringList({"itemClicked", "clicked"}));
        QCOMPARE(got, QColor(255, 127, 39));
    }

    void swatchPaintsItsColourAndHoverFrame()
    {
        ColorItem item(Qt::red);
        // The swatch is built red and recoloured before the first grab, so the pixel check shows
        // that painting uses the current colour and not the one from the constructor.
        item.setColor(QColor(0, 162, 232));
        QCOMPARE(item.color(), QColor(0, 162, 232));
        QCOMPARE(item.grab().toImage().pixelColor(12, 12), QColor(0, 162, 232));
        // No real pointer crosses the widget here, so plain Enter and Leave events stand in for
        // it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&item, &enter);
        QVERIFY(item.isHovered());
        const QImage framed = item.grab().toImage();
        // Column 1 lies on the hover frame and (12, 12) is the centre of the 25-pixel square:
        // hovering adds a gray edge and leaves the fill alone.
        QCOMPARE(framed.pixelColor(1, 12), QColor(Qt::gray));
        QCOMPARE(framed.pixelColor(12, 12), QColor(0, 162, 232));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&item, &leave);
        QCOMPARE(item.grab().toImage().pixelColor(1, 12), QColor(0, 162, 232));
    }

    // The wheel changes the width by one within 2..16, and reports it every
    // time, also against a limit.
    void pointSizeWheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << 2 << 120 << 3;
        QTest::newRow("down") << 5 << -120 << 4;
        QTest::newRow("at 16 stays") << 16 << 120 << 16;
        QTest::newRow("at 2 stays") << 2 << -120 << 2;
    }
    void pointSizeWheel()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        PointSizeWidget w(start);
        QCOMPARE(w.size(), QSize(32, 32));
        QSignalSpy spy(&w, &PointSizeWidget::wheelscrolled);
        wheel(&w, delta);
        QCOMPARE(spy.count(), 1);
        // The signal carries the width after limiting, so a step up from 16 reports 16, not 17,
        // and the accessor must agree with it.
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
        QCOMPARE(w.pointSize(), expected);
    }

    void pointSizeDot()
    {
        // The radius does not grow in step with the width: 2 and 4 both give 2, and 16 gives 11.
        // Even that largest dot, about 22 across, fits in the 32-pixel widget.
        QCOMPARE(PointSizeWidget::dotRadius(2), 2);
        QCOMPARE(PointSizeWidget::dotRadius(4), 2);
        QCOMPARE(PointSizeWidget::dotRadius(16), 11);
        PointSizeWidget w(16);
        const QImage image = w.grab().toImage();
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::white));
        // The corner is about 21 pixels from the centre, well outside the radius of 11, so it
        // shows the background.
        QCOMPARE(image.pixelColor(1, 1), QColor(0, 122, 204));
        QCOMPARE(w.toolTip(), QStringLiteral("16"));
    }

    void pinnedImageGeometryAndPaint()
    {
        QPixmap image(100, 50);
        image.fill(Qt::magenta);
        ImageView view;
        // Qt::Tool is made of several bits, some shared with other window types, so the masked
        // flags are compared with the full value. A non-zero test would also pass for a plain
        // window.
        QCOMPARE(view.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        view.setImage(image);
        // The window adds a margin of 6 pixels on each side: 100 + 12 by 50 + 12. place() takes
        // the picture's rectangle, so the window starts 6 pixels up and left of it, at (194, 294).
        QCOMPARE(view.size(), QSize(112, 62));
        view.place(QRect(200, 300, 100, 50));
        QCOMPARE(view.geometry(), QRect(194, 294, 112, 62));
        const QImage shown = view.grab().toImage();
        QCOMPARE(shown.pixelColor(56, 31), QColor(Qt::magenta));
        // The picture begins right after the margin, at (6, 6), so (7, 7) must already show it.
        QCOMPARE(shown.pixelColor(7, 7), QColor(Qt::magenta));
    }

    // Three steps up and three down return to the size up to truncation; at
    // level 1 a step down changes nothing.
    void pinnedImageZoom()
    {
        QPixmap image(200, 100);
        image.fill(Qt::white);
        ImageView view;
        view.setImage(image);
        // The view zooms only while it counts as under the mouse. No pointer is there in the test,
        // so the attribute is set by hand; the end of the test clears it and expects the wheel to
        // be ignored.
        view.setAttribute(Qt::WA_UnderMouse);
        const QSize start = view.size();
        for (int i = 0; i < 3; ++i)
            wheel(&view, 120);
        QCOMPARE(view.zoomLevel(), 13);
        QVERIFY(view.width() > start.width());
        for (int i = 0; i < 3; ++i)
            wheel(&view, -120);
        QCOMPARE(view.zoomLevel(), 10);
        QVERIFY(qAbs(view.width() - start.width()) <= 3);
        QVERIFY(qAbs(view.height() - start.height()) <= 3);
        // Starting from level 10, nine steps reach level 1 and the other three must have no
        // effect.
        for (int i = 0; i < 12; ++i)
            wheel(&view, -120);
        QCOMPARE(view.zoomLevel(), 1);
        // The size is compared as well as the level, since a step that kept the level at 1 but
        // still scaled the window would pass the level check alone.
        const QSize atOne = view.size();
        wheel(&view, -120);
        QCOMPARE(view.zoomLevel(), 1);
        QCOMPARE(view.size(), atOne);

        view.setAttribute(Qt::WA_UnderMouse, false);
        wheel(&view, 120);
        QCOMPARE(view.zoomLevel(), 1);
    }

    // Left drags move the window; the right button opens the menu instead,
    // and a release leaves other components' override cursors alone.
    void pinnedImageDragAndRelease()
    {
        QPixmap image(100, 100);
        image.fill(Qt::white);
        ImageView view;
        view.setImage(image);
        view.move(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Read back after the window is shown rather than assumed to be (100, 100), as the
        // platform may place it elsewhere.
        const QPoint origin = view.pos();

        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
        // Built by hand so that the left button is in the held buttons while the event's own
        // button is NoButton, as Qt reports moves. From (20, 20) to (50, 60) the window must
        // travel (30, 40).
        QMouseEvent move(QEvent::MouseMove, QPoint(50, 60), view.mapToGlobal(QPoint(50, 60)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QCOMPARE(view.pos(), origin + QPoint(30, 40));

        // Plays the part of another component's cursor. A release handler that restored the
        // override cursor without having set one would pop this entry from the application-wide
        // stack.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(50, 60));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();

        const QPoint before = view.pos();
        // Queued before the press: if the menu runs its own event loop, control does not come back
        // from mousePress until it closes, and the timer fires inside that loop.
        QTimer::singleShot(0, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        });
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(20, 20));
        QMouseEvent rightMove(QEvent::MouseMove, QPoint(80, 80), view.mapToGlobal(QPoint(80, 80)), Qt::NoButton,
                              Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &rightMove);
        QCOMPARE(view.pos(), before);
    }

    // "关闭" in the menu closes the window, and the window is destroyed.
    void pinnedImageCloseDestroys()
    {
        QPixmap image(60, 60);
        image.fill(Qt::white);
        // Made on the heap because the view deletes itself on closing. The QPointer turns null at
        // that moment, which is how the test sees it.
        QPointer<ImageView> view = new ImageView;
        view->setImage(image);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("关闭"));
            // The entry is made active and confirmed with Return, so it is triggered through the
            // menu's own key handling.
            menu->setActiveAction(menu->actions().at(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mousePress(view, Qt::RightButton, {}, QPoint(10, 10));
        QTRY_VERIFY(view.isNull());
    }
};

QTEST_MAIN(TestCapturePalette)
#include "test_capturepalette.moc"
