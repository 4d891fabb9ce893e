#pragma once
#include <QBrush>
#include <QPen>
#include <QPoint>

#include <memory>

class QPainter;

namespace capture {

enum class ToolKind { None, Line, Rectangle, Ellipse };

// The pen of a new annotation: solid, square caps, bevel joins.
QPen annotationPen(const QColor& color, int width);

// One annotation drawn by dragging from a start point to an end point. Each
// drawing tool is a small subclass that only knows how to paint itself.
class CaptureTool
{
public:
    CaptureTool(const QPoint& start, const QPen& pen, const QBrush& brush);
    virtual ~CaptureTool();
    CaptureTool(const CaptureTool&) = delete;
    CaptureTool& operator=(const CaptureTool&) = delete;

    virtual ToolKind kind() const = 0;
    virtual void paint(QPainter& painter) const = 0;

    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }
    void setEnd(const QPoint& end) { m_end = end; }
    // Pressed and released at the same point: nothing was drawn.
    bool isClick() const { return m_start == m_end; }
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }

    static std::unique_ptr<CaptureTool> create(ToolKind kind, const QPoint& start, const QPen& pen,
                                               const QBrush& brush);

protected:
    QPoint m_start;
    QPoint m_end;
    QPen m_pen;
    QBrush m_brush;
};

} // namespace capture
