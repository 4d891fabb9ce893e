#pragma once
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// A captured image pinned on top of the desktop: frameless, moved by
// dragging with the left button, zoomed with the wheel, closed (and
// destroyed) through its right-click menu.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMargin = 6;

    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    // Covers `rect` plus the margin on each side.
    void place(const QRect& rect);
    int zoomLevel() const { return m_zoomLevel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void zoom(bool in);

    int m_zoomLevel = 10;
    double m_scale = 1.0;
    QPixmap m_image;
    QPoint m_pressOffset;
    bool m_pressed = false;
};
