#pragma once
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace el {

// The drop shadow of a frame, drawn by the frame's parent beneath it from a
// picture made once per size of the frame. Unlike a graphics effect on the
// frame, it leaves the frame's own painting alone: a child that repaints
// (an animation, a text) repaints its own rectangle, and nothing is blurred
// again. The parent is expected to paint nothing of its own below the frame
// (a translucent window). The shadow belongs to the frame and goes with it.
class FrameShadow : public QObject
{
    Q_OBJECT
public:
    FrameShadow(QWidget* frame, const QColor& color, const QPoint& offset, qreal blurRadius);

    // The shadow's picture for the frame's present size, and where it goes
    // in the parent's coordinates; made anew only after a resize.
    const QImage& picture();
    QPoint position() const;
    // How often the picture was made (tests).
    int pictureCount() const { return m_pictures; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchParent();
    void updateParent();
    // The area the frame covers, as its style paints its background.
    QImage silhouette() const;

    QWidget* m_frame;
    QPointer<QWidget> m_parent;
    QColor m_color;
    QPoint m_offset;
    qreal m_radius;
    QImage m_picture;
    QSize m_pictureSize;
    int m_pictures = 0;
};

} // namespace el
