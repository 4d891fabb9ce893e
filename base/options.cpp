/*
 * Reads fall back in two steps: an empty stored value becomes the key's table default, then ptt()
 * and asrMode() replace values they cannot use with that same default.
 */
#include "base/options.h"

namespace Options {

QString defaultValue(const QString& key)
{
    for (const OptionDefault& d : kOptionDefaults) {
        if (key == QLatin1String(d.key))
            return QString::fromLatin1(d.absent);
    }
    return QString();
}

QString get(const QString& key)
{
    const QString value = IniFileInf::getValue(key);
    if (!value.isEmpty())
        return value;
    const QString absent = defaultValue(key);
    return absent.isEmpty() ? value : absent;
}

void set(const QString& key, const QString& value)
{
    IniFileInf::setValue(key, value);
}

int ptt()
{
    bool ok = false;
    const int value = get(OptionKey::ptt).toInt(&ok);
    // "abc" fails the conversion and gives 0; any integer that fits passes unchanged, 7 included.
    return ok ? value : defaultValue(QLatin1String(OptionKey::ptt)).toInt();
}

QString asrMode()
{
    const QString value = get(OptionKey::asrMode);
    return value == QLatin1String("Single") ? value : defaultValue(QLatin1String(OptionKey::asrMode));
}

} // namespace Options
