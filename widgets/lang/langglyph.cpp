/*
 * Draws one icon-font character twice, in a normal and an active colour, and returns both pixmaps
 * as one QIcon. The font is registered on first use and its family name is kept for later calls.
 */
#include "widgets/lang/langglyph.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace {

QString solidFamily()
{
    static QString family;
    static bool loaded = false;
    // The flag is set before loading, so a failed load is not retried; the family then stays empty
    // and drawGlyph returns a transparent pixmap.
    if (!loaded) {
        loaded = true;
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/resources/fonts/fontawesome/fa-solid-900.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            family = families.first();
    }
    return family;
}

QPixmap drawGlyph(uint codePoint, const QColor& color, const QSize& size, qreal dpr)
{
    QPixmap pix(size * dpr);
    // The buffer is in device pixels, but painting uses logical units: 30 x 30 at ratio 2 gives 60
    // x 60 pixels.
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    const QString family = solidFamily();
    if (family.isEmpty())
        return pix;
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(qRound(size.height() * 0.9));
    QPainter p(&pix);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
               QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
    return pix;
}

} // namespace

QIcon languageGlyphIcon(uint codePoint, const QColor& color, const QColor& activeColor,
                        const QSize& size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QIcon icon;
    icon.addPixmap(drawGlyph(codePoint, color, size, dpr), QIcon::Normal);
    icon.addPixmap(drawGlyph(codePoint, activeColor, size, dpr), QIcon::Active);
    return icon;
}
