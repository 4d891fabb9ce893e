#pragma once
#include <QLabel>
#include <QPoint>

// The pen width of new annotations, 2 to 16, shown as a white dot and
// changed with the mouse wheel.
class PointSizeWidget : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kMin = 2;
    static constexpr int kMax = 16;

    explicit PointSizeWidget(int pointSize, QWidget* parent = nullptr);
    int pointSize() const { return m_pointSize; }
    // Radius of the dot: at least 2, else 0.7 of the size, truncated.
    static int dotRadius(int pointSize);

signals:
    // Also when the wheel pushed against a limit and the value stayed.
    void wheelscrolled(int point_size);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pointSize;
    QPoint m_centre;
};
