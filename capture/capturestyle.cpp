/*
 * Supplies the style sheets and tinted icons of the capture buttons. A toggle's state is shown by
 * swapping the resting sheet for the selected one as a whole.
 */
#include "capture/capturestyle.h"

#include "widgets/el/awesome.h"

#include <QVariantMap>

namespace capture {

QString buttonStyle()
{
    return QStringLiteral(
        "QPushButton { background-color: rgb(255, 255, 255);  margin: 5px;border-radius:10px;}"
        "QPushButton:hover { background-color: #F5F5F5;margin: 5px; color: rgb(0, 0, 0);border: 1px solid "
        "#DCDCDC;border-radius:10px; }"
        "QPushButton:pressed { background-color: #F5F5F5;margin: 5px; color: rgb(255, 255, 255);border: 1px solid "
        "#DCDCDC;border-radius:10px; }");
}

// Has no hover rule, so a selected button looks the same under the pointer; the 5px margin matches
// the resting sheet and keeps the face in place.
QString selectedButtonStyle()
{
    return QStringLiteral("margin: 5px;border: 1px solid #DCDCDC;background-color:#F5F5F5;border-radius:10px;");
}

QIcon glyphIcon(int codePoint)
{
    QVariantMap options;
    options.insert(QStringLiteral("color"), QColor(0x40, 0x9e, 0xff));
    options.insert(QStringLiteral("color-active"), QColor(0x66, 0xb1, 0xff));
    return el::Awesome::instance()->icon(fa::fa_solid, codePoint, options);
}

} // namespace capture
