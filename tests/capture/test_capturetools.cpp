// Each annotation tool painted into an image, the paint order of the layer,
// and the delivered picture: the selection's content only.
#include "capture/annotationlayer.h"
#include "capture/ellipsetool.h"
#include "capture/linetool.h"
#include "capture/rectangletool.h"

#include <QPainter>
#include <QtTest>

using namespace capture;

namespace {

// A fresh white canvas for each painting, so a pixel that no tool touched reads exactly white.
QImage canvas()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The painter is handed over in its default state, so the pen and brush that show up in the image
// can only have been set by the tool itself.
QImage painted(const CaptureTool& tool)
{
    QImage image = canvas();
    QPainter painter(&image);
    tool.paint(painter);
    return image;
}

} // namespace

// Tests the drawing at three levels: one tool on a canvas, several in a layer, and the layer
// rendered over a screen picture. The checks read single pixels, placed where a wrong shape, fill
// or order would give another colour.
class TestCaptureTools : public QObject
{
    Q_OBJECT
private slots:
    void penShape()
    {
        const QPen pen = annotationPen(Qt::red, 5);
        QCOMPARE(pen.color(), QColor(Qt::red));
        QCOMPARE(pen.width(), 5);
        // Cap and join decide which pixels are painted at line ends and corners; a square cap
        // carries the line half a pen width past its end point.
        QCOMPARE(pen.capStyle(), Qt::SquareCap);
        QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
        QCOMPARE(pen.style(), Qt::SolidLine);
    }

