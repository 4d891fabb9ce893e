#include "ui/trasetting.h"

TraSetting::TraSetting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("TraSetting"), tr("翻译设置"), parent)
{
}

void TraSetting::refresh() {}
