#pragma once
#include "capture/capturetool.h"

#include <QRectF>

namespace capture {

// A rectangle spanned by the two points, filled with the brush.
class RectangleTool : public CaptureTool
{
public:
    using CaptureTool::CaptureTool;
    ToolKind kind() const override { return ToolKind::Rectangle; }
    void paint(QPainter& painter) const override;
    QRectF rect() const;
};

} // namespace capture
