#pragma once
#include <QHash>
#include <QObject>
#include <QString>

// Access to the persistent options: option.ini (user options) and
// cmdkey.ini (voice instructions) in the program directory. Every call opens
// its own QSettings object, so it may be used from several threads. The
// files hold text only, in Qt's INI syntax (stringini.h): UTF-8 written by
// hand reads as such, and a value that is not text is refused, not read.
class IniFileInf : public QObject
{
    Q_OBJECT
public:
    static QString getValue(const QString& key);
    static void setValue(const QString& key, const QString& value);
    static void saveAll(const QHash<QString, QString>& values);
    static QString getCmdKey();
    static void setCmdKey(const QString& value);

    static QString optionFilePath();
    static QString cmdKeyFilePath();

private:
    IniFileInf() = delete;
};
