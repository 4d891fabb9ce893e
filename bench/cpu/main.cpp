// CPU time and wake-ups of the program next to a bare Qt Widgets window (this
// same executable with --bare-window), both started in the same run on an X
// server of their own:
//  - at rest: the program connected to the virtual receiver (its hidapi
//    stand-in in LD_PRELOAD), nothing recorded, for 60 s (first argument);
//  - while recording: the voice key held (F19 repeated through XTest, as
//    the mouse sends it) for 20 s (second argument), the audio going to the
//    fake dictation service, with file logging off ("log" as third argument:
//    on).
// CPU time is the threads' time on a processor (schedstat); a wake-up is a
// voluntary context switch (a thread slept and was woken), summed over the
// threads. Goals: at rest at most kRestCorePercent of one core and
// kRestWakeupsPerSecond wake-ups a second (the bare window's figures are
// printed beside them: on an X server of its own it sleeps through, so it
// gives nothing to compare with); while recording at most 3% of one core,
// and no audio report lost.
// Returns 1 when a goal is missed or the program could not be measured.
// $BENCH_PROGRAM_OUTPUT names a file for the program's output (else it is
// thrown away).
#include "bench/support/benchprocess.h"
#include "tests/support/voicefixture.h"
#include "tests/support/x11client.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The ceilings at rest. The program wakes about twice a second (the
// receiver's one-second read time-out, the battery query every 5 s, the X
// connection) whatever the load, and uses 0.08% of one core on a quiet
// machine, up to 0.5% with others' builds running beside it; a timer of a
// few hertz, or work of several milliseconds a second, goes over them.
constexpr double kRestCorePercent = 1.0;
constexpr double kRestWakeupsPerSecond = 5.0;

// Runs the event loop (the fake services answer in it) for ms milliseconds.
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, ms - clock.elapsed())));
}

// Runs the event loop until done() holds, at most ms milliseconds.
bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Measured
{
    bench::Usage usage;
    double seconds = 0;
    double corePercent() const { return seconds > 0 ? usage.cpuMs / (seconds * 10.0) : 0; }
    double wakeupsPerSecond() const { return seconds > 0 ? usage.wakeups / seconds : 0; }
};

// Both processes over the same span of ms milliseconds.
std::pair<Measured, Measured> measure(pid_t first, pid_t second, int ms)
{
    const bench::ProcessFigures a0 = bench::processFigures(first), b0 = bench::processFigures(second);
    QElapsedTimer clock;
    clock.start();
    runFor(ms);
    const bench::ProcessFigures a1 = bench::processFigures(first), b1 = bench::processFigures(second);
    const double seconds = clock.elapsed() / 1000.0;
    Measured a, b;
    a.usage = bench::usageBetween(a0, a1);
    b.usage = bench::usageBetween(b0, b1);
    a.seconds = b.seconds = seconds;
    return {a, b};
}

void printThreads(const Measured& m, int count)
{
    std::printf("    threads by wake-ups:");
    int shown = 0;
    for (const auto& [name, figures] : m.usage.byThread) {
        if (shown++ == count)
            break;
        std::printf(" %s %.1f/s %.2f%%%s", name.c_str(), figures.first / m.seconds, figures.second / (m.seconds * 10.0),
                    shown < count && shown < int(m.usage.byThread.size()) ? "," : "");
    }
    std::printf("\n");
}

