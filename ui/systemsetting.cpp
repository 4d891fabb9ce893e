#include "ui/systemsetting.h"

SystemSetting::SystemSetting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("SystemSetting"), tr("软件设置"), parent)
{
}

void SystemSetting::setDeviceInfo(const QString& sn, const QString& ver)
{
    Q_UNUSED(sn)
    Q_UNUSED(ver)
}
