/*
 * Draws a frame's drop shadow while the frame's parent paints, using one event filter installed on
 * both widgets. Events of the frame keep the watched parent current and ask it to repaint; the
 * parent's Paint event then draws the cached picture at position(). picture() builds that image in
 * steps (silhouette, padding, blur, tint) and keeps it until the frame's size or style changes.
 */
#include "widgets/el/frameshadow.h"

#include "widgets/el/blurimage.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace el {

// The frame must not be null: it becomes the QObject parent and is used at once.
FrameShadow::FrameShadow(QWidget* frame, const QColor& color, const QPoint& offset, qreal blurRadius)
    : QObject(frame), m_frame(frame), m_color(color), m_offset(offset), m_radius(blurRadius)
{
    frame->installEventFilter(this);
    watchParent();
}

QPoint FrameShadow::position() const
{
    // The picture exceeds the frame by the rounded-up radius on each side, so it starts that much
    // further up and left. A frame at (14, 14) with offset (0, 2) and radius 14 gives (0, 2).
    const int pad = int(std::ceil(m_radius));
    return m_frame->geometry().topLeft() + m_offset - QPoint(pad, pad);
}

const QImage& FrameShadow::picture()
{
    if (!m_picture.isNull() && m_pictureSize == m_frame->size())
        return m_picture;
    m_pictureSize = m_frame->size();
    ++m_pictures;
    // As Qt's drop shadow draws it: the frame's shape, its alpha blurred,
    // then filled with the shadow's colour.
    const QImage shape = silhouette();
    const qreal dpr = shape.devicePixelRatioF();
    const int pad = int(std::ceil(m_radius));
    // Leaves room for the blur to spread: a 100 x 50 frame with radius 14 needs 128 x 78, times
    // the pixel ratio.
    QImage padded((m_pictureSize + QSize(2 * pad, 2 * pad)) * dpr, QImage::Format_ARGB32_Premultiplied);
    padded.setDevicePixelRatio(dpr);
    padded.fill(Qt::transparent);
    {
        QPainter p(&padded);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(pad, pad), shape);
    }
    QImage blurred(padded.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(dpr);
    blurred.fill(Qt::transparent);
    {
        QPainter p(&blurred);
        qt_blurImage(&p, padded, m_radius, false, true);
    }
    {
        QPainter p(&blurred);
        // SourceIn keeps the blurred alpha and scales it by the colour's own, so a colour of alpha
        // 64 yields at most 64.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRect(QPoint(0, 0), blurred.size() / dpr), m_color);
    }
    m_picture = blurred;
    return m_picture;
}

QImage FrameShadow::silhouette() const
{
    const qreal dpr = m_frame->devicePixelRatioF();
    QImage shape(m_frame->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(dpr);
    shape.fill(Qt::transparent);
    QPainter p(&shape);
    // A style sheet's rounded corners thus shape the shadow; without a styled background the whole
    // rectangle counts.
    if (m_frame->testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(m_frame);
        m_frame->style()->drawPrimitive(QStyle::PE_Widget, &option, &p, m_frame);
    } else {
        p.fillRect(m_frame->rect(), Qt::black);
    }
    return shape;
}

void FrameShadow::watchParent()
{
    QWidget* parent = m_frame->parentWidget();
    if (parent == m_parent)
        return;
    // The filter follows the frame to its new parent; QPointer has already turned m_parent null if
    // the old one was destroyed.
    if (m_parent)
        m_parent->removeEventFilter(this);
    m_parent = parent;
    if (m_parent)
        m_parent->installEventFilter(this);
}

void FrameShadow::updateParent()
{
    if (m_parent)
        m_parent->update();
}

bool FrameShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::ParentChange:
            watchParent();
            updateParent();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::StyleChange:
            // A new style can change the shape at an unchanged size, which the size test in
            // picture() would miss.
            if (event->type() == QEvent::StyleChange)
                m_picture = QImage();
            updateParent();
            break;
        default:
            break;
        }
    } else if (watched == m_parent && event->type() == QEvent::Paint && m_frame->isVisibleTo(m_parent)) {
        // Below the parent's children: the parent paints before them.
        QPainter p(m_parent);
        p.drawImage(position(), picture());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace el
