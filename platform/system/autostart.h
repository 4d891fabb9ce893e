#pragma once
#include <QString>
#include <QStringList>

// Starting a program with the user's session: the stand-in for a value under
// the Run key of the current user. Each entry is an XDG autostart file,
// $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when the variable is
// not set), whose Exec line starts the program by its quoted path, through
// env when variables are set for it.
namespace platform {

// What an entry starts: the program, with variables ("NAME=value") set in
// its environment.
struct AutostartCommand
{
    QString program;
    QStringList environment;
    bool operator==(const AutostartCommand& o) const
    {
        return program == o.program && environment == o.environment;
    }
    bool operator!=(const AutostartCommand& o) const { return !(*this == o); }
};

QString autostartFolder();
QString autostartEntryPath(const QString& name);

// True when the folder exists or can be created and accepts new files.
bool isAutostartWritable();

// The program path an entry starts; empty when there is no entry or its
// Exec line cannot be read.
QString autostartValue(const QString& name);
// The whole command of an entry (an empty program as above).
AutostartCommand autostartCommand(const QString& name);
// Writes the entry for the program, with the variables set for it; false
// when the file cannot be written.
bool setAutostartValue(const QString& name, const QString& programPath, const QStringList& environment = {});
// Removes the entry; true when no entry remains.
bool removeAutostartValue(const QString& name);

// The Exec value that starts programPath with no arguments: the path in
// double quotes, with the characters the desktop-entry format reserves
// escaped; with variables, env "NAME=value"... before it. execCommand reads
// such a value back, execProgramPath its program (empty when it is not one
// of these forms).
QString execLineFor(const QString& programPath, const QStringList& environment = {});
AutostartCommand execCommand(const QString& execValue);
QString execProgramPath(const QString& execValue);

} // namespace platform
