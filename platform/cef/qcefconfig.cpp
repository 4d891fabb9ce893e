/*
 * Keeps browser switches in the order they were added, one entry per name: adding a name again
 * replaces its value.
 */
#include "platform/cef/qcefconfig.h"

void QCefConfig::addCommandLineSwitch(const QString& name)
{
    addCommandLineSwitchWithValue(name, QString());
}

void QCefConfig::addCommandLineSwitchWithValue(const QString& name, const QString& value)
{
    for (auto& s : m_switches) {
        if (s.first == name) {
            s.second = value;
            return;
        }
    }
    m_switches.append({name, value});
}
