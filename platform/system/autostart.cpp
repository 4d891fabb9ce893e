/*
 * Writes, reads back and removes one desktop-entry file per name in the user's autostart folder.
 * Writing goes from setAutostartValue through execLineFor, which quotes the variables and the
 * program and then escapes the value as a whole; reading goes from autostartCommand through
 * execCommand, which undoes the two layers in reverse order. Change both directions together, or
 * entries already written are no longer recognised. Nothing is kept between calls: the path is
 * worked out anew from the environment and the name.
 */
#include "platform/system/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace platform {

QString autostartFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset, as the XDG base directory specification asks;
    // otherwise the folder would depend on the working directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString autostartEntryPath(const QString& name)
{
    // A slash would make the name a path into another folder, so "a/b" becomes "a_b.desktop".
    QString safe = name;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c.unicode() == 0)
            c = QLatin1Char('_');
    return autostartFolder() + QLatin1Char('/') + safe + QStringLiteral(".desktop");
}

bool isAutostartWritable()
{
    // Asking has a side effect: a missing folder is created, parents included. setAutostartValue
    // relies on this.
    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder))
        return false;
    // mkpath also succeeds for a folder that already exists, whatever its permissions, so these
    // are checked apart.
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

namespace {

// One argument in double quotes: inside them ", `, $ and the backslash
// take a backslash; a literal % is %%.
QString quotedArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A single % would start a field code such as %U in an Exec value. The argument a"b% comes
        // out as "a\"b%%".
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The arguments of an Exec value whose string escapes are undone: quoted
// ones, or plain words; false on an unclosed quote.
bool execArguments(const QString& s, QStringList* arguments)
{
    // i stands at the first unread character; each round skips one space or reads one whole
    // argument. Runs of spaces give no arguments, while "" gives an empty one.
    int i = 0;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString argument;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                const QChar c = s.at(i);
                // Tested before the closing quote, so that \" stays inside the argument.
                if (c == QLatin1Char('\\') && i + 1 < s.size()) {
                    argument += s.at(i + 1);
                    i += 2;
                } else if (c == QLatin1Char('%') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('%')) {
                    argument += c;
                    i += 2;
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    argument += c;
                    ++i;
                }
            }
            // A closing quote must be followed by a space or the end: "a"b is refused instead of
            // being joined or split.
            if (!closed || (i < s.size() && s.at(i) != QLatin1Char(' ')))
                return false;
        } else {
            // In a plain word backslash and % stand for themselves; a quote in the middle refuses
            // the whole value.
            while (i < s.size() && s.at(i) != QLatin1Char(' ')) {
                if (s.at(i) == QLatin1Char('"'))
                    return false;
                argument += s.at(i++);
            }
        }
        *arguments << argument;
    }
    return true;
}

bool isVariable(const QString& assignment)
{
    const int eq = assignment.indexOf(QLatin1Char('='));
    // Refuses both a missing "=" and an empty name.
    if (eq <= 0)
        return false;
    for (int i = 0; i < eq; ++i) {
        const QChar c = assignment.at(i);
        // isLetterOrNumber accepts letters of other scripts too, hence the ASCII limit. A1=x
        // passes, 1A=x does not; the value after the first "=" is not checked.
        if (!(c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetterOrNumber())) || (i == 0 && c.isDigit()))
            return false;
    }
    return true;
}

} // namespace

QString execLineFor(const QString& programPath, const QStringList& environment)
{
    QStringList arguments;
    if (!environment.isEmpty())
        arguments << QStringLiteral("env");
    for (const QString& variable : environment)
        arguments << quotedArgument(variable);
    arguments << quotedArgument(programPath);
    // The value as a whole is a desktop-entry string, whose own escape
    // doubles every backslash.
    QString value = arguments.join(QLatin1Char(' '));
    // Done after the quoting, so the backslashes it added are doubled as well: $ in a path is
    // written as \\$, and one backslash as four.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return value;
}

AutostartCommand execCommand(const QString& execValue)
{
    // Undo the string escape first, then the quoting.
    QString s;
    // Takes \\$ back to \$, which execArguments then reads as $. An unknown escape yields its
    // second character, and a lone backslash at the end is kept.
    for (int i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue.at(i);
        if (c == QLatin1Char('\\') && i + 1 < execValue.size()) {
            const QChar n = execValue.at(++i);
            if (n == QLatin1Char('s')) s += QLatin1Char(' ');
            else if (n == QLatin1Char('n')) s += QLatin1Char('\n');
            else if (n == QLatin1Char('t')) s += QLatin1Char('\t');
            else if (n == QLatin1Char('r')) s += QLatin1Char('\r');
            else s += n;
            continue;
        }
        s += c;
    }
    QStringList arguments;
    if (!execArguments(s, &arguments) || arguments.isEmpty())
        return {};
    // The program is always quoted, so a word is never taken for it.
    if (arguments.size() == 1)
        return s.trimmed().startsWith(QLatin1Char('"')) ? AutostartCommand{arguments.first(), {}} : AutostartCommand{};
    if (arguments.first() != QLatin1String("env"))
        return {};
    AutostartCommand command;
    // At least two arguments are left here, so taking the last and then the first cannot run out.
    // For env "A=1" "/opt/x" the program is /opt/x and A=1 remains.
    command.program = arguments.takeLast();
    arguments.removeFirst();
    // One word that is not an assignment, such as an option of env or an argument of the program,
    // refuses the whole command.
    for (const QString& a : arguments) {
        if (!isVariable(a))
            return {};
    }
    command.environment = arguments;
    return command;
}

QString execProgramPath(const QString& execValue)
{
    return execCommand(execValue).program;
}

QString autostartValue(const QString& name)
{
    return autostartCommand(name).program;
}

AutostartCommand autostartCommand(const QString& name)
{
    QFile f(autostartEntryPath(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each header switches this on or off, so an Exec key in another group, such as a
            // desktop action, is ignored.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec"))) {
            const int eq = line.indexOf(QLatin1Char('='));
            // The prefix test above is only a filter: the exact comparison lets "Exec = x" through
            // but not TryExec or ExecX. The first Exec key decides, even when its value cannot be
            // read.
            if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Exec"))
                return execCommand(line.mid(eq + 1).trimmed());
        }
    }
    return {};
}

bool setAutostartValue(const QString& name, const QString& programPath, const QStringList& environment)
{
    // Comes first because it creates the folder, which QSaveFile does not do.
    if (!isAutostartWritable())
        return false;
    // The text goes to a temporary file that replaces the entry at commit, so a failed write
    // leaves the earlier entry as it was.
    QSaveFile f(autostartEntryPath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    QString display = name;
    // A line break in the name would end the Name line and start a line of its own in the entry.
    display.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << display << "\n"
        << "Exec=" << execLineFor(programPath, environment) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    // The stream buffers its text; it must reach the file before commit.
    out.flush();
    return f.commit();
}

bool removeAutostartValue(const QString& name)
{
    const QString path = autostartEntryPath(name);
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace platform
