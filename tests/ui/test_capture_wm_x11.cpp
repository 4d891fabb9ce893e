// Alt+X and the header's capture button under a window manager (openbox on
// an Xvfb display of the test's own): the main window is minimised first,
// and the screen is grabbed only once the window has left it, so the
// capture shows what is beneath. The grabbed screens go to
// <build>/screenshots/ for review.
#include "base/inifileinf.h"
#include "tests/support/openboxdisplay.h"
#include "tests/support/x11client.h"
#include "ui/mainwindow.h"
#include "widgets/el/awesome.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Puts a full-screen widget of one known colour beneath a real MainWindow, asks for a capture, and
// judges the result by how much of that colour shows where the window stood. main starts the
// display and leaves its address in g_display, which initTestCase checks first. Input comes from
// X11Client's own connection, so it reaches the application through the X server. The
// startScreenCapture link is replaced by a lambda that takes the picture at the moment of the
// call.
OpenboxDisplay* g_display = nullptr;

const QColor kBackdrop(0, 170, 0);

// The share of the area's pixels that show the backdrop.
double backdropShare(const QImage& screen, const QRect& area)
{
    int total = 0;
    int backdrop = 0;
    // Samples one pixel in 8 both ways. QRect's bottom() and right() are the last pixels inside,
    // hence <=. An 800x600 area wholly on the screen gives 100 x 75 = 7500 samples.
    for (int y = area.top(); y <= area.bottom(); y += 8) {
        for (int x = area.left(); x <= area.right(); x += 8) {
            if (!screen.rect().contains(x, y))
                continue;
            ++total;
            backdrop += screen.pixelColor(x, y) == kBackdrop;
        }
    }
    // With no sample on the screen the share is 0.0, which avoids a division by zero and fails the
    // later check for more than 0.95.
    return total ? double(backdrop) / total : 0.0;
}

} // namespace

class TestCaptureWmX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    X11Client m_x;
    QString m_outDir;

private slots:
    void initTestCase()
    {
        QVERIFY2(g_display && g_display->isRunning(), g_display ? qPrintable(g_display->error()) : "no display");
        QVERIFY(m_x.isOpen());
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        MainWindow::setDeviceProvider([] { return nullptr; });
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void windowLeavesBeforeTheGrab_data()
    {
        QTest::addColumn<bool>("altX");
        QTest::newRow("Alt+X") << true;
        QTest::newRow("header button") << false;
    }
    void windowLeavesBeforeTheGrab()
    {
        QFETCH(bool, altX);
        IniFileInf::setValue(QStringLiteral("sysocrkey"), QStringLiteral("1"));
        QScreen* screen = QGuiApplication::primaryScreen();

        QWidget backdrop;
        backdrop.setWindowFlags(Qt::FramelessWindowHint);
        backdrop.setStyleSheet(QStringLiteral("background: %1;").arg(kBackdrop.name()));
        backdrop.setAttribute(Qt::WA_StyledBackground);
        backdrop.setGeometry(screen->geometry());
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

        MainWindow w;
        QImage grabbed;
        MainWindow::Links links;
        links.startScreenCapture = [&] { grabbed = screen->grabWindow(0).toImage(); };
        w.setLinks(links);
        w.show();
        w.raise();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(300);
        const QRect area = w.frameGeometry();
        // Without this check a window that never appeared would leave the backdrop in view, and
        // the final check would pass for the wrong reason.
        QVERIFY2(backdropShare(screen->grabWindow(0).toImage(), area) < 0.2, "the window is not shown");

        if (altX) {
            const unsigned alt = m_x.keycodeOf("Alt_L");
            m_x.key(alt, true);
            m_x.tap(m_x.keycodeOf("x"));
            m_x.key(alt, false);
        } else {
            auto* button = w.findChild<QPushButton*>(QStringLiteral("screenButton"));
            const QPoint centre = button->mapToGlobal(button->rect().center());
            // The X server sends a button press to the window under the pointer, so the pointer
            // has to be there first.
            m_x.moveTo(centre.x(), centre.y());
            QTest::qWait(50);
            m_x.button(1, true);
            m_x.button(1, false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!grabbed.isNull(), 5000);
        grabbed.save(m_outDir + QStringLiteral("/capture_under_wm_%1.png").arg(altX ? "altx" : "button"));
        // area was read while the window was shown, so this looks at the place it has left. Of
        // 7500 samples at least 7126 must show the backdrop.
        const double share = backdropShare(grabbed, area);
        QVERIFY2(share > 0.95, qPrintable(QStringLiteral("the window is in the capture: %1 of its area shows "
                                                         "what is beneath").arg(share)));
        QVERIFY(w.isMinimized());
    }
};

int main(int argc, char** argv)
{
    // The order of these objects matters: the xcb platform connects to the display when
    // QApplication is built, and the test's X11Client needs it too. Destruction runs in reverse,
    // so the display goes last.
    OpenboxDisplay display;
    g_display = &display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCaptureWmX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_capture_wm_x11.moc"
