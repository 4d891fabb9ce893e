#include "widgets/anim/loadinganim.h"

#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>

LoadingAnimBase::LoadingAnimBase(QWidget* parent) : QWidget(parent)
{
    m_animation = new QPropertyAnimation(this, "angle", this);
    m_animation->setDuration(2000);
    m_animation->setLoopCount(-1);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    setFixedSize(200, 200);
}

void LoadingAnimBase::setAngle(double angle)
{
    m_angle = angle;
    update();
}

void LoadingAnimBase::exec()
{
    if (m_animation->state() != QAbstractAnimation::Stopped)
        stop();
    else
        start();
}

void LoadingAnimBase::start()
{
    // Doubles, so that the angle runs smoothly rather than in whole degrees.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->start();
    // Not seen: it waits for the widget to show (see showEvent).
    if (!isVisible())
        m_animation->pause();
}

// The animation's timer wakes the program sixty times a second: it runs only
// while the widget can be seen, and holds while it (or its window, or the
// page it is on) is hidden.
void LoadingAnimBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_animation->state() == QAbstractAnimation::Paused)
        m_animation->resume();
}

void LoadingAnimBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->pause();
}

void LoadingAnimBase::stop()
{
    m_animation->stop();
}

RippleWave::RippleWave(QWidget* parent) : LoadingAnimBase(parent) {}

namespace {
const int kRadii[6] = {40, 55, 62, 71, 82, 95};
}

int RippleWave::ringRadius(int ring)
{
    return ring >= 0 && ring < 6 ? kRadii[ring] : 0;
}

double RippleWave::ringOpacity(int ring, double angle)
{
    const double a = angle - ring * 180.0 / 7.0;
    if (!(a > 0 && a < 1080.0 / 7.0))
        return 0;
    if (a < 360.0 / 7.0)
        return a / (360.0 / 7.0);
    if (a > 720.0 / 7.0)
        return (1080.0 / 7.0 - a) / (360.0 / 7.0);
    return 1;
}

void RippleWave::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2, height() / 2);
    const QColor blue(75, 151, 247);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const double opacity = ringOpacity(i, angle());
        if (opacity <= 0)
            continue;
        QColor c = blue;
        c.setAlphaF(opacity);
        p.setPen(QPen(c, 1));
        p.drawEllipse(QPoint(0, 0), kRadii[i], kRadii[i]);
    }
    p.setBrush(blue);
    p.setPen(QPen(blue, 2));
    p.drawEllipse(QRect(-30, -30, 60, 60));
    const QImage image(QStringLiteral(":/resources/icons/arcticons--google-find-device.png"));
    if (!image.isNull())
        p.drawImage(-image.width() / 2, -image.height() / 2, image);
}
