/*
 * Gives a test a private X display with a window manager on it, both run as child processes. The
 * constructor goes in a fixed order: the server reports its number through a pipe, DISPLAY is set
 * from it, the window manager starts and is waited for, and only then is the connection opened
 * that stackingIndex queries. The destructor closes that connection first, then stops the window
 * manager and last the server they both depend on.
 */
#include "tests/support/openboxdisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns in the parent only, with the child's pid, or -1 when fork fails.
pid_t spawn(const std::vector<std::string>& args, int keepFd)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Has the kernel end the child if the test dies without running the destructor; the setting
    // outlives execvp.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit skips the exit handlers and buffered output copied
    // from the parent.
    _exit(127);
}

// Gives an empty array on timeout or end of file, even when part of a line has been read.
QByteArray readLine(int fd, int timeoutMs)
{
    QByteArray line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

void stop(pid_t pid)
{
    // kill with 0 or -1 would signal a whole group of processes, and -1 is what a failed fork
    // leaves here.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // 100 waits of 20 ms give the process about 2 seconds to exit before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

OpenboxDisplay::OpenboxDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe");
        return;
    }
    m_xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                   fds[1]);
    // With the parent's write end open, a server that died would not show as end of file, and
    // readLine would wait its full 15 seconds.
    close(fds[1]);
    const QByteArray number = readLine(fds[0], 15000);
    close(fds[0]);
    if (m_xvfb <= 0 || number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.constData(), 1);
    m_openbox = spawn({"openbox", "--sm-disable"}, -1);
    if (m_openbox <= 0 || !waitForWindowManager(15000)) {
        m_error = QStringLiteral("openbox did not start on ") + QString::fromLatin1(m_display);
        return;
    }
    m_connection = XOpenDisplay(m_display.constData());
    m_running = m_connection != nullptr;
}

OpenboxDisplay::~OpenboxDisplay()
{
    if (m_connection)
        XCloseDisplay(static_cast<Display*>(m_connection));
    stop(m_openbox);
    stop(m_xvfb);
}

// The window manager announces itself on the root window.
bool OpenboxDisplay::waitForWindowManager(int timeoutMs)
{
    Display* display = XOpenDisplay(m_display.constData());
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool found = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!found && std::chrono::steady_clock::now() < end) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data)
                == Success
            && data) {
            found = items == 1;
            XFree(data);
        }
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    return found;
}

int OpenboxDisplay::stackingIndex(unsigned long window) const
{
    auto* display = static_cast<Display*>(m_connection);
    if (!display)
        return -1;
    XSync(display, False);
    // A window that is gone meanwhile is not found, not a fatal error.
    struct Handler
    {
        XErrorHandler previous = XSetErrorHandler(ignoreErrors);
        ~Handler() { XSetErrorHandler(previous); }
    } handler;
    const Window root = DefaultRootWindow(display);
    // A window manager may put a window inside a frame, and the root's list holds only its direct
    // children: for client C in frame F, the loop moves top from C to F, then stops.
    Window top = window;
    for (;;) {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, top, &r, &parent, &children, &n))
            return -1;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, top, &attributes) || attributes.map_state != IsViewable)
        return -1;
    Window r = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, root, &r, &parent, &children, &n))
        return -1;
    int index = -1;
    // XQueryTree lists children bottom to top, so a larger index is nearer the top.
    for (unsigned i = 0; i < n; ++i)
        if (children[i] == top)
            index = int(i);
    if (children)
        XFree(children);
    return index;
}
