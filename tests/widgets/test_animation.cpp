/*
 * Drives a folder-of-pictures animation, a ripple drawing and an angle animation, mostly by
 * rendering widgets into images and reading pixels back. The picture folders are written once at
 * the start and shared by the tests, which build their own widgets. Rendering is not passive here:
 * a paint moves the picture widget to its next frame, so the order and number of renders in a test
 * decide what it sees. The frame-rate test runs a real event loop instead.
 */
#include "tests/support/logcapture.h"
#include "widgets/anim/cwidgetae.h"
#include "widgets/anim/loadinganim.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes one frame filled with `colour`.
void writeFrame(const QString& path, const QColor& colour)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(colour);
    // QVERIFY returns from the function it stands in, here this helper; the caller goes on and the
    // test is marked as failed.
    QVERIFY(img.save(path));
}

QColor centreOf(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // DrawChildren leaves out the window background, so where the widget draws nothing the pixel
    // keeps alpha 0. The render sends a paint event, which advances a CWidgetAE by one frame.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.pixelColor(w->width() / 2, w->height() / 2);
}

// Alpha summed across a ring's horizontal cross-section on the centre row:
// a 1-pixel pen at opacity a covers about a × 255 in total.
double ringAlpha(const QImage& img, int radius)
{
    const int cy = img.height() / 2;
    // The ring crosses the centre row at this x; three pixels either side catch its anti-aliased
    // edge. In a 200-pixel-wide image radius 40 gives 140 and the window 137 to 143.
    const int x0 = img.width() / 2 + radius;
    int sum = 0;
    for (int x = x0 - 3; x <= x0 + 3; ++x)
        sum += qAlpha(img.pixel(x, cy));
    return sum / 255.0;
}

// Counts the timer and paint events a widget receives.
class EventCounter : public QObject
{
public:
    int timers = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        timers += event->type() == QEvent::Timer ? 1 : 0;
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so the widget still animates while it is counted.
        return false;
    }
};

