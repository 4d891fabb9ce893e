/*
 * Styles push buttons through style sheets and icon-font glyphs. A button's type picks its colours
 * and its style picks the corner radius; both are applied once, in the constructor, and not
 * stored. The sheet is composed by the static styleSheetFor, which takes the backgrounds from a
 * table indexed by type, while the size hint depends on the text alone.
 */
#include "widgets/el/button.h"
#include "widgets/el/awesome.h"

#include <QFontMetrics>

namespace el {

QFont kitFont(int pixelSize)
{
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPixelSize(pixelSize);
    return f;
}

QSize textButtonSizeHint(const QString& text)
{
    if (text.isEmpty())
        return QSize(40, 40);
    // Measured in kitFont, not the widget's own font: a text 56 pixels wide gives 86 by 40. A
    // button restyled with a larger font gets no extra room from this.
    return QSize(QFontMetrics(kitFont()).boundingRect(text).width() + 30, 40);
}

namespace {

struct Colours
{
    const char* normal;
    const char* hover;
    const char* pressed;
};

// Indexed by ButtonType, so the rows must keep the enum's order; a new type needs a row here and a
// wider range check in styleSheetFor.
const Colours kBackgrounds[] = {
    {"#ffffff", "#ecf5ff", "#ecf5ff"}, // BT_Default
    {"#409eff", "#66b1ff", "#3a8ee6"}, // BT_Primary
    {"#67c23a", "#85ce61", "#5daf34"}, // BT_Success
    {"#e6a23c", "#ebb563", "#cf9236"}, // BT_Warning
    {"#f56c6c", "#f78989", "#dd6161"}, // BT_Danger
    {"#909399", "#a6a9ad", "#82848a"}, // BT_Info
};

} // namespace

// The parts are appended in order, and of equally specific rules the later one wins, so pressed
// comes after hover to show while the mouse is over the button. The radius of 20 is half the
// hinted height of 40, which gives fully round ends. A type outside the enum gets white text but
// no background rule, and an unknown style gets no radius.
QString Button::styleSheetFor(int type, int style)
{
    QString s = QStringLiteral("QPushButton {font-family: Microsoft YaHei; font-size: 14px;}");
    if (style == BS_Default)
        s += QStringLiteral("QPushButton { border-radius: 4px; }");
    else if (style == BS_Round || style == BS_Circle)
        s += QStringLiteral("QPushButton { border-radius: 20px; }");
    if (type == BT_Default) {
        s += QStringLiteral("QPushButton { border: 1px solid #dcdfe6; }"
                            "QPushButton:pressed { border: 1px solid #c6e2ff; }"
                            "QPushButton { color: #606266; }"
                            "QPushButton:hover { color: #409eff; }"
                            "QPushButton:pressed { color: #409eff; }");
    } else {
        s += QStringLiteral("QPushButton { border: none; }"
                            "QPushButton { color: #ffffff; }");
    }
    if (type >= BT_Default && type <= BT_Info) {
        const Colours& c = kBackgrounds[type];
        s += QStringLiteral("QPushButton { background: %1; }"
                            "QPushButton:hover { background: %2; }"
                            "QPushButton:pressed { background: %3; }")
                 .arg(QLatin1String(c.normal), QLatin1String(c.hover), QLatin1String(c.pressed));
    }
    return s;
}

Button::Button(const QString& text, ButtonType type, ButtonStyle style, QWidget* parent)
    : QPushButton(text, parent)
{
    setupStyle(type, style);
}

Button::Button(const QString& text, int iconCode, ButtonType type, ButtonStyle style, QWidget* parent)
    : QPushButton(text, parent)
{
    setupIcon(iconCode, type);
    setupStyle(type, style);
    // Without a text the glyph stands alone, and the minimum keeps a layout from squeezing the
    // button below the 40 by 40 of its size hint.
    if (text.isEmpty())
        setMinimumSize(40, 40);
}

Button::Button(int iconCode, ButtonType type, ButtonStyle style, QWidget* parent)
    : Button(QString(), iconCode, type, style, parent)
{
}

// The glyph follows the text colours of styleSheetFor: grey turning blue for BT_Default, white for
// the coloured types.
void Button::setupIcon(int iconCode, ButtonType type)
{
    QVariantMap options;
    if (type == BT_Default) {
        options.insert(QStringLiteral("color"), QColor(QStringLiteral("#606266")));
        options.insert(QStringLiteral("color-active"), QColor(QStringLiteral("#409eff")));
    } else {
        options.insert(QStringLiteral("color"), QColor(Qt::white));
        options.insert(QStringLiteral("color-active"), QColor(Qt::white));
    }
    setIcon(Awesome::instance()->icon(fa::fa_solid, iconCode, options));
}

void Button::setupStyle(ButtonType type, ButtonStyle style)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(styleSheetFor(type, style));
}

QSize Button::sizeHint() const
{
    return textButtonSizeHint(text());
}

} // namespace el
