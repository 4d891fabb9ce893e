/*
 * Draws an ellipse that fills the rectangle from rect(), with the stored pen and brush.
 */
#include "capture/ellipsetool.h"

#include <QPainter>

namespace capture {

void EllipseTool::paint(QPainter& painter) const
{
    painter.setPen(m_pen);
    painter.setBrush(m_brush);
    painter.drawEllipse(rect());
}

} // namespace capture
