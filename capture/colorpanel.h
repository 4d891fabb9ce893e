#pragma once
#include <QColor>
#include <QWidget>

class ColorItem;
class PointSizeWidget;
class QPushButton;

// The capture view's panel for new annotations: pen width, fill toggle,
// current colour and twenty swatches.
class ColorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);

    ColorItem* currentItem() const { return m_current; }
    PointSizeWidget* pointSizeWidget() const { return m_pointSize; }
    QPushButton* fillButton() const { return m_fill; }
    void setFillShown(bool on);
    void retranslate();

signals:
    void colorPicked(QColor color);       // a swatch was clicked
    void currentColorClicked();           // the current-colour item was clicked
    void pointSizeChanged(int pointSize);
    void fillClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    ColorItem* m_current;
    PointSizeWidget* m_pointSize;
    QPushButton* m_fill;
};
