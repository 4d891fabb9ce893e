#pragma once
#include <QString>

// Writes a dump file into a folder when the process crashes (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT): signal, time, version and backtrace.
class CrashDumpHandler
{
public:
    static CrashDumpHandler* instance();
    // Creates the folder and installs the signal handlers.
    void setDumpPath(const QString& path);
    QString dumpPath() const { return m_path; }

private:
    CrashDumpHandler() = default;
    QString m_path;
};