    // Points on and off each shape after painting with a 4-pixel red pen.
    void tools_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QPoint>("red");    // on the outline
        QTest::addColumn<QPoint>("centre"); // red only when filled
        QTest::addColumn<QPoint>("white");  // outside
        // A line has no inside, so its centre point is simply a second point off the line that
        // stays white.
        QTest::newRow("line") << int(ToolKind::Line) << false << QPoint(10, 50) << QPoint(90, 50) << QPoint(50, 50)
                              << QPoint(50, 30) << QPoint(50, 60);
        // The line runs along x + y = 100: (50, 50) is on it, while (20, 20) and (80, 80) lie on
        // either side.
        QTest::newRow("line drawn backwards") << int(ToolKind::Line) << false << QPoint(90, 10) << QPoint(10, 90)
                                              << QPoint(50, 50) << QPoint(20, 20) << QPoint(80, 80);
        QTest::newRow("rectangle") << int(ToolKind::Rectangle) << false << QPoint(20, 20) << QPoint(80, 70)
                                   << QPoint(50, 20) << QPoint(50, 45) << QPoint(90, 90);
        // Here the start is the bottom right corner. The left edge at x = 20 must still be
        // painted, so the shape may not depend on the end being below and right of the start.
        QTest::newRow("rectangle dragged up-left") << int(ToolKind::Rectangle) << false << QPoint(80, 70)
                                                   << QPoint(20, 20) << QPoint(20, 45) << QPoint(50, 45)
                                                   << QPoint(10, 10);
        QTest::newRow("filled rectangle") << int(ToolKind::Rectangle) << true << QPoint(20, 20) << QPoint(80, 70)
                                          << QPoint(80, 45) << QPoint(50, 45) << QPoint(90, 90);
        QTest::newRow("ellipse") << int(ToolKind::Ellipse) << false << QPoint(10, 20) << QPoint(90, 80)
                                 << QPoint(50, 20) << QPoint(50, 50) << QPoint(12, 22);
        // (88, 78) is inside the bounding box but outside the curve: it is 38 of 40 across and 28
        // of 30 down from the centre, and the squares of these ratios add up to about 1.8, more
        // than 1. A filled rectangle would fail here.
        QTest::newRow("filled ellipse") << int(ToolKind::Ellipse) << true << QPoint(10, 20) << QPoint(90, 80)
                                        << QPoint(10, 50) << QPoint(50, 50) << QPoint(88, 78);
    }
    void tools()
    {
        QFETCH(int, kind);
        QFETCH(bool, filled);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QPoint, red);
        QFETCH(QPoint, centre);
        QFETCH(QPoint, white);
        const QBrush brush = filled ? QBrush(Qt::red, Qt::SolidPattern) : QBrush(Qt::NoBrush);
        auto tool = CaptureTool::create(ToolKind(kind), start, annotationPen(Qt::red, 4), brush);
        QVERIFY(tool);
        QCOMPARE(int(tool->kind()), kind);
        // A new tool ends where it starts and so counts as a click until setEnd() moves the end
        // elsewhere.
        QVERIFY(tool->isClick());
        tool->setEnd(end);
        QVERIFY(!tool->isClick());
        const QImage image = painted(*tool);
        QCOMPARE(image.pixelColor(red), QColor(Qt::red));
        QCOMPARE(image.pixelColor(centre), filled ? QColor(Qt::red) : QColor(Qt::white));
        QCOMPARE(image.pixelColor(white), QColor(Qt::white));
    }

    // With ToolKind::None both create() and add() give null and nothing is stored, so a caller
    // that may pass None has to check the result before using it.
    void noTool()
    {
        QVERIFY(!CaptureTool::create(ToolKind::None, QPoint(), QPen(), QBrush()));
        AnnotationLayer layer;
        QVERIFY(!layer.add(ToolKind::None, QPoint(), QPen(), QBrush()));
        QCOMPARE(layer.count(ToolKind::None), 0);
    }

    // Lines first, then rectangles, then ellipses, whatever the order of
    // drawing: a filled ellipse covers a line drawn after it.
    void layerPaintOrder()
    {
        AnnotationLayer layer;
        // add() returns the stored tool, so its end can be set in the same statement.
        layer.add(ToolKind::Ellipse, QPoint(10, 10), annotationPen(Qt::blue, 2), QBrush(Qt::blue))->setEnd({90, 90});
        layer.add(ToolKind::Line, QPoint(0, 50), annotationPen(Qt::red, 6), Qt::NoBrush)->setEnd({100, 50});
        QCOMPARE(layer.count(ToolKind::Line), 1);
        QCOMPARE(layer.count(ToolKind::Ellipse), 1);
        QImage image = canvas();
        QPainter painter(&image);
        layer.paint(painter);
        painter.end();
        // Both shapes cover (50, 50), so its colour shows which was painted last. At (3, 50) there
        // is only the line, as the ellipse begins near x = 10; red there shows that the line was
        // painted at all.
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(3, 50), QColor(Qt::red));

        layer.removeLast(ToolKind::Ellipse);
        layer.removeLast(ToolKind::Ellipse);  // nothing left: no effect
        QVERIFY(!layer.last(ToolKind::Ellipse));
        // Removal works by kind: taking away ellipses leaves the line as it was.
        QCOMPARE(layer.last(ToolKind::Line)->end(), QPoint(100, 50));
    }

    // The delivered picture is the screen under the selection plus the
    // annotations, in the screen image's own pixels: no frame, no dimming.
    void renderSelection_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("ratio 1") << qreal(1);
        QTest::newRow("ratio 2") << qreal(2);
    }
    void renderSelection()
    {
        QFETCH(qreal, ratio);
        // A screen of 200x100 logical pixels: left half green, right half yellow.
        QImage screen(int(200 * ratio), int(100 * ratio), QImage::Format_RGB32);
        screen.fill(Qt::green);
        // The colours meet at half the width, which is logical x = 100 at either ratio.
        for (int y = 0; y < screen.height(); ++y)
            for (int x = screen.width() / 2; x < screen.width(); ++x)
                screen.setPixelColor(x, y, Qt::yellow);
        AnnotationLayer layer;
        layer.add(ToolKind::Rectangle, QPoint(100, 40), annotationPen(Qt::red, 2), QBrush(Qt::red))
            ->setEnd(QPoint(110, 50));
        // The fractions in the selection are dropped, not rounded: (60.6, 20.9) sized 80.5 by 40.2
        // becomes (60, 20) sized 80 by 40. At ratio 2 that gives a picture of 160 by 80 pixels.
        const QPixmap out = capture::renderSelection(QPixmap::fromImage(screen), QRectF(60.6, 20.9, 80.5, 40.2),
                                                     layer, ratio);
        QCOMPARE(out.size(), QSize(int(80 * ratio), int(40 * ratio)));
        const QImage img = out.toImage();
        // Takes logical coordinates inside the selection and scales them to pixels: (79, 39) reads
        // pixel (158, 78) at ratio 2.
        const auto at = [&](int x, int y) { return img.pixelColor(int(x * ratio), int(y * ratio)); };
        // Selection (60, 20)-(140, 60): corners are screen content.
        QCOMPARE(at(0, 0), QColor(Qt::green));
        QCOMPARE(at(79, 39), QColor(Qt::yellow));
        QCOMPARE(at(0, 39), QColor(Qt::green));
        QCOMPARE(at(79, 0), QColor(Qt::yellow));
        // The rectangle at (100, 40) on the screen is at (40, 20) here.
        QCOMPARE(at(45, 25), QColor(Qt::red));
        // This is (115, 45) on the screen, past the rectangle's right edge at 110, so the screen's
        // yellow must show.
        QCOMPARE(at(55, 25), QColor(Qt::yellow));
    }

    // A width of 0.5 drops to 0, which leaves nothing to render. That case and a missing screen
    // picture both give a null pixmap, so callers can test for it.
    void renderNothing()
    {
        AnnotationLayer layer;
        QPixmap screen(50, 50);
        QVERIFY(capture::renderSelection(screen, QRectF(10, 10, 0.5, 20), layer, 1).isNull());
        QVERIFY(capture::renderSelection(QPixmap(), QRectF(10, 10, 20, 20), layer, 1).isNull());
    }
};

QTEST_MAIN(TestCaptureTools)
#include "test_capturetools.moc"
