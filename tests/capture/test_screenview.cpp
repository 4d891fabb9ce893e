// The capture view offscreen: selection states, handles, tools, keys,
// deliveries, and the launcher's hand-off.
#include "capture/camainwindow.h"
#include "capture/capturetoolbar.h"
#include "capture/colorpanel.h"
#include "capture/imageview.h"
#include "capture/selectiongeometry.h"
#include "tests/capture/captureviewfixture.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using capture::ToolKind;

// Drives the view through CaptureViewFixture. Its select() leaves a selection at (100, 100) sized
// 200 by 100, the base for the coordinates below. A closed view is deleted, so tests watch the
// pointer f.view become null, usually with a waiting check because that happens in a later turn of
// the event loop.
class TestScreenView : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each data row. A failed check returns early and can leave views
    // open, and a pinned image is a window of its own that outlives its view; either would disturb
    // the next test's counts and searches.
    void cleanup()
    {
        for (ScreenView* v : ScreenView::openViews())
            delete v;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ImageView*>(w))
                delete w;
    }

    void dragMakesSelectionAndShowsToolBar()
    {
        CaptureViewFixture f;
        QCOMPARE(f.view->state(), ScreenView::Waiting);
        f.press(QPointF(300, 200));
        QCOMPARE(f.view->state(), ScreenView::Dragging);
        f.send(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(f.view->selection(), QRectF(100, 100, 200, 100));
        // The release point counts, not just the last move: from (300, 200) to (120, 90) gives a
        // width of 180 and a height of 110. The drag runs up and left, and the rectangle still
        // comes out with positive sizes.
        f.release(QPointF(120, 90));
        QCOMPARE(f.view->state(), ScreenView::Done);
        QCOMPARE(f.view->selection(), QRectF(120, 90, 180, 110));
        auto* bar = f.view->findChild<CaptureToolBar*>();
        QVERIFY(bar->isVisible());
        // The bar lines up with the selection's left edge and sits 4 pixels under its bottom: 90 +
        // 110 + 4 = 204.
        QCOMPARE(bar->pos(), QPoint(120, 204));
        auto* size = f.view->findChild<QLabel*>(QStringLiteral("sizeLabel"));
        QCOMPARE(size->text(), QStringLiteral("180 × 110"));
        // The label sits 2 pixels above the selection. The expected value uses the label's own
        // height because that depends on the font.
        QCOMPARE(size->y(), 90 - size->height() - 2);
        QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("ocrButton"))->toolTip(), QStringLiteral("提取文字(O)"));
    }

    // With no tool, a handle drag resizes, an inside drag moves.
    void handlesAndMoving()
    {
        CaptureViewFixture f;
        f.select();
        f.hover(QPointF(20, 150));  // far left: the left handle
        QCOMPARE(f.view->hoverRegion(), int(capture::Left));
        QCOMPARE(f.view->cursor().shape(), Qt::SizeHorCursor);
        // The edge goes to the pointer instead of shifting by the drag's length: the pointer ends
        // at x = 50, so the left edge does too, though the drag covered just 30 pixels. The right
        // edge stays at 300, which makes the width 250.
        f.drag(QPointF(20, 150), QPointF(50, 150));
        QCOMPARE(f.view->selection(), QRectF(50, 100, 250, 100));

        f.hover(QPointF(150, 150));
        QCOMPARE(f.view->cursor().shape(), Qt::SizeAllCursor);
        // A move, by contrast, uses the difference: (+20, -20) takes (50, 100) to (70, 80) and
        // keeps the size.
        f.drag(QPointF(150, 150), QPointF(170, 130));
        QCOMPARE(f.view->selection(), QRectF(70, 80, 250, 100));
    }

    // A tool makes the handles forbidden: pressing there changes nothing.
    void toolBlocksHandles()
    {
        CaptureViewFixture f;
        f.select();
        f.key(Qt::Key_P);
        QCOMPARE(f.view->tool(), ToolKind::Rectangle);
        QVERIFY(f.view->findChild<ColorPanel*>()->isVisible());
        f.hover(QPointF(100, 150));
        QCOMPARE(f.view->cursor().shape(), Qt::ForbiddenCursor);
        f.drag(QPointF(100, 150), QPointF(40, 150));
        QCOMPARE(f.view->selection(), QRectF(100, 100, 200, 100));
        // The blocked press must not start a shape either.
        QCOMPARE(f.view->annotations().count(ToolKind::Rectangle), 0);
        // The same key switches the tool off again, and the colour panel goes with it.
        f.key(Qt::Key_P);
        QCOMPARE(f.view->tool(), ToolKind::None);
        QVERIFY(!f.view->findChild<ColorPanel*>()->isVisible());
    }

    // A drag draws a shape with the current colour, width and fill; a click
    // without a drag leaves none.
    void shapes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("kind");
        QTest::newRow("rectangle") << int(Qt::Key_P) << int(ToolKind::Rectangle);
        QTest::newRow("ellipse") << int(Qt::Key_M) << int(ToolKind::Ellipse);
    }
    void shapes()
    {
        QFETCH(int, key);
        QFETCH(int, kind);
        CaptureViewFixture f;
        f.select();
        f.key(Qt::Key(key));
        // Colour, fill and width are set before the drag, so the new shape has to pick them up
        // from the view. The fill is switched on after the colour change and must still take that
        // colour.
        f.view->colorItemChanged(QColor(237, 28, 36));
        f.view->btnBrushClicked();
        f.view->pointSizeChanged(6);
        f.drag(QPointF(150, 120), QPointF(200, 170));
        const capture::CaptureTool* item = f.view->annotations().last(ToolKind(kind));
        QVERIFY(item);
        QCOMPARE(item->start(), QPoint(150, 120));
        QCOMPARE(item->end(), QPoint(200, 170));
        QCOMPARE(item->pen().width(), 6);
        QCOMPARE(item->pen().color(), QColor(237, 28, 36));
        QCOMPARE(item->brush().style(), Qt::SolidPattern);
        // Press and release at one point make a shape without extent, which is dropped; the count
        // stays at the one drawn above.
        f.press(QPointF(250, 150));
        f.release(QPointF(250, 150));
        QCOMPARE(f.view->annotations().count(ToolKind(kind)), 1);
    }

    // The last line follows the pointer after the release; a right click
    // removes it and stops the following; a second one does nothing.
    void lineFollowsAndUndo()
    {
        CaptureViewFixture f;
        f.select();
        f.key(Qt::Key_L);
        f.drag(QPointF(120, 120), QPointF(150, 150));
        f.hover(QPointF(180, 160));
        QCOMPARE(f.view->annotations().last(ToolKind::Line)->end(), QPoint(180, 160));
        // Starting a second line ends the following of the first, whose end stays at (180, 160),
        // as checked further down.
        f.drag(QPointF(200, 120), QPointF(220, 130));
        QCOMPARE(f.view->annotations().count(ToolKind::Line), 2);
        f.press(QPointF(220, 130), Qt::RightButton);
        QCOMPARE(f.view->annotations().count(ToolKind::Line), 1);
        // After the removal the first line is the last one again, but this move to (250, 170) must
        // not drag its end along.
        f.hover(QPointF(250, 170));
        QCOMPARE(f.view->annotations().last(ToolKind::Line)->end(), QPoint(180, 160));
        // The first line is still there, yet this press neither removes it nor closes the view:
        // one right press takes back only the line just drawn.
        f.press(QPointF(250, 170), Qt::RightButton);
        QCOMPARE(f.view->annotations().count(ToolKind::Line), 1);
        QVERIFY(f.view);
    }

    void fillFollowsColour()
    {
        CaptureViewFixture f;
        QCOMPARE(f.view->fillBrush().style(), Qt::NoBrush);
        f.view->btnBrushClicked();
        QCOMPARE(f.view->fillBrush(), QBrush(Qt::black, Qt::SolidPattern));
        // The fill is on at this point, so a colour change must reach the brush at once, without
        // switching the fill off and on.
        f.view->colorItemChanged(Qt::green);
        QCOMPARE(f.view->fillBrush().color(), QColor(Qt::green));
        QCOMPARE(f.view->currentColor(), QColor(Qt::green));
        f.view->btnBrushClicked();
        QCOMPARE(f.view->fillBrush().style(), Qt::NoBrush);
    }

    void escapeClosesEveryView()
    {
        CaptureViewFixture a;
        // A second view on the same screen stands in for one on another monitor; Escape sent to
        // the first has to close both.
        QPointer<ScreenView> other = new ScreenView(QGuiApplication::primaryScreen());
        QCOMPARE(ScreenView::openViews().size(), 2);
        a.key(Qt::Key_Escape);
        QTRY_VERIFY(a.view.isNull() && other.isNull());
        QVERIFY(ScreenView::openViews().isEmpty());
    }

    // Return copies the annotated selection: the screen's content and the
    // drawing, nothing of the selection's frame.
    void copyDeliversContentOnly()
    {
        CaptureViewFixture f;
        f.select();
        f.key(Qt::Key_P);
        f.view->btnBrushClicked();
        // The shape is drawn in view coordinates. In the copied picture the selection's corner
        // becomes (0, 0), so 110 to 130 turns into 10 to 30, and (20, 20) is the middle of the
        // black fill.
        f.drag(QPointF(110, 110), QPointF(130, 130));
        f.key(Qt::Key_Return);
        QTRY_VERIFY(f.view.isNull());
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(200, 100));
        // The outermost corner pixels are where a frame drawn along the selection's border would
        // show.
        QCOMPARE(copied.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(copied.pixelColor(199, 99), QColor(Qt::blue));
        QCOMPARE(copied.pixelColor(20, 20), QColor(Qt::black));
    }

    // Before any selection the deliveries do nothing and keep the view.
    void nothingWithoutSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("S") << int(Qt::Key_S);
        QTest::newRow("O") << int(Qt::Key_O);
        QTest::newRow("U") << int(Qt::Key_U);
    }
    void nothingWithoutSelection()
    {
        QFETCH(int, key);
        CaptureViewFixture f;
        // A known text on the clipboard makes an unwanted copy visible at the end.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        bool asked = false;
        // Replaces the file dialog, which would wait for a user, and records whether the view
        // asked for a path.
        f.view->setSaveFileChooser([&](QWidget*, const QString&) { asked = true; return QString(); });
        QSignalSpy handOff(f.view.data(), &ScreenView::onSignalsTransferButtonClicked);
        f.key(Qt::Key(key));
        QCoreApplication::processEvents();
        QVERIFY(f.view);
        QVERIFY(!asked);
        QCOMPARE(handOff.count(), 0);
        QVERIFY(!f.view->isUploading());
        QVERIFY(!QFile::exists(f.home.filePath(QStringLiteral("ocr.png"))));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void save_data()
    {
        QTest::addColumn<QString>("name");   // in the temp folder; empty cancels
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("notice");
        QTest::newRow("png") << "shot.png" << true << false;
        QTest::newRow("jpg") << "shot.jpg" << true << false;
        QTest::newRow("cancelled") << "" << false << false;
        QTest::newRow("unwritable folder") << "missing/folder/shot.png" << false << true;
    }
    void save()
    {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        QFETCH(bool, notice);
        CaptureViewFixture f;
        f.select();
        f.key(Qt::Key_L);
        f.drag(QPointF(120, 120), QPointF(150, 150));
        QString proposed;
        const QString path = name.isEmpty() ? QString() : f.home.filePath(name);
        // The chooser gets the proposed path and returns the chosen one; an empty string means the
        // user cancelled.
        f.view->setSaveFileChooser([&](QWidget*, const QString& p) { proposed = p; return path; });
        f.key(Qt::Key_S);
        // The proposal ends in .jpg in every row, also where the chosen file is a .png.
        QVERIFY(proposed.startsWith(QStringLiteral("./ScreenShot_")) && proposed.endsWith(QStringLiteral(".jpg")));
        if (closes) {
            QTRY_VERIFY(f.view.isNull());
            QCOMPARE(QImage(path).size(), QSize(200, 100));
            return;
        }
        QCoreApplication::processEvents();
        QVERIFY(f.view);
        // A cancelled or failed save keeps the drawing, so the user can try again. Only the
        // failure shows a notice.
        QCOMPARE(f.view->annotations().count(ToolKind::Line), 1);
        QCOMPARE(f.view->notice().isEmpty(), !notice);
    }

    // The hand-off writes the picture, emits the view's value, and the
    // launcher relays it with the scene and the path; then the view goes.
    void handOff_data()
    {
        // The view's value and the launcher's scene are different numbers for the same action: 2
        // becomes 4 and 1 becomes 5. Key 0 marks the row that clicks the button.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("scene");
        QTest::newRow("O: text recognition") << int(Qt::Key_O) << 2 << 4;
        QTest::newRow("translate button") << 0 << 1 << 5;
    }
    void handOff()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(int, scene);
        CaMainWindow launcher;
        QCOMPARE(launcher.objectName(), QStringLiteral("CaMainWindow"));
        QVERIFY(!launcher.isVisible());
        QImage screenPicture(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        screenPicture.fill(Qt::darkCyan);
        // Supplies a made-up picture of the screen, so the test does not depend on what a real
        // screen shows.
        launcher.setScreenGrabber([&](QScreen*) { return QPixmap::fromImage(screenPicture); });
        QSignalSpy values(&launcher, &CaMainWindow::onSignalsTransferButtonClicked);
        QSignalSpy ready(&launcher, &CaMainWindow::ocrImageReady);
        QSignalSpy active(&launcher, &CaMainWindow::captureActiveChanged);
        bool fileThere = false;
        // Tests for the file inside the slot, that is, at the moment of the signal: a receiver may
        // open the path right away, so the picture must be fully written before the launcher
        // emits.
        connect(&launcher, &CaMainWindow::ocrImageReady, [&](int, const QString& path) {
            fileThere = QImage(path).size() == QSize(200, 100);
        });
        launcher.startCapture();
        QCOMPARE(ScreenView::openViews().size(), QGuiApplication::screens().size());
        launcher.startCapture();  // ignored while open
        QCOMPARE(ScreenView::openViews().size(), QGuiApplication::screens().size());
        QCOMPARE(active.count(), 1);

        CaptureViewFixture f;  // drives the launcher's view through the same helpers
        // The fixture opens a view of its own. That one is deleted and the launcher's view put in
        // its place, so select() and key() act on the launcher's capture while the fixture's
        // folder stays in use.
        delete f.view.data();
        f.view = ScreenView::openViews().first();
        f.select();
        if (key)
            f.key(Qt::Key(key));
        else
            f.view->findChild<QPushButton*>(QStringLiteral("translateButton"))->click();
        // Checked without waiting: the value, the file and the launcher's signal all come within
        // the key press or click. Only the end of the capture is waited for below.
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.at(0).at(0).toInt(), value);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toInt(), scene);
        // The fixture's program directory is the one in force.
        const QString ocrPath = f.home.filePath(QStringLiteral("ocr.png"));
        QCOMPARE(ready.at(0).at(1).toString(), ocrPath);
        QVERIFY(fileThere);
        QTRY_VERIFY(!launcher.isCapturing());
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(1).at(0).toBool(), false);

        // The picture outlives the view that wrote it and stays until releaseOcrImage() is called,
        // so the receiver has to call that once it has finished reading.
        QVERIFY(QFile::exists(ocrPath));
        launcher.releaseOcrImage();
        QVERIFY(!QFile::exists(ocrPath));
    }

    // A middle press pins the selection where it was and ends the capture.
    void middlePressPins()
    {
        CaptureViewFixture f;
        f.select();
        const QPoint origin = f.view->mapToGlobal(QPoint(0, 0));
        f.press(QPointF(150, 150), Qt::MiddleButton);
        QTRY_VERIFY(f.view.isNull());
        // The view is gone and hands back no pointer to the pinned window, so it is looked up
        // among the top-level widgets.
        ImageView* pinned = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ImageView*>(w))
                pinned = p;
        QVERIFY(pinned);
        // The window is 6 pixels larger than the picture on each side: 100 - 6 = 94 for the
        // corner, 200 + 12 and 100 + 12 for the size. The picture itself thus covers the very
        // place it was taken from.
        QCOMPARE(pinned->geometry(), QRect(origin + QPoint(94, 94), QSize(212, 112)));
        QCOMPARE(pinned->image().toImage().pixelColor(10, 10), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestScreenView)
#include "test_screenview.moc"
