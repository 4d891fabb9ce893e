#include "base/inifileinf.h"

#include "base/appdir.h"
#include "base/stringini.h"

#include <QDebug>
#include <QSettings>
#include <QStringList>

namespace {

// Every file is read as text only (stringini): a damaged value is refused
// instead of being turned into some other type.
QString readString(QSettings& s, const QString& key)
{
    return s.value(key).toString();
}

void syncAndReport(QSettings& s)
{
    s.sync();
    if (s.status() != QSettings::NoError)
        qWarning() << "option write failed:" << s.fileName() << s.status();
}

} // namespace

QString IniFileInf::optionFilePath()
{
    return appDir() + QStringLiteral("/option.ini");
}

QString IniFileInf::cmdKeyFilePath()
{
    return appDir() + QStringLiteral("/cmdkey.ini");
}

QString IniFileInf::getValue(const QString& key)
{
    QSettings s(optionFilePath(), stringini::format());
    const QString value = readString(s, key);
    qDebug().noquote().nospace() << "get key:" << key << "," << value;
    return value;
}

void IniFileInf::setValue(const QString& key, const QString& value)
{
    qDebug().noquote().nospace() << "保存配置:" << key << "," << value;
    if (getValue(key) == value) {
        qDebug().noquote() << "数值一样不修改文件";
        return;
    }
    QSettings s(optionFilePath(), stringini::format());
    s.setValue(key, value);
    syncAndReport(s);
}

void IniFileInf::saveAll(const QHash<QString, QString>& values)
{
    QSettings s(optionFilePath(), stringini::format());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        qDebug().noquote() << "保存配置:" << it.key() << "," << it.value();
        s.setValue(it.key(), it.value());
    }
    syncAndReport(s);
}

QString IniFileInf::getCmdKey()
{
    QSettings s(cmdKeyFilePath(), stringini::format());
    return readString(s, QStringLiteral("cmdkey"));
}

void IniFileInf::setCmdKey(const QString& value)
{
    QSettings s(cmdKeyFilePath(), stringini::format());
    s.setValue(QStringLiteral("cmdkey"), value);
    syncAndReport(s);
}
