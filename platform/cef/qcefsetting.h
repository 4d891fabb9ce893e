#pragma once
#include <QColor>

// Per-view browser settings.
class QCefSetting
{
public:
    void setBackgroundColor(const QColor& color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }

    // Kept for callers; Qt WebEngine paints at the display's rate.
    void setWindowlessFrameRate(int fps) { m_frameRate = fps; }
    int windowlessFrameRate() const { return m_frameRate; }

private:
    QColor m_background; // invalid: the configuration's colour
    int m_frameRate = 0;
};
