/*
 * Shows a pinned picture in a frameless window that is kMargin larger on each side, the margin
 * holding a fading frame. Painting stretches the picture to the window, so zoom() works by
 * resizing alone. Dragging uses the offset stored at the press, and m_pressed ties a move to a
 * press that began here.
 */
#include "capture/imageview.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() destroys the object, so it must live on the heap, and pointers to it end with the
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
}

void ImageView::setImage(const QPixmap& image)
{
    m_image = image;
    // Pixels become logical units: 300x150 pixels at a ratio of 1.5 are 200x100, and the window
    // becomes 212x112.
    const QSize logical = image.isNull() ? QSize() : (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    resize(logical.width() + 2 * kMargin, logical.height() + 2 * kMargin);
}

void ImageView::place(const QRect& rect)
{
    setGeometry(rect.x() - kMargin, rect.y() - kMargin, rect.width() + 2 * kMargin, rect.height() + 2 * kMargin);
}

void ImageView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRect(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin), m_image);
    // A frame fading outwards from the image's edge.
    static const int alphas[] = {50, 40, 30, 20, 10, 0};
    for (int i = 0; i < 6; ++i) {
        // In a 212x112 window the first frame is 200x100 at (6, 6) with alpha 50, the fifth
        // 208x108 at (2, 2) with alpha 10.
        const int inset = kMargin - i;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRect(inset, inset, width() - 2 * inset, height() - 2 * inset);
        QColor color(30, 144, 255);
        color.setAlpha(alphas[i]);
        painter.setPen(color);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (!isMaximized()) {
        if (event->button() == Qt::LeftButton) {
            // Pressing at (530, 340) in a window at (500, 300) stores (30, 40); a drag to (600,
            // 400) then moves the window to (570, 360).
            m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        } else if (event->button() == Qt::RightButton) {
            QMenu menu(this);
            QAction* closeAction = menu.addAction(tr("关闭"));
            closeAction->setObjectName(QStringLiteral("closeAction"));
            // Closed after the menu's own loop: the window goes once this
            // handler has returned.
            if (menu.exec(event->globalPos()) == closeAction)
                close();
        }
    }
    event->ignore();
    m_pressed = true;
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isMaximized() && (event->buttons() & Qt::LeftButton) && m_pressed)
        move(event->globalPos() - m_pressOffset);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    // The window sets no override cursor, so it restores none either.
    event->ignore();
    m_pressed = false;
}

void ImageView::wheelEvent(QWheelEvent* event)
{
    if (!testAttribute(Qt::WA_UnderMouse))
        return;
    zoom(event->angleDelta().y() > 0);
}

// Steps the level by one, not below 1, and resizes from the present size by the ratio of the two
// levels. From level 10 to 11 the factor is 1.1, so 212x112 becomes 233x123.
void ImageView::zoom(bool in)
{
    const int oldLevel = m_zoomLevel;
    int level = 1;
    if (in)
        level = oldLevel + 1;
    else if (oldLevel >= 2)
        level = oldLevel - 1;
    m_scale = double(level) / oldLevel;
    if (oldLevel > 0)
        resize(int(width() * m_scale), int(height() * m_scale));
    m_zoomLevel = level;
}
