#pragma once
#include <QAbstractButton>

namespace el {

// A check box drawn with icon-font glyphs (square-check / square).
class Checkbox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Checkbox(const QString& text = QString(), int iconFirst = 0, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iconFirst;
};

// A radio button drawn with icon-font glyphs (circle-dot / ring). Not
// auto-exclusive: put radios in a QButtonGroup.
class Radio : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Radio(const QString& text = QString(), int iconFirst = 0, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iconFirst;
};

// The colour both draw their glyph and text in.
QColor checkGlyphColour(bool enabled, bool checked);

} // namespace el
