/*
 * Keeps drawn annotations in one list per tool kind and renders the selected part of a screen
 * image with them on top. index() turns a kind into a list slot, and its callers treat -1 as
 * nothing to do. renderSelection() copies the screen first, then lets paint() draw over it.
 */
#include "capture/annotationlayer.h"

#include "capture/selectiongeometry.h"

#include <QPainter>

namespace capture {

int AnnotationLayer::index(ToolKind kind)
{
    switch (kind) {
    case ToolKind::Line:
        return 0;
    case ToolKind::Rectangle:
        return 1;
    case ToolKind::Ellipse:
        return 2;
    case ToolKind::None:
        break;
    }
    return -1;
}

// The layer keeps ownership. The returned pointer survives growth of the list, because the tools
// live on the heap, and ends with removeLast() or the layer.
CaptureTool* AnnotationLayer::add(ToolKind kind, const QPoint& start, const QPen& pen, const QBrush& brush)
{
    const int i = index(kind);
    if (i < 0)
        return nullptr;
    m_items[i].push_back(CaptureTool::create(kind, start, pen, brush));
    return m_items[i].back().get();
}

CaptureTool* AnnotationLayer::last(ToolKind kind) const
{
    const int i = index(kind);
    return i < 0 || m_items[i].empty() ? nullptr : m_items[i].back().get();
}

void AnnotationLayer::removeLast(ToolKind kind)
{
    const int i = index(kind);
    if (i >= 0 && !m_items[i].empty())
        m_items[i].pop_back();
}

int AnnotationLayer::count(ToolKind kind) const
{
    const int i = index(kind);
    return i < 0 ? 0 : int(m_items[i].size());
}

void AnnotationLayer::paint(QPainter& painter) const
{
    for (const auto& list : m_items)
        for (const auto& item : list)
            item->paint(painter);
}

QPixmap renderSelection(const QPixmap& screen, const QRectF& selection, const AnnotationLayer& annotations,
                        qreal ratio)
{
    const QRect area = truncatedRect(selection);
    if (area.isEmpty() || screen.isNull())
        return QPixmap();
    if (ratio <= 0)
        ratio = 1;
    // Logical units become image pixels: at ratio 1.5 an area at (10, 20) of 100x50 gives a source
    // at (15, 30) of 150x75.
    const QRect source(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                       qRound(area.height() * ratio));
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that it draws in logical units: the 150x75 image is
    // addressed as 100x50.
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRectF(0, 0, area.width(), area.height()), screen, QRectF(source));
    // Annotations share the selection's coordinates; this shift puts one at (10, 20) on the
    // picture's origin.
    painter.translate(-area.topLeft());
    annotations.paint(painter);
    painter.end();
    return QPixmap::fromImage(out);
}

} // namespace capture
