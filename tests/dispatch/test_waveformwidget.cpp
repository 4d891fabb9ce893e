/*
 * Feeds known audio into a widget that keeps the latest 480 samples, 16 bits each and
 * little-endian, and checks its window, zoom, panning and drawing. The chunk builders supply the
 * samples, and synthetic wheel and mouse events go straight to the widget through
 * QApplication::sendEvent, so it is never shown. Each test builds its own WaveformWidget, so no
 * scale, offset or samples carry over to the next. The paint tests render into a transparent image
 * and read the alpha of its pixels.
 */
#include "dispatch/waveformwidget.h"

#include <QImage>
#include <QWheelEvent>
#include <QtEndian>
#include <QtMath>
#include <QtTest>

namespace {

// A chunk of `count` samples counting up from `first`.
QByteArray chunk(int count, int first)
{
    // Two bytes per sample, and the loop writes every one, so no uninitialised byte is left.
    // chunk(120, 120) gives 240 bytes holding 120 to 239. Because of the qint16 cast, first + i
    // has to stay at or below 32767.
    QByteArray out(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(qint16(first + i), reinterpret_cast<uchar*>(out.data()) + 2 * i);
    return out;
}

QByteArray constant(int count, qint16 value)
{
    QByteArray out(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(value, reinterpret_cast<uchar*>(out.data()) + 2 * i);
    return out;
}

// With dy 0 the angle delta becomes 120 horizontally and 0 vertically, which is how a test sends a
// purely sideways wheel.
void wheel(QWidget* w, int dy)
{
    QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(dy == 0 ? 120 : 0, dy),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Qt keeps the button that changed apart from the buttons held: a press passes the left button as
// both, a move passes it only in `buttons`.
void mouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, QPointF(x, 10), QPointF(w->mapToGlobal(QPoint(x, 10))), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestWaveformWidget : public QObject
{
    Q_OBJECT
private slots:
    void oneFrameChunksSlideTheWindow()
    {
        WaveformWidget w;
        // One frame is 120 samples, or 240 bytes. The window is full after four, so the last two
        // appends push out samples 0 to 239.
        const int expected[] = {120, 240, 360, 480, 480, 480};
        for (int k = 0; k < 6; ++k) {
            w.appendChunk(chunk(120, k * 120));
            QCOMPARE(int(w.samples().size()), expected[k]);
        }
        // The oldest samples left first: the window holds chunks 2 to 5.
        QCOMPARE(int(w.samples().front()), 240);
        QCOMPARE(int(w.samples().back()), 719);
    }

    void fourFrameChunkReplacesTheWindow()
    {
        WaveformWidget w;
        w.appendChunk(chunk(120, 0));
        // These 960 bytes fill the window on their own, so none of the earlier values 0 to 119 may
        // remain at the front.
        w.appendChunk(chunk(480, 1000));
        QCOMPARE(int(w.samples().size()), 480);
        QCOMPARE(int(w.samples().front()), 1000);
        QCOMPARE(int(w.samples().back()), 1479);
    }

    void otherSizesAreIgnored_data()
    {
        // These sizes are bytes, not samples: 480 here is two frames, while a full window of 480
        // samples takes 960 bytes.
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << 0;
        QTest::newRow("odd") << 241;
        QTest::newRow("two frames") << 480;
        QTest::newRow("three frames") << 720;
        QTest::newRow("five frames") << 1200;
    }
    void otherSizesAreIgnored()
    {
        QFETCH(int, bytes);
        WaveformWidget w;
        w.appendChunk(chunk(120, 7));
        w.appendChunk(QByteArray(bytes, '\x01'));
        QCOMPARE(int(w.samples().size()), 120);
        QCOMPARE(int(w.samples().front()), 7);
    }

    void wheelZoomsWithinLimits()
    {
        WaveformWidget w;
        QCOMPARE(w.scale(), 0.2);
        wheel(&w, 120);
        QCOMPARE(w.scale(), 0.2 * 1.2);
        wheel(&w, -120);
        QCOMPARE(w.scale(), 0.2);
        // A horizontal wheel (no vertical delta) zooms out.
        wheel(&w, 0);
        QCOMPARE(w.scale(), 0.2 / 1.2);
        // The scale starts near 0.167 and three more steps would already give about 0.096, so
        // thirty steps must end at the lower limit.
        for (int i = 0; i < 30; ++i)
            wheel(&w, -120);
        QCOMPARE(w.scale(), 0.1);
        // From 0.1 it takes 35 steps of 1.2 to pass 50, so sixty are enough to reach the upper
        // limit.
        for (int i = 0; i < 60; ++i)
            wheel(&w, 120);
        QCOMPARE(w.scale(), 50.0);
    }

    void dragPans()
    {
        WaveformWidget w;
        w.resize(100, 30);
        w.appendChunk(chunk(480, 0));
        // At the starting scale the 480 samples cover only 96 of the 100 pixels and there is
        // nothing to pan, so the view is zoomed in first.
        for (int i = 0; i < 9; ++i)
            wheel(&w, 120); // scale 0.2 * 1.2^9, about 1.03 pixels per sample
        const double scale = w.scale();
        // Dragging left shows newer samples.
        mouse(&w, QEvent::MouseButtonPress, 80, Qt::LeftButton, Qt::LeftButton);
        mouse(&w, QEvent::MouseMove, 30, Qt::LeftButton);
        QCOMPARE(w.offset(), 50 / scale);
        // Dragging right lowers the offset and stops at 0.
        mouse(&w, QEvent::MouseMove, 40, Qt::LeftButton);
        // The pointer is now 40 pixels left of the press at 80, which leaves an offset of about 39
        // samples.
        QCOMPARE(w.offset(), 40 / scale);
        mouse(&w, QEvent::MouseMove, 300, Qt::LeftButton);
        QCOMPARE(w.offset(), 0.0);
        // Never past the last sample's page.
        mouse(&w, QEvent::MouseMove, -5000, Qt::LeftButton);
        // A page of 100 pixels shows about 97 samples, so the greatest offset is about 383.
        QCOMPARE(w.offset(), 480 - 100 / scale);
        // Without the button nothing moves.
        mouse(&w, QEvent::MouseMove, 300, Qt::NoButton);
        QCOMPARE(w.offset(), 480 - 100 / scale);
    }

    void dragOnShortWindowStaysAtStart()
    {
        WaveformWidget w;
        w.resize(200, 30);
        w.appendChunk(chunk(120, 0)); // 120 samples at 0.2: 24 pixels
        mouse(&w, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
        mouse(&w, QEvent::MouseMove, 10, Qt::LeftButton);
        // The page has room for 200 / 0.2 = 1000 samples and only 120 exist. The limit 120 - 1000
        // is negative, so the offset has to be held at 0.
        QCOMPARE(w.offset(), 0.0);
    }

    // Full positive scale reaches the top, full negative scale the bottom,
    // silence the middle.
    void paintsTheTrace_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("row");
        QTest::newRow("full positive") << 32767 << 0;
        QTest::newRow("silence") << 0 << 20;
        QTest::newRow("full negative") << -32768 << 39;
    }
    void paintsTheTrace()
    {
        QFETCH(int, value);
        QFETCH(int, row);
        WaveformWidget w;
        w.resize(96, 40);
        // 480 equal samples at 0.2 pixels each span all 96 columns, so the trace is one flat line
        // along the expected row.
        w.appendChunk(constant(480, qint16(value)));
        QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the background out, so any alpha above
        // zero comes from the trace.
        w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        int inked = 0;
        for (int x = 0; x < img.width(); ++x)
            inked += qAlpha(img.pixel(x, row)) > 0;
        QVERIFY2(inked > 80, qPrintable(QString::number(inked)));
        const QColor c = img.pixelColor(48, row);
        QCOMPARE(c.red(), 0);
        QCOMPARE(c.green(), 0);
        QVERIFY(c.blue() > 100);
    }

    // A half-scale sine of 120 samples' period: at 0.2 pixels per sample
    // four periods across 96 pixels, between rows 10 and 30 of 40. Each
    // column's ink centres on the sine's value there.
    void paintsASine()
    {
        WaveformWidget w;
        w.resize(96, 40);
        QByteArray pcm(480 * 2, Qt::Uninitialized);
        for (int i = 0; i < 480; ++i)
            qToLittleEndian<qint16>(qint16(qRound(16384 * qSin(2 * M_PI * i / 120.0))),
                                    reinterpret_cast<uchar*>(pcm.data()) + 2 * i);
        w.appendChunk(pcm);
        QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        int top = img.height(), bottom = -1;
        // The first and last columns are skipped, since the trace begins and ends there and may
        // cover them only partly.
        for (int x = 1; x < img.width() - 1; ++x) {
            double weight = 0, sum = 0;
            for (int y = 0; y < img.height(); ++y) {
                const int a = qAlpha(img.pixel(x, y));
                if (a > 0) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
                // The mean of the row centres, weighted by alpha, finds the middle of the ink even
                // where antialiasing spreads it over several rows.
                weight += a;
                sum += a * (y + 0.5);
            }
            QVERIFY2(weight > 0, qPrintable(QString::number(x)));
            // The column's centre divided by 0.2 gives the sample: x = 5 is sample 27.5, where the
            // sine is about 0.99 and the expected row about 10.1. The sine is subtracted because
            // rows count downwards.
            const double expected = 20 - 10 * qSin(2 * M_PI * (x + 0.5) / 0.2 / 120.0);
            QVERIFY2(qAbs(sum / weight - expected) < 2.5,
                     qPrintable(QStringLiteral("x %1: %2, expected %3").arg(x).arg(sum / weight).arg(expected)));
        }
        // The peaks, with the pen's width, and nothing beyond them.
        QVERIFY2(top >= 7 && top <= 10, qPrintable(QString::number(top)));
        QVERIFY2(bottom >= 29 && bottom <= 32, qPrintable(QString::number(bottom)));
    }

    // No samples differs from silence: a window of zeros draws a line on the middle row, an empty
    // one must leave every pixel transparent.
    void emptyWindowPaintsNothing()
    {
        WaveformWidget w;
        w.resize(96, 40);
        QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(qAlpha(img.pixel(x, y)), 0);
    }
};

QTEST_MAIN(TestWaveformWidget)
#include "test_waveformwidget.moc"
