/*
 * Finds what a link stands for: the final target of a symbolic link, or the URL or program named
 * by a desktop file. Desktop files are read to the end first, since Type decides which key counts;
 * an Exec value is then split into words and only the first is used.
 */
#include "platform/system/shelllink.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// Splits an Exec line into words, honouring double quotes and backslashes.
QStringList execWords(const QString& exec)
{
    QStringList words;
    QString cur;
    bool quoted = false;
    // Tells an empty quoted word, which counts, from no word at all. The value "/opt/my app/x" %U
    // gives /opt/my app/x and %U.
    bool any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            cur += exec.at(++i);
            any = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                words << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any)
        words << cur;
    return words;
}

} // namespace

QString resolveShellLink(const QString& linkPath)
{
    const QFileInfo info(linkPath);
    if (info.isSymLink()) {
        // Follows a chain of links to its end; empty when the target does not exist.
        const QString target = info.canonicalFilePath();
        return target;
    }
    if (!info.isFile() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0)
        return QString();
    QFile file(linkPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString group, type, exec, url;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            group = line;
            continue;
        }
        if (group != QLatin1String("[Desktop Entry]"))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString k = line.left(eq).trimmed();
        const QString v = line.mid(eq + 1).trimmed();
        // A repeated key overwrites the earlier value, so the last one counts.
        if (k == QLatin1String("Type"))
            type = v;
        else if (k == QLatin1String("Exec"))
            exec = v;
        else if (k == QLatin1String("URL"))
            url = v;
    }
    if (type == QLatin1String("Link"))
        return url;
    const QStringList words = execWords(exec);
    if (words.isEmpty())
        return QString();
    const QString program = words.first();
    if (QFileInfo(program).isAbsolute())
        return program;
    // A name that is not absolute is searched for in PATH; empty when nothing is found.
    const QString found = QStandardPaths::findExecutable(program);
    return found;
}

} // namespace platform
