/*
 * Shows one colour as a pixmap and reports presses on it. setColor() renders the swatch, the base
 * label draws it, and paintEvent() adds a frame on top while m_hovered, kept by the enter and
 * leave events, is set.
 */
#include "capture/coloritem.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

ColorItem::ColorItem(const QColor& color, int size, QWidget* parent) : QLabel(parent)
{
    Q_UNUSED(size)
    setFixedSize(m_size, m_size);
    setCursor(Qt::PointingHandCursor);
    setColor(color);
}

void ColorItem::setColor(const QColor& color)
{
    m_color = color;
    // The image starts with undefined pixels; the rectangle below covers it completely.
    QImage image(m_size, m_size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawRect(0, 0, m_size, m_size);
    painter.end();
    setPixmap(QPixmap::fromImage(image));
    update();
}

// Fires on press, not release, and for every mouse button, with the colour signal before the plain
// one.
void ColorItem::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    emit itemClicked(m_color);
    emit clicked();
}

void ColorItem::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    m_hovered = true;
    update();
}

void ColorItem::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_hovered = false;
    update();
}

void ColorItem::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(QBrush(Qt::gray, Qt::SolidPattern), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // At 25 pixels this is a 23x23 rectangle one pixel in, which the 2.5-wide pen is centred on.
    painter.drawRect(1, 1, m_size - 2, m_size - 2);
}
