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
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString autostartEntryPath(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c.unicode() == 0)
            c = QLatin1Char('_');
    return autostartFolder() + QLatin1Char('/') + safe + QStringLiteral(".desktop");
}

bool isAutostartWritable()
{
    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString execLineFor(const QString& programPath)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; a literal %
    // is %%. The value as a whole is then a desktop-entry string, whose own
    // escape doubles every backslash.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return value;
}

QString execProgramPath(const QString& execValue)
{
    // Undo the string escape first, then the quoting.
    QString s;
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
    if (s.size() < 2 || !s.startsWith(QLatin1Char('"')) || !s.endsWith(QLatin1Char('"')))
        return QString();
    QString path;
    for (int i = 1; i < s.size() - 1; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\') && i + 1 < s.size() - 1) {
            path += s.at(++i);
        } else if (c == QLatin1Char('%') && i + 1 < s.size() - 1 && s.at(i + 1) == QLatin1Char('%')) {
            path += c;
            ++i;
        } else if (c == QLatin1Char('"')) {
            return QString(); // more than one argument
        } else {
            path += c;
        }
    }
    return path;
}

QString autostartValue(const QString& name)
{
    QFile f(autostartEntryPath(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec"))) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Exec"))
                return execProgramPath(line.mid(eq + 1).trimmed());
        }
    }
    return QString();
}

bool setAutostartValue(const QString& name, const QString& programPath)
{
    if (!isAutostartWritable())
        return false;
    QSaveFile f(autostartEntryPath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    QString display = name;
    display.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << display << "\n"
        << "Exec=" << execLineFor(programPath) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    return f.commit();
}

bool removeAutostartValue(const QString& name)
{
    const QString path = autostartEntryPath(name);
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace platform
