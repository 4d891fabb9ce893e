/*
 * Paints a translucent black gradient over the whole widget, across or down as m_vertical says.
 */
#include "widgets/gradientseparator.h"

#include <QLinearGradient>
#include <QPainter>

GradientSeparator::GradientSeparator(bool vertical, QWidget* parent) : QWidget(parent), m_vertical(vertical)
{
}

void GradientSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The end point follows the current size, so the darkest stop stays in the middle after a
    // resize.
    QLinearGradient g = m_vertical ? QLinearGradient(0, 0, 0, height()) : QLinearGradient(0, 0, width(), 0);
    g.setColorAt(0, QColor(0, 0, 0, 20));
    g.setColorAt(0.5, QColor(0, 0, 0, 50));
    g.setColorAt(1, QColor(0, 0, 0, 20));
    p.fillRect(rect(), g);
}
