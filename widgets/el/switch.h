/*
 * Declares a switch that keeps its thumb's place apart from its checked state, so that the two can
 * differ while the animation runs.
 */
#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class QPropertyAnimation;

namespace el {

// An animated toggle switch. stateChanged gives 2 when switched on and 0
// when off: once per click, and on every setChecked (also when the value
// does not change).
class Switch : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int thumbPosition READ thumbPosition WRITE setThumbPosition NOTIFY thumbPositionChanged)
public:
    explicit Switch(QWidget* parent = nullptr);
    Switch(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    int thumbPosition() const { return m_thumbPosition; }
    // Written by the animation on each step; it moves the thumb without changing the checked
    // state.
    void setThumbPosition(int position);
    QPropertyAnimation* animation() const { return m_animation; }

    // Thumb end positions.
    static constexpr int kOnPosition = 36;
    // Space reserved for the switch beside its text; it matches both horizontal margins plus
    // m_switchHeight (8 + 8 + 26).
    static constexpr int kSwitchWidth = 42;

signals:
    void stateChanged(int state);
    void thumbPositionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void applyState();

    double m_trackRadius = 6.0;
    double m_thumbRadius = 13.0;
    double m_thumbInset = 2.0;
    int m_switchHeight = 26;
    // Insets of the track within the switch area; painting adds 2 more at top and bottom.
    int m_marginLeft = 8, m_marginTop = 4, m_marginRight = 8, m_marginBottom = 4;
    QColor m_trackOnColour{QStringLiteral("#13CE66")};
    QColor m_trackOffColour{QStringLiteral("#D3D7D4")};
    QColor m_thumbOnColour{Qt::white};
    QColor m_thumbOffColour{Qt::white};
    QColor m_trackDisabledColour{Qt::gray};
    QColor m_thumbDisabledColour{Qt::white};
    double m_trackDisabledOpacity = 0.25;
    double m_textDisabledOpacity = 0.25;
    QPropertyAnimation* m_animation = nullptr;
    // In half pixels, from 0 (off) to kOnPosition.
    int m_thumbPosition = 0;
    // Rendered once in the constructor, for the pixel ratio at that time.
    QPixmap m_thumbShadow;
    // Set while the base class toggles, to keep checkStateSet() silent.
    bool m_inNextCheckState = false;
};

} // namespace el
