#include "base/inifileinf.h"

#include "base/appdir.h"
#include "base/stringini.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QThread>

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

// QSettings guards each write with "<file>.lock", which names its owner, and
// takes over a lock whose owner has died at once. A program killed between
// creating that file and writing its owner into it leaves it empty, and
// QLockFile then waits for its 30 s stale time before every later write
// goes on. The owner is written right after the file is made, so a lock
// still empty a second after it was made is such a remnant; a younger one
// is given the rest of that second to fill or go.
void removeEmptyStaleLock(const QString& file)
{
    const QString path = file + QStringLiteral(".lock");
    for (;;) {
        const QFileInfo lock(path);
        if (!lock.exists() || lock.size() != 0)
            return;
        if (lock.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000) {
            qWarning() << "empty lock left by an interrupted write removed:" << path;
            QFile::remove(path);
            return;
        }
        QThread::msleep(20);
    }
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
    removeEmptyStaleLock(optionFilePath());
    QSettings s(optionFilePath(), stringini::format());
    s.setValue(key, value);
    syncAndReport(s);
}

void IniFileInf::saveAll(const QHash<QString, QString>& values)
{
    removeEmptyStaleLock(optionFilePath());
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
    removeEmptyStaleLock(cmdKeyFilePath());
    QSettings s(cmdKeyFilePath(), stringini::format());
    s.setValue(QStringLiteral("cmdkey"), value);
    syncAndReport(s);
}
