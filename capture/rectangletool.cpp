/*
 * Draws the rectangle between the two drag points, normalised by spannedRect() so any drag
 * direction works.
 */
#include "capture/rectangletool.h"

#include "capture/selectiongeometry.h"

#include <QPainter>

namespace capture {

QRectF RectangleTool::rect() const
{
    return spannedRect(m_start, m_end);
}

void RectangleTool::paint(QPainter& painter) const
{
    painter.setPen(m_pen);
    painter.setBrush(m_brush);
    painter.drawRect(rect());
}

} // namespace capture
