#pragma once
#include <QColor>
#include <QLabel>

// A 25x25 colour swatch of the capture tool's colour panel; framed while
// the pointer is over it, and reporting every click.
class ColorItem : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kSize = 25;

    // The size argument is kept for callers; the swatch is always 25x25.
    explicit ColorItem(const QColor& color, int size = kSize, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    bool isHovered() const { return m_hovered; }

signals:
    void itemClicked(QColor color);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_size = kSize;
    bool m_hovered = false;
};
