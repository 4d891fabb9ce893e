#pragma once
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

// The program's INI files (option.ini, cmdkey.ini, service.ini) as a
// QSettings format that holds plain text only. The files stay in Qt's INI
// syntax (sections, escapes, quotes, lists), so files written by Qt's own
// INI format read the same; but nothing in them is turned into another
// type: a value Qt would read as a serialised variant, a date, a rectangle
// and the like is refused (its key reads as absent, and the log names the
// key), so a damaged file cannot make the reader build huge objects.
// Text in the file is UTF-8 (a file that is not valid UTF-8 is read as
// Latin-1); Qt's \x escapes are read as well. Writing escapes what is not
// ASCII as Qt does, so Qt's reader reads the files too.
namespace stringini {

// The format to pass to QSettings (registered on first use; thread-safe).
QSettings::Format format();

struct Parsed
{
    QSettings::SettingsMap values; // "key" or "section/key" -> QString
    QStringList refused;           // keys whose value is not text
};

// The values of an INI file's bytes.
Parsed parse(const QByteArray& data);
// The bytes of an INI file holding these values (each as text).
QByteArray serialise(const QSettings::SettingsMap& values);

} // namespace stringini
