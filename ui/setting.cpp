#include "ui/setting.h"

Setting::Setting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("Setting"), tr("鼠标设置"), parent)
{
}
