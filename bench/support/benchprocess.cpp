/*
 * Starts, stops and measures child processes through fork, exec and Linux's /proc. A caller first
 * brings up a display, which child processes inherit through DISPLAY, then spawns a command, reads
 * figures by pid while it runs, and finally stops it. Memory and process tree are single
 * snapshots, while thread activity needs two readings that are subtracted from each other. A /proc
 * entry that cannot be read yields zeros or an empty result, not an error.
 */
#include "bench/support/benchprocess.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

// Parent of each process, from /proc.
std::map<int, int> parents()
{
    std::map<int, int> out;
    DIR* d = opendir("/proc");
    if (!d)
        return out;
    while (dirent* e = readdir(d)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        // The name in parentheses may itself hold spaces and parentheses, so parsing starts after
        // the last one: "42 (a) b) S 7" gives state S and parent 7.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2)
            out[pid] = ppid;
    }
    closedir(d);
    return out;
}

long statusValue(const std::string& path, const char* key)
{
    std::ifstream status(path);
    std::string line;
    const size_t n = std::char_traits<char>::length(key);
    // The key must start the line, so "voluntary_ctxt_switches:" does not match the nonvoluntary
    // line. atol skips the padding and stops at the unit: "VmRSS:   5120 kB" gives 5120.
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n);
    return 0;
}

} // namespace

pid_t startXvfb()
{
    for (int n = 150; n < 200; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        // Either the lock file or the socket marks a display number as taken.
        if (access(lock.c_str(), F_OK) == 0 || access(sock.c_str(), F_OK) == 0)
            continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // _exit keeps the forked copy from running the parent's exit handlers or flushing its
            // buffered output a second time.
            _exit(127);
        }
        // The socket appears once the server listens; the wait is at most 100 x 50 ms, or 5 s.
        for (int i = 0; i < 100 && access(sock.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", display.c_str(), 1);
        return pid;
    }
    return 0;
}

void stopProcess(pid_t pid)
{
    // kill gives zero and negative pids a wider meaning: 0 would signal the caller's own group.
    if (pid <= 0)
        return;
    // The process, and its group when it leads one.
    kill(-pid, SIGTERM);
    // The Xvfb child stays in the caller's process group, so the group signal misses it and only
    // this one reaches it.
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

pid_t spawn(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& dir, const std::string& output)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Leading its own group, with the group id equal to its pid, lets stopProcess signal the
        // command's descendants too.
        setpgid(0, 0);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(126);
        std::vector<char*> args;
        for (const auto& a : command)
            args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        const int out = output.empty() ? ::open("/dev/null", O_WRONLY)
                                       : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

std::string selfPath()
{
    char self[4096] = {0};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return std::string();
    return self;
}

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("bare window"));
    label.resize(400, 300);
    label.show();
    return app.exec();
}

std::vector<int> processTree(int root)
{
    const auto p = parents();
    std::vector<int> out{root};
    // The list grows while it is scanned, so children of children are found too; indexing stays
    // valid when push_back reallocates. With 11 and 12 under 10, and 13 under 11, the result is
    // 10, 11, 12, 13.
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& [pid, ppid] : p)
            if (ppid == out[i])
                out.push_back(pid);
    return out;
}

long rssKiB(int pid)
{
    return statusValue("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

ProcessFigures processFigures(int pid)
{
    ProcessFigures out;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(tasks.c_str());
    if (!d)
        return out;
    while (dirent* e = readdir(d)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0)
            continue;
        const std::string base = tasks + "/" + e->d_name;
        ThreadFigures t;
        std::ifstream comm(base + "/comm");
        std::getline(comm, t.name);
        std::ifstream schedstat(base + "/schedstat");
        long long ns = 0;
        // The first schedstat field is the time on a processor in nanoseconds.
        schedstat >> ns;
        t.cpuMs = ns / 1e6;
        t.voluntary = statusValue(base + "/status", "voluntary_ctxt_switches:");
        t.nonvoluntary = statusValue(base + "/status", "nonvoluntary_ctxt_switches:");
        out[tid] = t;
    }
    closedir(d);
    return out;
}

Usage usageBetween(const ProcessFigures& before, const ProcessFigures& after)
{
    Usage u;
    std::map<std::string, std::pair<long, double>> byName;
    for (const auto& [tid, a] : after) {
        const auto b = before.find(tid);
        const ThreadFigures zero;
        // A thread absent from the first reading counts from zero; one that ended before the
        // second adds nothing.
        const ThreadFigures& was = b == before.end() ? zero : b->second;
        const long wakeups = a.voluntary - was.voluntary;
        const double cpu = a.cpuMs - was.cpuMs;
        u.cpuMs += cpu;
        u.wakeups += wakeups;
        // Threads sharing a name are merged: two with 3 and 5 wake-ups become one entry with 8.
        auto& slot = byName[a.name];
        slot.first += wakeups;
        slot.second += cpu;
    }
    u.byThread.assign(byName.begin(), byName.end());
    std::sort(u.byThread.begin(), u.byThread.end(),
              [](const auto& x, const auto& y) { return x.second.first > y.second.first; });
    return u;
}

} // namespace bench
