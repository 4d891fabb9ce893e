// A whole capture on a real X server: Qt's screen grab, real pointer drags
// through XTest, a rectangle and a line drawn, a screenshot of the annotated
// view, and the copied picture.
#include "capture/camainwindow.h"
#include "capture/screenview.h"
#include "tests/support/x11client.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// One long case in which each step builds on the view the step before left behind, so steps cannot
// be swapped or run alone.
class TestCaptureX11 : public QObject
{
    Q_OBJECT
private:
    X11Client x;

    // The pauses run the event loop, so that events sent through the X server can arrive between
    // the steps.
    void dragWith(int button, const QPoint& from, const QPoint& to)
    {
        x.moveTo(from.x(), from.y());
        QTest::qWait(30);
        x.button(button, true);
        QTest::qWait(30);
        for (int i = 1; i <= 5; ++i) {
            // Multiplies before dividing, so the fifth point is exactly the end. From (200, 150)
            // to (700, 450) the first is (300, 210).
            const QPoint p = from + (to - from) * i / 5;
            x.moveTo(p.x(), p.y());
            QTest::qWait(20);
        }
        x.button(button, false);
        QTest::qWait(50);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x.isOpen(), "needs an X display");
    }

    void annotatedCapture()
    {
        QTemporaryDir home;
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());

        // Something to capture: a green window with text.
        QLabel content(QStringLiteral("Tavrik 截图测试 — capture under Xvfb"));
        content.setAlignment(Qt::AlignCenter);
        content.setStyleSheet(QStringLiteral("background: #2e7d32; color: white; font-size: 28px;"));
        // Covers x from 150 to 850 and y from 120 to 520, so both the final selection and the
        // point checked outside it lie on green.
        content.setGeometry(150, 120, 700, 400);
        content.show();
        // The window has to be on the screen before the grab, or the captured picture would lack
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        QTest::qWait(200);

        CaMainWindow launcher;
        launcher.startCapture();
        // A capture opens one view for each screen.
        QCOMPARE(ScreenView::openViews().size(), QGuiApplication::screens().size());
        ScreenView* view = ScreenView::openViews().first();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTest::qWait(200);

        dragWith(1, QPoint(200, 150), QPoint(700, 450));
        // The release comes back through the X server with a delay, so the state is polled rather
        // than checked once.
        QTRY_COMPARE(view->state(), ScreenView::Done);
        QCOMPARE(view->selection(), QRectF(200, 150, 500, 300));

        // Grow it by the bottom-right handle.
        x.moveTo(690, 440);
        QTest::qWait(50);
        // The corner moves by (60, 30) while the top left stays, so 500 by 300 becomes 560 by 330.
        dragWith(1, QPoint(700, 450), QPoint(760, 480));
        QTRY_COMPARE(view->selection(), QRectF(200, 150, 560, 330));

        view->activateWindow();
        view->setFocus();
        // P selects the rectangle and L the line, as the counts below confirm. Colour and width
        // are set before the drag that is to use them.
        QTest::keyClick(view, Qt::Key_P);
        view->colorItemChanged(QColor(237, 28, 36));
        view->pointSizeChanged(4);
        dragWith(1, QPoint(260, 200), QPoint(420, 300));
        QTest::keyClick(view, Qt::Key_L);
        view->colorItemChanged(QColor(255, 242, 0));
        dragWith(1, QPoint(450, 380), QPoint(700, 250));
        x.moveTo(700, 250);
        QTRY_COMPARE(view->annotations().count(capture::ToolKind::Rectangle), 1);
        QCOMPARE(view->annotations().count(capture::ToolKind::Line), 1);
        QTest::qWait(200);

        // Without the variable the picture goes below the current directory.
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        const QString dir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QDir().mkpath(dir);
        // Window 0 stands for the whole desktop, so the grab shows the view as drawn, with its
        // dimming and annotations.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(shot.save(dir + QStringLiteral("/capture-annotated.png")));
        // Outside the selection the screen is dimmed; inside it is not.
        const QImage screen = shot.toImage();
        // This point is inside the selection and clear of both drawings; (180, 140) is outside it
        // but still over the window. Its green is 0x7d, or 125, so the dimmed value must stay
        // below 62.
        const QColor inside = screen.pixelColor(600, 200);
        const QColor outside = screen.pixelColor(180, 140);
        QVERIFY2(inside.green() > 100, qPrintable(inside.name()));
        QVERIFY2(outside.green() < inside.green() / 2, qPrintable(outside.name()));

        QTest::keyClick(view, Qt::Key_Return);
        // Return ends the capture; the clipboard is read only after the launcher reports that it
        // is done.
        QTRY_VERIFY(!launcher.isCapturing());
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(560, 330));
        // Content, not the grey frame, at the edges; the red rectangle's edge.
        QCOMPARE(copied.pixelColor(0, 0), QColor(0x2e, 0x7d, 0x32));
        QCOMPARE(copied.pixelColor(559, 329), QColor(0x2e, 0x7d, 0x32));
        // The copy starts at the selection's corner (200, 150), so this pixel is (260, 230) on the
        // screen, on the left edge of the rectangle drawn from (260, 200).
        QCOMPARE(copied.pixelColor(60, 80), QColor(237, 28, 36));
    }
};

QTEST_MAIN(TestCaptureX11)
#include "test_capture_x11.moc"
