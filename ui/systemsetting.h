#pragma once
#include "ui/placeholderpage.h"

// The software settings page: interface language, version and update, start
// with the system, the log-file switch and upload, the mouse's firmware and
// serial number.
class SystemSetting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit SystemSetting(QWidget* parent = nullptr);
    // The mouse's serial number and firmware version.
    void setDeviceInfo(const QString& sn, const QString& ver);

signals:
    // The log-file switch changed.
    void logSwitchSign(bool checked);
};
