#pragma once
#include <QString>

// Starting a program with the user's session: the stand-in for a value under
// the Run key of the current user. Each entry is an XDG autostart file,
// $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when the variable is
// not set), whose Exec line starts the program by its quoted path.
namespace platform {

QString autostartFolder();
QString autostartEntryPath(const QString& name);

// True when the folder exists or can be created and accepts new files.
bool isAutostartWritable();

// The program path an entry starts; empty when there is no entry or its
// Exec line cannot be read.
QString autostartValue(const QString& name);
// Writes the entry for the program; false when the file cannot be written.
bool setAutostartValue(const QString& name, const QString& programPath);
// Removes the entry; true when no entry remains.
bool removeAutostartValue(const QString& name);

// The Exec value that starts programPath with no arguments: the path in
// double quotes, with the characters the desktop-entry format reserves
// escaped. execProgramPath reads such a value back (empty when it is not
// one quoted path).
QString execLineFor(const QString& programPath);
QString execProgramPath(const QString& execValue);

} // namespace platform
