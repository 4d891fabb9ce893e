/*
 * Keeps a short window of audio samples and paints it as a line. appendChunk fills the deque as
 * chunks arrive from the device, the mouse and wheel handlers change offset and scale, and
 * paintEvent maps sample indexes to pixels from those two values. Each of these ends in update(),
 * so painting happens later from the state at that time.
 */
#include "dispatch/waveformwidget.h"

#include "device/mousedevice.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>

struct WaveformWidget::Private {
    std::deque<qint16> samples;
    double scale = 0.2; // horizontal pixels per sample
    double offset = 0.0; // index of the sample drawn at x 0
    QPoint lastPos;
};

namespace {
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 50.0;
constexpr double kZoomStep = 1.2;

void appendSamples(std::deque<qint16>& out, const QByteArray& pcm)
{
    const auto* p = reinterpret_cast<const uchar*>(pcm.constData());
    // Reads whole pairs of bytes; an odd last byte would be left out.
    for (int i = 0; i + 1 < pcm.size(); i += 2)
        out.push_back(qFromLittleEndian<qint16>(p + i));
}
} // namespace

WaveformWidget::WaveformWidget(QWidget* parent) : QWidget(parent), d(new Private)
{
    // The widget follows the mouse's audio from its construction on, shown
    // or not; this connection is the only way the audio reaches it.
    if (auto* mouse = qobject_cast<MouseDevice*>(
            HIDDevice::createDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654"))))
        connect(mouse, &MouseDevice::onAudioData, this, &WaveformWidget::appendChunk);
}

// Defined here because QScopedPointer needs the complete Private type to delete it.
WaveformWidget::~WaveformWidget() = default;

const std::deque<qint16>& WaveformWidget::samples() const
{
    return d->samples;
}

double WaveformWidget::scale() const
{
    return d->scale;
}

double WaveformWidget::offset() const
{
    return d->offset;
}

void WaveformWidget::appendChunk(const QByteArray& pcm)
{
    if (pcm.size() == kFrameSamples * 2) {
        // The oldest frame goes before the new one is added, so the window stays at 480. Sizes
        // move in steps of 120 or jump to 480, which is why testing for equality is enough.
        if (int(d->samples.size()) == kWindowSamples)
            d->samples.erase(d->samples.begin(), d->samples.begin() + kFrameSamples);
        appendSamples(d->samples, pcm);
    } else if (pcm.size() == kWindowSamples * 2) {
        d->samples.clear();
        appendSamples(d->samples, pcm);
    }
    update();
}

void WaveformWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        d->lastPos = event->pos();
}

void WaveformWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int dx = event->pos().x() - d->lastPos.x();
    // Dividing by the scale turns pixels into samples: at 0.2, a drag of 10 pixels to the right
    // moves the view back 50 samples.
    d->offset -= dx / d->scale;
    const double upper = double(d->samples.size()) - width() / d->scale;
    // When the samples do not fill the width, upper is negative and the outer max pins the offset
    // to 0. With 480 samples, a width of 400 and scale 1, the offset stops at 80.
    d->offset = std::max(0.0, std::min(d->offset, upper));
    d->lastPos = event->pos();
    update();
}

void WaveformWidget::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        d->scale *= kZoomStep;
    else
        d->scale /= kZoomStep;
    d->scale = std::max(std::min(d->scale, kMaxScale), kMinScale);
    update();
}

void WaveformWidget::paintEvent(QPaintEvent*)
{
    if (d->samples.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::transparent);
    const int mid = height() / 2;
    QPainterPath path;
    bool started = false;
    for (size_t i = 0; i < d->samples.size(); ++i) {
        const double x = (double(i) - d->offset) * d->scale;
        if (x < 0)
            continue;
        // x grows with the index, so nothing after this sample can be visible.
        if (x > width())
            break;
        // Full scale maps to half the height: at height 200, sample 16384 gives y 50 and sample 0
        // gives y 100.
        const double y = mid - d->samples[i] / 32768.0 * mid;
        if (!started) {
            path.moveTo(x, y);
            started = true;
        } else {
            path.lineTo(x, y);
        }
    }
    p.setPen(QPen(QBrush(QColor(0, 0, 128, 255)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawPath(path);
}
