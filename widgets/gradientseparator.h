#pragma once
#include <QWidget>

// A thin line that fades out towards both ends: a gradient along its length
// from light grey to a darker grey in the middle and back.
class GradientSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit GradientSeparator(bool vertical = false, QWidget* parent = nullptr);

    bool isVertical() const { return m_vertical; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_vertical;
};
