// Start-up cost of the program next to a bare Qt Widgets window (this same
// executable with --bare-window), each started fresh on its own X server:
//  - time from the start of the process to its first top-level window
//    being viewable (found by _NET_WM_PID);
//  - resident memory (VmRSS) of the process and all its children 8 s
//    after the start, before any web page is opened.
// Three runs each; medians are printed with their ratios. Goals: window
// time <= 2x and memory <= 2x the bare window's. Never fails on figures.
#include "bench/support/benchprocess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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
    const pid_t pid = bench::spawn(command, {{"TAVRIK_HOME", home}});
    const auto deadline = t0 + std::chrono::seconds(8);
    while (Clock::now() < deadline) {
        if (run.windowMs < 0 && hasViewableWindowOf(dpy, pid))
            run.windowMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(run.windowMs < 0 ? 2 : 50));
    }
    long kib = 0;
    const auto procs = bench::processTree(pid);
    for (int p : procs)
        kib += bench::rssKiB(p);
    run.rssMiB = kib / 1024.0;
    run.processes = int(procs.size());
    bench::stopProcess(pid);
    XCloseDisplay(dpy);
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare-window")
        return bench::bareWindow(argc, argv);

    const pid_t xvfb = bench::startXvfb();
    XSetErrorHandler(ignoreXError);
    if (!xvfb)
        std::printf("no Xvfb started, using DISPLAY=%s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(none)");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_SESSION_TYPE", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    const std::string self = bench::selfPath();
    if (self.empty())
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
    bench::stopProcess(xvfb);
    return 0;
}
