/*
 * Holds a pen width that the wheel steps by one per event; each step is clamped, announced through
 * wheelscrolled() and followed by a repaint that draws the dot.
 */
#include "capture/pointsizewidget.h"

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

PointSizeWidget::PointSizeWidget(int pointSize, QWidget* parent)
    : QLabel(parent), m_pointSize(std::clamp(pointSize, kMin, kMax))
{
    setFixedSize(32, 32);
    m_centre = QPoint(width() / 2, height() / 2);
    setStyleSheet(QStringLiteral("background-color:rgb(0, 122, 204);"));
}

int PointSizeWidget::dotRadius(int pointSize)
{
    // Size 2 gives 1.4, cut to 1 and raised to 2; size 16 gives 11, a 22-pixel dot that fits the
    // 32-pixel widget.
    return std::max(2, int(pointSize * 0.7));
}

void PointSizeWidget::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        m_pointSize = std::min(m_pointSize + 1, kMax);
    else
        m_pointSize = std::max(m_pointSize - 1, kMin);
    emit wheelscrolled(m_pointSize);
    update();
}

void PointSizeWidget::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::white);
    const int r = dotRadius(m_pointSize);
    painter.drawEllipse(m_centre, r, r);
    setToolTip(QString::number(m_pointSize));
}