void printLine(const char* who, const Measured& m)
{
    std::printf("  %-12s CPU %.3f%% of one core (%.0f ms), wake-ups %.1f/s\n", who, m.corePercent(), m.usage.cpuMs,
                m.wakeupsPerSecond());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare-window")
        return bench::bareWindow(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int restSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int recordSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const bool fileLog = argc > 3 && std::string(argv[3]) == "log";

    const pid_t xvfb = bench::startXvfb();
    if (!xvfb)
        std::printf("no Xvfb started, using DISPLAY=%s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(none)");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_SESSION_TYPE", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    // The fake maker and dictation services; the program's directory.
    voicefixture::Services services;
    if (!services.start()) {
        std::printf("the fake services did not start: %s\n", qPrintable(services.env.error()));
        return 1;
    }
    services.newDictation();
    services.iat->setDefaultScript(voicefixture::sentence());
    const QString home = services.env.home.path();
    {
        QSettings options(home + "/option.ini", QSettings::IniFormat);
        options.setValue("isLog", fileLog ? "1" : "0");
        options.setValue("sysLang", "zh_CN");
        options.setValue("vkl", "voiceInput");
        options.setValue("listenlangstr", "zh_cn");
        options.setValue("country", "cn");
    }
    // Not a first run.
    QDir(home).mkpath("device");
    QFile(home + "/device/main.flag").open(QIODevice::WriteOnly);
    const QString events = home + "/receiver.events";
    {
        QFile conf(home + "/receiver.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write("model=WyK518\nfirmware=1.2\nserial=a1b2c3d4e5f6\nlink=4\nbattery=80\naudio=speech\nframes=0\n"
                   "events=" + events.toUtf8() + "\n");
    }
    const QString bareHome = home + "/bare";
    QDir(home).mkpath("bare");

    const pid_t bare = bench::spawn({bench::selfPath(), "--bare-window"}, {{"TAVRIK_HOME", bareHome.toStdString()}});
    const pid_t program = bench::spawn({TAVRIK_BIN},
                                       {{"TAVRIK_HOME", home.toStdString()},
                                        {"TAVRIK_FAKE_RECEIVER", (home + "/receiver.conf").toStdString()},
                                        {"LD_PRELOAD", TAVRIK_FAKE_RECEIVER_LIB},
                                        {"QTWEBENGINE_DISABLE_SANDBOX", "1"}},
                                       home.toStdString(), qEnvironmentVariable("BENCH_PROGRAM_OUTPUT").toStdString());
    int status = 0;
    std::unique_ptr<X11Client> x;
    auto finish = [&](int code) {
        x.reset();   // before its server goes
        bench::stopProcess(program);
        bench::stopProcess(bare);
        bench::stopProcess(xvfb);
        return code;
    };
    if (!runUntil([&] { return readAll(events).contains("open"); }, 30000)) {
        std::printf("the program did not open the virtual receiver\n");
        return finish(1);
    }
    // What the start leaves to do after the window shows is done by then.
    runFor(10000);

    const auto [progRest, bareRest] = measure(program, bare, restSeconds * 1000);
    std::printf("at rest, %.0f s, receiver connected, nothing recorded:\n", progRest.seconds);
    printLine("bare window", bareRest);
    printLine("program", progRest);
    printThreads(progRest, 6);
    std::printf("  program: %.3f%% of one core (goal <= %.2g%%), %.1f wake-ups a second (goal <= %.2g)\n",
                progRest.corePercent(), kRestCorePercent, progRest.wakeupsPerSecond(), kRestWakeupsPerSecond);
    if (progRest.corePercent() > kRestCorePercent || progRest.wakeupsPerSecond() > kRestWakeupsPerSecond)
        status = 1;

    // The voice key held: the mouse repeats F19 (keycode 197).
    x = std::make_unique<X11Client>();
    if (!x->isOpen()) {
        std::printf("no X connection for the voice key\n");
        return finish(1);
    }
    QTimer key;
    QObject::connect(&key, &QTimer::timeout, [&x] { x->tap(197); });
    key.start(90);
    x->tap(197);
    if (!runUntil([&] { return readAll(events).contains("record start"); }, 10000)) {
        std::printf("no recording started\n");
        return finish(1);
    }
    // The dialog shown, the dictation connected.
    runFor(2000);
    const auto [progRec, bareRec] = measure(program, bare, recordSeconds * 1000);
    key.stop();
    QString stop;
    runUntil([&] { return !(stop = readAll(events).section("record stop", 1, 1)).isEmpty(); }, 10000);
    const long lost = stop.section("lost=", 1, 1).section(' ', 0, 0).toLong();
    const long audio = stop.section("audio=", 1, 1).section(' ', 0, 0).toLong();
    std::printf("while recording, %.0f s, voice key held, file logging %s:\n", progRec.seconds, fileLog ? "on" : "off");
    printLine("bare window", bareRec);
    printLine("program", progRec);
    printThreads(progRec, 6);
    std::printf("  program: %.2f%% of one core (goal <= 3%%)\n", progRec.corePercent());
    std::printf("  audio reports sent by the receiver: %ld, lost: %ld (goal 0)%s\n", audio, lost,
                stop.isEmpty() ? " (no stop seen)" : "");
    if ((!fileLog && progRec.corePercent() > 3) || lost != 0 || stop.isEmpty())
        status = 1;
    // The end of the task: the last text arrives and is typed.
    runFor(3000);
    return finish(status);
}
