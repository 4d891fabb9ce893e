#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

// Geometry of the capture selection: which handle the pointer is over, the
// cursor it shows, resizing by a handle (mirroring it when the rectangle turns
// inside out) and moving inside the screen. Pure functions, no widgets.
namespace capture {

// The screen is cut into nine regions by lines 10 pixels inside each edge of
// the selection; the outer regions reach to the screen's borders.
enum Region {
    NoRegion = -1,
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Inside = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

constexpr double kHandleMargin = 10.0;

// The rectangle spanned by two points, normalised (top-left = the minima).
QRectF spannedRect(const QPointF& a, const QPointF& b);

// Left column wins over the right one, top row over the bottom one, so a
// selection narrower or lower than 20 pixels still has a left (top) handle.
int hoverRegion(const QRectF& selection, const QPointF& pos);

// A handle shows its resize cursor with no tool chosen and the forbidden
// cursor with one; inside shows the move cursor, or the arrow with a tool.
Qt::CursorShape regionCursor(int region, bool toolChosen);

// Cursor of a handle while it is dragged (the same as its hover cursor).
inline Qt::CursorShape handleCursor(int region) { return regionCursor(region, false); }

// The handle's region after the rectangle turned inside out on one or both
// axes: left and right (top and bottom) handles swap.
int mirroredRegion(int region, bool flippedX, bool flippedY);

struct Resize
{
    QRectF selection;  // normalised
    int region;        // the handle that continues the drag
};

// Moves the edges of the handle `region` to `pos`; when an edge passes the
// opposite one the rectangle is normalised and the handle mirrored.
Resize resizeSelection(const QRectF& selection, int region, const QPointF& pos);

// Moves the selection by (dx, dy), each axis on its own, keeping it within
// the screen: a move past an edge stops flush against it.
QRectF moveSelection(const QRectF& selection, double dx, double dy, const QSizeF& screen);

// The selection's pixels as whole numbers (x, y, width, height truncated).
QRect truncatedRect(const QRectF& selection);

} // namespace capture
