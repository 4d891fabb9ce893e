#pragma once
// Exported by Qt Widgets (used by its own drop shadows): blurs blurImage
// (its alpha channel only, with alphaOnly) and draws it with p.
#include <QtWidgets/qtwidgetsglobal.h>

class QImage;
class QPainter;

QT_BEGIN_NAMESPACE
Q_WIDGETS_EXPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality,
                                   bool alphaOnly, int transposed = 0);
QT_END_NAMESPACE
