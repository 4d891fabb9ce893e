#pragma once
#include "base/inifileinf.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QString>

// Replaces option.ini in the program directory with exactly these options.
inline void replaceOptions(const QHash<QString, QString>& options)
{
    QFile::remove(IniFileInf::optionFilePath());
    QSettings s(IniFileInf::optionFilePath(), QSettings::IniFormat);
    for (auto it = options.begin(); it != options.end(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}
