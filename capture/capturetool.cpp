/*
 * Builds annotation tools and holds their shared state: two points, a pen and a brush. create()
 * picks the subclass for a kind, and setEnd() later moves the end point.
 */
#include "capture/capturetool.h"

#include "capture/ellipsetool.h"
#include "capture/linetool.h"
#include "capture/rectangletool.h"

namespace capture {

QPen annotationPen(const QColor& color, int width)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Both points begin at `start`, so a new tool counts as a click until setEnd() moves it.
CaptureTool::CaptureTool(const QPoint& start, const QPen& pen, const QBrush& brush)
    : m_start(start), m_end(start), m_pen(pen), m_brush(brush)
{
}

CaptureTool::~CaptureTool() = default;

std::unique_ptr<CaptureTool> CaptureTool::create(ToolKind kind, const QPoint& start, const QPen& pen,
                                                 const QBrush& brush)
{
    switch (kind) {
    case ToolKind::Line:
        // A line has no area to fill, so the brush is dropped.
        return std::make_unique<LineTool>(start, pen);
    case ToolKind::Rectangle:
        return std::make_unique<RectangleTool>(start, pen, brush);
    case ToolKind::Ellipse:
        return std::make_unique<EllipseTool>(start, pen, brush);
    case ToolKind::None:
        break;
    }
    return nullptr;
}

} // namespace capture
