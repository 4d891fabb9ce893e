/*
 * Paints check boxes and radio buttons by hand as a text with an icon-font glyph before or after
 * it. Checkbox and Radio share setup and painting and differ in the glyphs they pass;
 * QAbstractButton handles the clicks and keeps the checked state that the painting reads.
 */
#include "widgets/el/checkbox.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"

#include <QPainter>

namespace el {

QColor checkGlyphColour(bool enabled, bool checked)
{
    // Disabled goes before checked: a disabled, checked button is grey and only its glyph tells
    // that it is checked.
    if (!enabled)
        return QColor(QStringLiteral("#C0C4CC"));
    return QColor(checked ? QStringLiteral("#409eff") : QStringLiteral("#606266"));
}

namespace {

void paintCheckable(QAbstractButton* b, int iconFirst, int checkedCode, int checkedStyle,
                    int uncheckedCode, int uncheckedStyle)
{
    QPainter p(b);
    const bool checked = b->isChecked();
    const QColor colour = checkGlyphColour(b->isEnabled(), checked);
    p.setPen(colour);
    const QFont font = kitFont();
    p.setFont(font);
    const int w = QFontMetrics(font).boundingRect(b->text()).width();
    // For a text 50 wide, the glyph first means glyph at 4 to 20 and text at 24 to 74; otherwise
    // the text is at 4 to 54 and the glyph at 58 to 74. Both fit the hinted width of 80.
    const QRect textRect(iconFirst ? 24 : 4, 0, w, b->height());
    p.drawText(textRect, Qt::AlignCenter, b->text());

    QVariantMap options;
    options.insert(QStringLiteral("color"), colour);
    const QIcon icon = checked ? Awesome::instance()->icon(checkedStyle, checkedCode, options)
                               : Awesome::instance()->icon(uncheckedStyle, uncheckedCode, options);
    const int x = iconFirst ? 4 : w + 8;
    const int y = (b->height() - 16) / 2 + 1;
    p.drawPixmap(x, y, icon.pixmap(16, 16));
}

void setupCheckable(QAbstractButton* b, const QString& text)
{
    b->setText(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setCheckable(true);
}

} // namespace

Checkbox::Checkbox(const QString& text, int iconFirst, QWidget* parent)
    : QAbstractButton(parent), m_iconFirst(iconFirst)
{
    setupCheckable(this, text);
}

QSize Checkbox::sizeHint() const
{
    return textButtonSizeHint(text());
}

void Checkbox::paintEvent(QPaintEvent*)
{
    paintCheckable(this, m_iconFirst, 0xf14a, fa::fa_solid, 0xf0c8, fa::fa_regular);
}

// Nothing here makes radios exclude each other: the owner has to group them or turn on
// autoExclusive.
Radio::Radio(const QString& text, int iconFirst, QWidget* parent)
    : QAbstractButton(parent), m_iconFirst(iconFirst)
{
    setupCheckable(this, text);
}

QSize Radio::sizeHint() const
{
    return textButtonSizeHint(text());
}

void Radio::paintEvent(QPaintEvent*)
{
    paintCheckable(this, m_iconFirst, 0xf192, fa::fa_solid, 0x004f, fa::fa_regular);
}

} // namespace el
