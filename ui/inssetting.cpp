#include "ui/inssetting.h"

InsSetting::InsSetting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("InsSetting"), tr("云指令设置"), parent)
{
}
