#pragma once
// Stand-ins for programs the code under test runs by name (xdg-open,
// osslsigncode): small shell scripts in a folder put first on PATH.
#include <QByteArray>
#include <QFile>
#include <QString>

// Writes an executable shell script; false when it cannot be written.
inline bool writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return false;
    f.close();
    return f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// Puts a folder before the others on PATH while it lives; with
// onlySystemAfter, only /usr/bin and /bin follow it.
class PathPrefix
{
public:
    explicit PathPrefix(const QString& dir, bool onlySystemAfter = false) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", dir.toLocal8Bit() + ':' + (onlySystemAfter ? QByteArray("/usr/bin:/bin") : m_saved));
    }
    ~PathPrefix() { qputenv("PATH", m_saved); }
    PathPrefix(const PathPrefix&) = delete;
    PathPrefix& operator=(const PathPrefix&) = delete;

private:
    QByteArray m_saved;
};
