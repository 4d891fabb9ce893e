/*
 * Implements a toggle whose thumb slides between two end positions. Clicks arrive through
 * nextCheckState() and programmatic changes through checkStateSet(); both lead to applyState(),
 * which starts the animation and announces the state. The animation writes the thumbPosition
 * property, and each write schedules a repaint in which paintEvent() turns the position into
 * pixels.
 */
#include "widgets/el/switch.h"
#include "widgets/el/button.h"

#include "widgets/el/blurimage.h"

#include <QEasingCurve>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>

namespace el {

Switch::Switch(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    // The name must match the Q_PROPERTY, since the animation calls setThumbPosition() through it.
    m_animation = new QPropertyAnimation(this, "thumbPosition", this);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);

    // The shadow is drawn and blurred once here, so that animation frames just copy a pixmap. It
    // is 26 pixels square, with a circle of radius 13 - 2 = 11 that leaves space for the blur.
    const int side = int(2 * m_thumbRadius);
    const qreal dpr = devicePixelRatioF();
    QImage circle(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    circle.setDevicePixelRatio(dpr);
    circle.fill(Qt::transparent);
    {
        QPainter p(&circle);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        const qreal r = m_thumbRadius - m_thumbInset;
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    }
    QImage blurred(circle.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(dpr);
    blurred.fill(Qt::transparent);
    {
        QPainter p(&blurred);
        qt_blurImage(&p, circle, 4 * m_thumbInset, true, false);
    }
    m_thumbShadow = QPixmap::fromImage(blurred);
}

Switch::Switch(const QString& text, QWidget* parent) : Switch(parent)
{
    setText(text);
}

QSize Switch::sizeHint() const
{
    // The switch takes 8 + 8 + 26 = 42 pixels, equal to kSwitchWidth; a text 50 wide makes the
    // hint 92 x 26.
    return QSize(m_marginLeft + m_marginRight + m_switchHeight + fontMetrics().horizontalAdvance(text()),
                 m_switchHeight);
}

void Switch::setThumbPosition(int position)
{
    m_thumbPosition = position;
    update();
    emit thumbPositionChanged();
}

void Switch::applyState()
{
    m_animation->stop();
    // Starting from the present position lets a toggle in mid-slide turn back without a jump.
    m_animation->setStartValue(m_thumbPosition);
    // (8 + 8) * 2 + 4 = 36, which has to stay equal to kOnPosition, the place where a disabled
    // switch draws its thumb.
    m_animation->setEndValue(isChecked() ? (m_marginLeft + m_marginRight) * 2 + 4 : 0);
    m_animation->start();
    // Sent as the slide begins, not when it ends.
    emit stateChanged(isChecked() ? 2 : 0);
}

void Switch::checkStateSet()
{
    // A programmatic click() toggles through nextCheckState, which calls
    // setChecked and so this; that change is announced once, there.
    if (m_inNextCheckState)
        return;
    applyState();
}

void Switch::nextCheckState()
{
    m_inNextCheckState = true;
    // The base class flips the checked state, so applyState() below reads the new value.
    QAbstractButton::nextCheckState();
    m_inNextCheckState = false;
    applyState();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);

    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const QRect area = ltr ? QRect(0, 0, kSwitchWidth, m_switchHeight)
                           : QRect(width() - kSwitchWidth, 0, kSwitchWidth, m_switchHeight);
    // With the default sizes the track is 26 x 14 at (8, 6).
    const QRect track = area.adjusted(m_marginLeft, m_marginTop + 2, -m_marginRight, -(m_marginBottom + 2));
    int pos = m_thumbPosition;
    // A disabled switch ignores the animation and shows an end position.
    if (!isEnabled())
        pos = isChecked() ? kOnPosition : 0;
    // Positions count half pixels: from 0 to 36 the centre moves from x = 12 to x = 30. The
    // direction is the same in right-to-left layouts.
    const qreal cx = track.left() + 4 + pos / 2.0;
    const qreal cy = track.top() + track.height() / 2.0;

    if (isEnabled()) {
        p.setBrush(isChecked() ? m_trackOnColour : m_trackOffColour);
        p.drawRoundedRect(track, m_trackRadius, m_trackRadius);
    } else {
        p.setOpacity(m_trackDisabledOpacity);
        p.setBrush(m_trackDisabledColour);
        p.drawRoundedRect(track, m_trackRadius, m_trackRadius);
        // Restored so that the thumb stays opaque on the faded track.
        p.setOpacity(1.0);
    }
    // The 26-pixel shadow is centred on the thumb but set 1 pixel lower.
    p.drawPixmap(QPointF(cx - 13, cy - 12), m_thumbShadow);
    if (isEnabled())
        p.setBrush(isChecked() ? m_thumbOnColour : m_thumbOffColour);
    else
        p.setBrush(m_thumbDisabledColour);
    const qreal r = m_thumbRadius - m_thumbInset - 1;
    p.drawEllipse(QPointF(cx, cy), r, r);

    if (!text().isEmpty()) {
        p.setFont(kitFont());
        QRect textRect = rect();
        if (ltr)
            textRect.setLeft(textRect.left() + kSwitchWidth);
        else
            textRect.setRight(textRect.right() - kSwitchWidth);
        if (isEnabled()) {
            p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        } else {
            p.setOpacity(m_textDisabledOpacity);
            p.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
        }
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace el
