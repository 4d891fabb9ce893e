#pragma once
#include "capture/rectangletool.h"

namespace capture {

// The ellipse inscribed in the rectangle spanned by the two points.
class EllipseTool : public RectangleTool
{
public:
    using RectangleTool::RectangleTool;
    ToolKind kind() const override { return ToolKind::Ellipse; }
    void paint(QPainter& painter) const override;
};

} // namespace capture