QImage renderRipple(double angle)
{
    RippleWave wave;
    wave.setAngle(angle);
    QImage img(wave.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    wave.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT
private:
    // Deletes the folder tree when the test object goes, so the paths below stay valid for the
    // whole run.
    QTemporaryDir m_tmp;
    QString m_three, m_one, m_empty;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QDir d(m_tmp.path());
        d.mkpath("three");
        d.mkpath("one");
        d.mkpath("empty");
        m_three = d.filePath("three");
        m_one = d.filePath("one");
        m_empty = d.filePath("empty");
        // Written out of order: frames play in name order.
        writeFrame(m_three + "/v_02.png", Qt::blue);
        writeFrame(m_three + "/v_00.png", Qt::red);
        writeFrame(m_three + "/v_01.png", Qt::green);
        writeFrame(m_one + "/v_00.png", Qt::yellow);
    }

    void framesPlayInNameOrder()
    {
        CWidgetAE ae(m_three);
        QCOMPARE(ae.framePaths().size(), 3);
        QVERIFY(ae.framePaths().at(0).endsWith("v_00.png"));
        QVERIFY(ae.framePaths().at(2).endsWith("v_02.png"));
        QCOMPARE(ae.size(), QSize(200, 200));
        QVERIFY(ae.isRunning());
        // No event loop runs between these renders, so the timer cannot add a paint and the four
        // calls see frames 0, 1, 2 and then 0 again.
        QCOMPARE(centreOf(&ae), QColor(Qt::red));
        QCOMPARE(centreOf(&ae), QColor(Qt::green));
        QCOMPARE(centreOf(&ae), QColor(Qt::blue));
        QCOMPARE(centreOf(&ae), QColor(Qt::red));
    }

    void sameFolderKeepsTimer()
    {
        CWidgetAE ae(m_three);
        const int id = ae.timerId();
        ae.setDir(m_three);
        // An unchanged id shows that naming the current folder again leaves the running timer
        // alone; after stop() the same call must not start it either.
        QCOMPARE(ae.timerId(), id);
        ae.stop();
        ae.setDir(m_three);
        QVERIFY(!ae.isRunning());
    }

    void repaintAfterStopStillAdvances()
    {
        CWidgetAE ae(m_three);
        ae.stop();
        QVERIFY(!ae.isRunning());
        // The paint itself moves the index from 0 to 1, so a stopped timer does not hold the
        // frame.
        QCOMPARE(centreOf(&ae), QColor(Qt::red));
        QCOMPARE(ae.currentIndex(), 1);
        ae.start();
        QVERIFY(ae.isRunning());
    }

    // A frame falls due every 50 ms. While something else wakes the thread
    // (a 15 ms timer here, as the receiver's audio does while recording),
    // the frames are drawn at those wake-ups and the animation's own timer
    // stays quiet; alone, its own timer keeps the rate.
    void framesRideOtherWakeUps_data()
    {
        QTest::addColumn<bool>("others");
        QTest::newRow("alone") << false;
        QTest::newRow("other wake-ups") << true;
    }
    void framesRideOtherWakeUps()
    {
        QFETCH(bool, others);
        CWidgetAE ae(m_three);
        ae.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ae));
        // Nothing is connected to this timer; it exists to wake the event loop. It is precise
        // because a coarse timer may drift by some per cent.
        QTimer wake;
        wake.setTimerType(Qt::PreciseTimer);
        if (others)
            wake.start(15);
        EventCounter counter;
        ae.installEventFilter(&counter);
        // The event loop proper: it sleeps between wake-ups.
        QEventLoop loop;
        // 2000 ms at one frame per 50 ms is 40 frames; the bounds 30 to 44 leave room for lost and
        // extra paints.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        // With other wake-ups, 36 paints would allow 36 / 3 = 12 timer events; alone, at least 30
        // are needed.
        const QString figures = QStringLiteral("frames %1, own timer %2").arg(counter.paints).arg(counter.timers);
        QVERIFY2(counter.paints >= 30 && counter.paints <= 44, qPrintable(figures));
        // On a busy machine a late wake-up can find the frame overdue, and
        // then its own timer fires in the same turn: some, not most.
        if (others)
            QVERIFY2(counter.timers <= counter.paints / 3, qPrintable(figures));
        else
            QVERIFY2(counter.timers >= 30, qPrintable(figures));
    }

    void emptyFolderKeepsFrames_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("empty") << "empty";
        QTest::newRow("missing") << "missing";
        QTest::newRow("no folder") << "";
    }
    void emptyFolderKeepsFrames()
    {
        QFETCH(QString, which);
        const QString folder = which == "empty" ? m_empty
                                                : which == "missing" ? m_tmp.path() + "/nowhere" : QString();
        CWidgetAE ae(m_three);
        // Starts after the widget is built, so the message found must come from setDir.
        LogCapture log;
        ae.setDir(folder);
        QVERIFY(log.contains("AE Dir is Empty!"));
        // The old frame list survives the refused folder, but the timer is stopped.
        QCOMPARE(ae.framePaths().size(), 3);
        QVERIFY(!ae.isRunning());
    }

    void emptyWidgetPaintsNothing()
    {
        LogCapture log;
        CWidgetAE ae(m_empty);
        ae.resize(50, 50);
        QCOMPARE(centreOf(&ae).alpha(), 0);
        QCOMPARE(ae.currentIndex(), 0);
        QVERIFY(!ae.isRunning());
    }

    // A shorter folder after a longer one starts at its first frame.
    void shorterFolderRestartsAtFirstFrame()
    {
        CWidgetAE ae(m_three);
        centreOf(&ae);
        centreOf(&ae);
        // Index 2 would be out of range in a folder of one frame, so setDir has to reset it. The
        // single frame then wraps from 0 to 0.
        QCOMPARE(ae.currentIndex(), 2);
        ae.setDir(m_one);
        QCOMPARE(ae.currentIndex(), 0);
        QCOMPARE(centreOf(&ae), QColor(Qt::yellow));
        QCOMPARE(centreOf(&ae), QColor(Qt::yellow));
    }

    void unreadableFrameStillAdvances()
    {
        QTemporaryDir dir;
        writeFrame(dir.path() + "/a.png", Qt::red);
        QFile bad(dir.path() + "/b.png");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        CWidgetAE ae(dir.path());
        QCOMPARE(centreOf(&ae), QColor(Qt::red));
        // b.png comes second by name and cannot be decoded: that turn stays transparent, yet the
        // index moves on and wraps to 0.
        QCOMPARE(centreOf(&ae).alpha(), 0);
        QCOMPARE(ae.currentIndex(), 0);
    }

    void frameSizeFixesWidget()
    {
        CWidgetAE ae(m_three);
        ae.setFrameSize(QSize(30, 30));
        QCOMPARE(ae.size(), QSize(30, 30));
        QCOMPARE(ae.minimumSize(), QSize(30, 30));
        QCOMPARE(ae.maximumSize(), QSize(30, 30));
    }

    void ringOpacities_data()
    {
        // Ring n lags by n × 180 / 7 degrees, about 25.7 each. Counted from there, opacity climbs
        // to 1 at 360 / 7 (51.4), holds, and falls to 0 between 720 / 7 (102.9) and 1080 / 7
        // (154.3). Ring 5 at 250 is 121.4 degrees into its own course, which gives 32.9 / 51.4,
        // about 0.64.
        QTest::addColumn<int>("ring");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("opacity");
        QTest::newRow("angle 0") << 0 << 0.0 << 0.0;
        QTest::newRow("ring 0 at 30") << 0 << 30.0 << 30.0 * 7 / 360;
        QTest::newRow("ring 1 at 30") << 1 << 30.0 << (30.0 - 180.0 / 7) * 7 / 360;
        QTest::newRow("ring 2 at 30") << 2 << 30.0 << 0.0;
        QTest::newRow("full") << 0 << 80.0 << 1.0;
        QTest::newRow("fading") << 0 << 140.0 << (1080.0 / 7 - 140) / (360.0 / 7);
        QTest::newRow("gone") << 0 << 154.3 << 0.0;
        QTest::newRow("last ring late") << 5 << 250.0 << (1080.0 / 7 - (250 - 5 * 180.0 / 7)) / (360.0 / 7);
    }
    void ringOpacities()
    {
        QFETCH(int, ring);
        QFETCH(double, angle);
        QFETCH(double, opacity);
        // An absolute margin, since several rows expect 0, where a relative comparison is of no
        // use.
        QVERIFY(qAbs(RippleWave::ringOpacity(ring, angle) - opacity) < 1e-9);
    }

    void rippleRingAlphaAtSampleAngle()
    {
        const QImage still = renderRipple(0);
        QCOMPARE(ringAlpha(still, 40), 0.0);
        QCOMPARE(ringAlpha(still, 55), 0.0);
        // The disc is drawn in every case.
        QCOMPARE(QColor(still.pixel(100, 100 - 20)), QColor(75, 151, 247));

        const QImage img = renderRipple(30);
        // Ring 0 at 30 degrees: 30 × 7 / 360 = 0.583. Ring 1 lags by 25.7, leaving 4.3 × 7 / 360 =
        // 0.083. The margins absorb anti-aliasing and 8-bit alpha.
        QVERIFY2(qAbs(ringAlpha(img, 40) - 0.583) < 0.06, qPrintable(QString::number(ringAlpha(img, 40))));
        QVERIFY2(qAbs(ringAlpha(img, 55) - 0.083) < 0.04, qPrintable(QString::number(ringAlpha(img, 55))));
        // The window around 62 is 59 to 65, just past the 52 to 58 read for radius 55, so nothing
        // of that ring may spill into it.
        QCOMPARE(ringAlpha(img, 62), 0.0);
        const QColor ring = img.pixelColor(140, 100);
        QVERIFY(ring.alpha() > 0);
    }

    void loadingAnimControls()
    {
        LoadingAnimBase anim;
        // Shown first, because starting a hidden widget leaves its animation paused.
        anim.show();
        QCOMPARE(anim.size(), QSize(200, 200));
        QCOMPARE(anim.animation()->duration(), 2000);
        QCOMPARE(anim.animation()->loopCount(), -1);
        QCOMPARE(anim.animation()->state(), QAbstractAnimation::Stopped);
        anim.exec(); // a fresh widget animates 0 to 360
        QCOMPARE(anim.animation()->state(), QAbstractAnimation::Running);
        QCOMPARE(anim.animation()->endValue().toDouble(), 360.0);
        // 500 of 2000 ms is a quarter turn, 90 degrees. One ms more gives 90.18, which an angle
        // rounded to whole degrees would miss.
        anim.animation()->setCurrentTime(500);
        QCOMPARE(anim.angle(), 90.0);
        anim.animation()->setCurrentTime(501);
        QVERIFY(anim.angle() > 90.0 && anim.angle() < 91.0);
        anim.exec();
        QCOMPARE(anim.animation()->state(), QAbstractAnimation::Stopped);
        anim.start();
        anim.animation()->pause();
        anim.exec(); // paused counts as running
        QCOMPARE(anim.animation()->state(), QAbstractAnimation::Stopped);
        anim.start();
        anim.stop();
        QCOMPARE(anim.animation()->state(), QAbstractAnimation::Stopped);
    }

    // The animation runs only while it can be seen: it holds while its
    // window is hidden, goes on when it shows, and one started while hidden
    // waits to be shown.
    void loadingAnimHoldsWhileHidden()
    {
        QWidget window;
        auto* anim = new LoadingAnimBase(&window);
        window.show();
        anim->start();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Running);
        window.hide();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Paused);
        window.show();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Running);
        // Stopped before hiding, so the pause seen next comes from start() on a hidden widget and
        // not from hide().
        anim->stop();
        anim->hide();
        anim->start();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Paused);
        anim->show();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Running);
        anim->stop();
        QCOMPARE(anim->animation()->state(), QAbstractAnimation::Stopped);
    }
};

QTEST_MAIN(TestAnimation)
#include "test_animation.moc"
