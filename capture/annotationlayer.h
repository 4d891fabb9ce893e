#pragma once
#include "capture/capturetool.h"

#include <QPixmap>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

namespace capture {

// The annotations of one capture, one list per tool. They are painted lines
// first, then rectangles, then ellipses.
class AnnotationLayer
{
public:
    CaptureTool* add(ToolKind kind, const QPoint& start, const QPen& pen, const QBrush& brush);
    CaptureTool* last(ToolKind kind) const;
    void removeLast(ToolKind kind);
    int count(ToolKind kind) const;
    void paint(QPainter& painter) const;

private:
    static int index(ToolKind kind);
    std::vector<std::unique_ptr<CaptureTool>> m_items[3];
};

// The delivered picture: the part of the screen image under the selection
// (in the image's own pixels, `ratio` per logical pixel) with the annotations
// painted over it, and nothing of the capture view's frame or panels.
QPixmap renderSelection(const QPixmap& screen, const QRectF& selection, const AnnotationLayer& annotations,
                        qreal ratio);

} // namespace capture
