// From a recognition result arriving at the dispatcher to the first key
// event injected into the desktop, with the fixed delays of the routing set
// to zero so that only the dispatcher's own cost remains:
//  - whole sentence: Finish -> clipboard -> timer -> Ctrl down;
//  - dynamic typing: the running text (ShowText) -> typing task -> worker ->
//    clipboard write on the GUI thread -> Ctrl down on the worker.
// Keys go to the simulated desktop through key injection; the time is taken
// right after the first key event (Ctrl down) was injected.
// 1,000 runs each; reports the median and the 99th percentile.
// Goal: the 99th percentile under 5 ms.
#include "base/options.h"
#include "device/input/keyinjection.h"
#include "dispatch/desktoptyping.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/typingqueue.h"
#include "platform/win32/win32sim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRuns = 1000;

struct Stats
{
    double median;
    double p99;
};

Stats stats(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) { return ns[std::min<size_t>(ns.size() - 1, size_t(q * ns.size()))] / 1e6; };
    return {at(0.5), at(0.99)};
}

// Runs the event loop until flag is set (or a second has passed). A run
// that injected no key ends the benchmark at once: the path measured no
// longer types, and every further run would wait its whole second.
void waitFor(const std::atomic<bool>& flag, const char* what, int run)
{
    QElapsedTimer guard;
    guard.start();
    while (!flag.load() && guard.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!flag.load()) {
        std::fprintf(stderr, "%s: no key injected within 1 s (run %d)\n", what, run);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    QApplication app(argc, argv);
    if (!win32sim::install()) {
        std::fprintf(stderr, "the simulated desktop is not available\n");
        return 1;
    }
    Options::set(OptionKey::asrEngine, QStringLiteral("microsoft"));

    FunControlCenter fcc;
    FunControlCenter::Timing timing;
    timing.finishDelayMs = 0;
    timing.pasteDelayMs = 0;
    timing.pasteHoldMs = 0;
    fcc.setTiming(timing);

    QElapsedTimer clock;
    std::atomic<qint64> firstKeyAt{-1};
    std::atomic<bool> keyed{false};
    auto firstKey = [&] {
        qint64 expected = -1;
        firstKeyAt.compare_exchange_strong(expected, clock.nsecsElapsed());
        keyed = true;
    };

    // Whole sentence.
    fcc.setDynamicTyping(false);
    fcc.setPasteKeys({[&] {
                          pressVirtualKey(0x11);
                          firstKey();
                          pressVirtualKey(0x56);
                      },
                      [] {
                          releaseVirtualKey(0x56);
                          releaseVirtualKey(0x11);
                      }});
    std::vector<qint64> whole;
    for (int i = 0; i < kRuns; ++i) {
        firstKeyAt = -1;
        keyed = false;
        clock.start();
        fcc.meetProcessingRecognitionResults(true, QStringLiteral("识别结果 %1").arg(i), QZASRResultType::Finish);
        waitFor(keyed, "whole sentence", i);
        whole.push_back(firstKeyAt.load());
        QCoreApplication::processEvents();
        win32sim::clearInjectedKeys();
    }

    // Dynamic typing through the typing queue.
    TypingTaskQueue queue;
    TypingTaskQueue::Actions actions = desktopTypingActions();
    actions.pressPaste = [&] {
        pressVirtualKey(0x11);
        firstKey();
        pressVirtualKey(0x56);
    };
    queue.setActions(actions);
    queue.setTiming({0, 0, 0, 0});
    fcc.setTypingQueue(&queue);
    fcc.setDynamicTyping(true);
    std::vector<qint64> dynamic;
    QString text;
    for (int i = 0; i < kRuns; ++i) {
        if (i % 50 == 0) {
            fcc.startVoiceInput();
            text.clear();
        }
        text += QStringLiteral("字");
        firstKeyAt = -1;
        keyed = false;
        clock.start();
        fcc.meetProcessingRecognitionResults(true, text, QZASRResultType::ShowText);
        waitFor(keyed, "dynamic typing", i);
        dynamic.push_back(firstKeyAt.load());
        win32sim::clearInjectedKeys();
    }

    const Stats w = stats(whole);
    const Stats d = stats(dynamic);
    std::printf("whole sentence, Finish -> first key: median %.3f ms, p99 %.3f ms\n", w.median, w.p99);
    std::printf("dynamic typing, ShowText -> first key: median %.3f ms, p99 %.3f ms\n", d.median, d.p99);
    const bool ok = w.p99 < 5.0 && d.p99 < 5.0;
    std::printf("goal p99 < 5 ms: %s\n", ok ? "met" : "missed");
    return ok ? 0 : 1;
}
