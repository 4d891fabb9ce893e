// Start-up cost of the program next to a bare Qt Widgets window (this same
// executable with --bare-window), each started fresh on its own X server:
//  - time from the start of the process to its first top-level window
//    being viewable (found by _NET_WM_PID);
//  - resident memory (VmRSS) of the process and all its children 8 s
//    after the start, before any web page is opened.
// Three runs each; medians are printed with their ratios. Goals: window
// time <= 2x and memory <= 2x the bare window's. Never fails on figures.
#include <QApplication>
#include <QLabel>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("bare window"));
    label.resize(400, 300);
    label.show();
    return app.exec();
}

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

long rssKiB(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The process and its descendants.
std::vector<int> tree(int root)
{
    const auto p = parents();
    std::vector<int> out{root};
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& [pid, ppid] : p)
            if (ppid == out[i])
                out.push_back(pid);
    return out;
}

// Windows come and go while they are looked at.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool hasViewableWindowOf(Display* dpy, int pid)
{
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(dpy, children[i], &attr) || attr.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data) {
            found = items == 1 && int(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

struct Run
{
    double windowMs = -1;
    double rssMiB = 0;
    int processes = 0;
};

Run measure(const std::vector<std::string>& command, const std::string& home)
{
    Run run;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return run;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        setenv("TAVRIK_HOME", home.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : command)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    const auto deadline = t0 + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
        if (run.windowMs < 0 && hasViewableWindowOf(dpy, pid))
            run.windowMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(run.windowMs < 0 ? 2 : 50));
    }
    long kib = 0;
    const auto procs = tree(pid);
    for (int p : procs)
        kib += rssKiB(p);
    run.rssMiB = kib / 1024.0;
    run.processes = int(procs.size());
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(dpy);
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Starts Xvfb on a free display for the runs; returns its pid (0: none).
pid_t startXvfb()
{
    for (int n = 150; n < 200; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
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
            _exit(127);
        }
        for (int i = 0; i < 100 && access(sock.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", display.c_str(), 1);
        return pid;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare-window")
        return bareWindow(argc, argv);

    const pid_t xvfb = startXvfb();
    XSetErrorHandler(ignoreXError);
    if (!xvfb)
        std::printf("no Xvfb started, using DISPLAY=%s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(none)");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_SESSION_TYPE", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    char self[4096] = {0};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 0;

    constexpr int kRuns = 3;
    std::vector<double> bareMs, bareMiB, progMs, progMiB;
    int bareProcs = 0, progProcs = 0;
    for (int i = 0; i < kRuns; ++i) {
        char bareHome[] = "/tmp/bench-bare-XXXXXX";
        char progHome[] = "/tmp/bench-tavrik-XXXXXX";
        if (!mkdtemp(bareHome) || !mkdtemp(progHome))
            return 0;
        const Run bare = measure({self, "--bare-window"}, bareHome);
        const Run prog = measure({TAVRIK_BIN}, progHome);
        bareMs.push_back(bare.windowMs);
        bareMiB.push_back(bare.rssMiB);
        progMs.push_back(prog.windowMs);
        progMiB.push_back(prog.rssMiB);
        bareProcs = bare.processes;
        progProcs = prog.processes;
        std::printf("run %d: bare window %.0f ms, %.1f MiB; program %.0f ms, %.1f MiB (%d processes)\n", i + 1,
                    bare.windowMs, bare.rssMiB, prog.windowMs, prog.rssMiB, prog.processes);
        std::system((std::string("rm -rf ") + bareHome + " " + progHome).c_str());
    }
    const double bm = median(bareMs), pm = median(progMs), br = median(bareMiB), pr = median(progMiB);
    std::printf("window shown (median): bare %.0f ms, program %.0f ms, ratio %.2f (goal <= 2)\n", bm, pm,
                bm > 0 ? pm / bm : 0);
    std::printf("resident memory at 8 s (median): bare %.1f MiB (%d processes), program %.1f MiB (%d processes),"
                " ratio %.2f (goal <= 2)\n",
                br, bareProcs, pr, progProcs, br > 0 ? pr / br : 0);
    if (xvfb) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
