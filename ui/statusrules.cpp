/*
 * Maps battery level, link model and product model to resource paths, style and text, and works
 * out where the floating button goes. Nothing here touches a widget. The name returned by
 * linkModeImage is what linkModeStyle expects. Only BatteryWarnings keeps state between calls:
 * once report returns true it stays silent until closed() clears the open flag.
 */
#include "ui/statusrules.h"
#include "base/mousemodels.h"

namespace status {

QString batteryIcon(int level)
{
    if (level < 1 || level > 100)
        return QString();
    if (level >= 95)
        return QStringLiteral(":/resources/icons/battery/battery_100.png");
    // The integer division rounds down to the ten: 94 gives battery_90, while 10 gives battery_10.
    if (level >= 10)
        return QStringLiteral(":/resources/icons/battery/battery_") + QString::number(level / 10)
            + QStringLiteral("0.png");
    return QStringLiteral(":/resources/icons/battery/battery_0.png");
}

bool BatteryWarnings::report(int level)
{
    if (level < 1 || level > 100)
        return false;
    // Above 30 all thresholds are armed again; 26 to 30 leaves lastWarned as it is.
    if (level >= 31) {
        lastWarned = 100;
        return false;
    }
    if (level == 30 || level >= lastWarned || open)
        return false;
    // A warning needs a threshold newly crossed: from 100, level 24 warns, 22 stays silent, and 20
    // warns because 20 < 24.
    for (int t : kThresholds) {
        if (level <= t && t < lastWarned) {
            lastWarned = level;
            open = true;
            return true;
        }
    }
    return false;
}

QString linkModeImage(const QString& productModel, int linkModel)
{
    int number = 0;
    switch (linkModel) {
    case 2: number = 1; break;
    case 3: number = 2; break;
    case 4: number = 3; break;
    case 5: number = 2; break;
    default: return QString();
    }
    const QString family = mousemodel::productHas(productModel, mousemodel::TypeCLinkImages)
        ? QStringLiteral("connect_typec_mode")
        : QStringLiteral("connect_mode");
    return family + QString::number(number);
}

QString linkModeStyle(const QString& imageName)
{
    return QStringLiteral("border-image: url(:/resources/images/product/connect_mode/%1.png)").arg(imageName);
}

QString modelEntryText(const QString& productModel, const QString& displayName, const QString& modelPrefix)
{
    if (mousemodel::productHas(productModel, mousemodel::BareModelEntry))
        return displayName;
    return modelPrefix + displayName;
}

QPoint floatingButtonPosition(const QPoint& pos, const QRect& available, int size)
{
    // With size 40 on a 1920 wide screen at the origin, (1900, 5) gives x 1880 and y 40. The left
    // edge is checked last, so it wins in a narrow area.
    int x = pos.x() + 10;
    if (x + size > available.x() + available.width())
        x = available.x() + available.width() - size;
    if (x < available.x())
        x = available.x();
    int y = pos.y() - size - 10;
    if (y < available.y())
        y = available.y() + size;
    return QPoint(x, y);
}

} // namespace status
