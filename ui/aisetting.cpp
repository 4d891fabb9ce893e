#include "ui/aisetting.h"

AiSetting::AiSetting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("AiSetting"), tr("智能设置"), parent)
{
}

void AiSetting::refresh() {}
