/*
 * Computes the selection rectangle from plain numbers, keeping no state between calls. Regions are
 * numbered row * 3 + column, so hit test, mirroring and resizing all work on a row and a column
 * from 0 to 2, each axis apart. resizeSelection() returns the region to pass to the next call of
 * the same drag.
 */
#include "capture/selectiongeometry.h"

#include <QRect>

#include <algorithm>

namespace capture {

QRectF spannedRect(const QPointF& a, const QPointF& b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

int hoverRegion(const QRectF& selection, const QPointF& pos)
{
    int column = 1;
    if (pos.x() < selection.left() + kHandleMargin)
        column = 0;
    else if (pos.x() > selection.right() - kHandleMargin)
        column = 2;
    int row = 1;
    if (pos.y() < selection.top() + kHandleMargin)
        row = 0;
    else if (pos.y() > selection.bottom() - kHandleMargin)
        row = 2;
    // With a selection from x 100 to 300, x 295 is column 2; in the middle row that gives 1 * 3 +
    // 2 = 5, Right.
    return row * 3 + column;
}

Qt::CursorShape regionCursor(int region, bool toolChosen)
{
    if (region == Inside)
        return toolChosen ? Qt::ArrowCursor : Qt::SizeAllCursor;
    if (region < TopLeft || region > BottomRight)
        return Qt::ArrowCursor;
    if (toolChosen)
        return Qt::ForbiddenCursor;
    switch (region) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

int mirroredRegion(int region, bool flippedX, bool flippedY)
{
    if (region < TopLeft || region > BottomRight || region == Inside)
        return region;
    int row = region / 3;
    int column = region % 3;
    // 0 and 2 swap, and the middle column stays 1.
    if (flippedX)
        column = 2 - column;
    if (flippedY)
        row = 2 - row;
    return row * 3 + column;
}

Resize resizeSelection(const QRectF& selection, int region, const QPointF& pos)
{
    double left = selection.left(), top = selection.top();
    double right = selection.right(), bottom = selection.bottom();
    if (region < TopLeft || region > BottomRight || region == Inside)
        return {selection, region};
    const int row = region / 3;
    const int column = region % 3;
    if (column == 0)
        left = pos.x();
    else if (column == 2)
        right = pos.x();
    if (row == 0)
        top = pos.y();
    else if (row == 2)
        bottom = pos.y();
    // Compared before normalising, which would hide the crossing. Dragging the Left handle of a
    // selection from 100 to 300 to x 350 gives left 350 > right 300, so the result spans 300 to
    // 350 and Left becomes Right.
    const bool flippedX = left > right;
    const bool flippedY = top > bottom;
    return {spannedRect(QPointF(left, top), QPointF(right, bottom)), mirroredRegion(region, flippedX, flippedY)};
}

QRectF moveSelection(const QRectF& selection, double dx, double dy, const QSizeF& screen)
{
    QRectF moved = selection;
    // Kept at 0 or more, since std::clamp needs a lower bound that is not above the upper; a
    // selection wider than the screen then sits at 0.
    const double maxLeft = std::max(0.0, screen.width() - selection.width());
    const double maxTop = std::max(0.0, screen.height() - selection.height());
    moved.moveLeft(std::clamp(selection.left() + dx, 0.0, maxLeft));
    moved.moveTop(std::clamp(selection.top() + dy, 0.0, maxTop));
    return moved;
}

QRect truncatedRect(const QRectF& selection)
{
    return QRect(int(selection.x()), int(selection.y()), int(selection.width()), int(selection.height()));
}

} // namespace capture
