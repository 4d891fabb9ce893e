/*
 * Draws a straight line from the start to the end point with the stored pen.
 */
#include "capture/linetool.h"

#include <QPainter>

namespace capture {

void LineTool::paint(QPainter& painter) const
{
    painter.setPen(m_pen);
    painter.drawLine(m_start, m_end);
}

} // namespace capture
