#pragma once
#include "capture/capturetool.h"

namespace capture {

// A straight line between the two points.
class LineTool : public CaptureTool
{
public:
    LineTool(const QPoint& start, const QPen& pen) : CaptureTool(start, pen, Qt::NoBrush) {}
    ToolKind kind() const override { return ToolKind::Line; }
    void paint(QPainter& painter) const override;
};

} // namespace capture
