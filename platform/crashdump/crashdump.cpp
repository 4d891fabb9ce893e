/*
 * Writes a small text report when the process receives a fatal signal, then lets the signal end
 * the process. setDumpPath does the preparation in normal context: it fills the static buffers,
 * warms up backtrace, sets an alternate stack and installs the handlers last. onCrash then needs
 * only those buffers and its own stack arrays to build the file name and contents.
 */
#include "platform/crashdump/crashdump.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the signal handler needs is prepared beforehand: it only uses
// async-signal-safe calls on fixed buffers.
char g_dir[4096];
// Static storage starts zeroed, and the copies leave the last byte alone, so both texts stay
// terminated even when cut.
char g_version[64];
char g_stack[1 << 16];

// Appends at len and moves it on, cutting the text when only the terminator still fits.
void appendStr(char* buf, size_t cap, size_t& len, const char* s)
{
    while (*s && len + 1 < cap)
        buf[len++] = *s++;
    buf[len] = '\0';
}

// Digits come out lowest first and are copied back reversed: 507 is collected as 705. The do loop
// makes 0 print as one digit, and the 20 digits of the largest 64-bit value fit in tmp.
void appendNum(char* buf, size_t cap, size_t& len, unsigned long long v)
{
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 23);
    while (n > 0 && len + 1 < cap)
        buf[len++] = tmp[--n];
    buf[len] = '\0';
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    }
    return "signal";
}

// write may take only part of the data, so the loop continues with the rest; an error ends it and
// leaves the file short.
void writeAll(int fd, const char* s, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= size_t(w);
    }
}

void onCrash(int sig)
{
    const time_t now = ::time(nullptr);
    // Room for the longest case: 4095 bytes of folder plus at most 52 for the fixed parts and two
    // 20-digit numbers.
    char path[4200];
    size_t len = 0;
    path[0] = '\0';
    appendStr(path, sizeof path, len, g_dir);
    appendStr(path, sizeof path, len, "/crash-");
    appendNum(path, sizeof path, len, static_cast<unsigned long long>(now));
    appendStr(path, sizeof path, len, "-");
    appendNum(path, sizeof path, len, static_cast<unsigned long long>(::getpid()));
    appendStr(path, sizeof path, len, ".dmp");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        char head[512];
        size_t h = 0;
        head[0] = '\0';
        appendStr(head, sizeof head, h, "signal ");
        appendNum(head, sizeof head, h, static_cast<unsigned long long>(sig));
        appendStr(head, sizeof head, h, " (");
        appendStr(head, sizeof head, h, signalName(sig));
        appendStr(head, sizeof head, h, ")\ntime ");
        appendNum(head, sizeof head, h, static_cast<unsigned long long>(now));
        appendStr(head, sizeof head, h, "\nversion ");
        appendStr(head, sizeof head, h, g_version);
        appendStr(head, sizeof head, h, "\nbacktrace:\n");
        writeAll(fd, head, h);
        void* frames[128];
        const int n = ::backtrace(frames, 128);
        ::backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
    }
    // Let the default action end the process (and leave a core where enabled).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

CrashDumpHandler* CrashDumpHandler::instance()
{
    static CrashDumpHandler handler;
    return &handler;
}

// The application version is copied now, so it must be set before this call to appear in a report.
void CrashDumpHandler::setDumpPath(const QString& path)
{
    m_path = path;
    QDir().mkpath(path);
    const QByteArray dir = QDir::cleanPath(path).toLocal8Bit();
    std::strncpy(g_dir, dir.constData(), sizeof g_dir - 1);
    const QByteArray version = QCoreApplication::applicationVersion().toLatin1();
    std::strncpy(g_version, version.constData(), sizeof g_version - 1);

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);

    // A stack overflow leaves no room for a handler on the normal stack. The alternate one applies
    // to the calling thread.
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_stack;
    ss.ss_size = sizeof g_stack;
    ::sigaltstack(&ss, nullptr);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onCrash;
    // SA_RESETHAND restores the default action on entry, so the same signal cannot run the handler
    // twice.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &sa, nullptr);
}
