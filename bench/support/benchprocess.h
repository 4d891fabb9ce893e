#pragma once
// Processes for the benchmarks: an X server of their own, child processes
// started with their own environment, a bare Qt Widgets window to compare
// the program with, and the figures /proc keeps of a process.
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bench {

// Starts Xvfb on a free display and points DISPLAY at it; its pid, 0 when
// none could be started (DISPLAY is then left as it is).
pid_t startXvfb();
// Ends a child and waits for it: SIGTERM to its process group, SIGKILL after
// five seconds.
void stopProcess(pid_t pid);

// Starts command (argv[0] a path) in its own process group, with the given
// variables added to the environment, in dir when not empty, its output
// going to the file output (thrown away when empty).
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& dir = std::string(), const std::string& output = std::string());

// The path of the running executable.
std::string selfPath();

// A bare Qt Widgets window (a label of 400x300) until it is ended: what the
// program is compared with. Returns the application's exit code.
int bareWindow(int argc, char** argv);

// The process and its descendants.
std::vector<int> processTree(int root);
long rssKiB(int pid);

// One thread's counters.
struct ThreadFigures
{
    std::string name;
    double cpuMs = 0;            // time on a processor (schedstat)
    long voluntary = 0;          // voluntary context switches: the thread slept and was woken
    long nonvoluntary = 0;
};
// Every live thread of a process, by thread id.
using ProcessFigures = std::map<int, ThreadFigures>;
ProcessFigures processFigures(int pid);

// What the threads of a process did between two readings (threads present
// in both).
struct Usage
{
    double cpuMs = 0;
    long wakeups = 0;
    // Per thread name, summed: (wake-ups, CPU ms), most wake-ups first.
    std::vector<std::pair<std::string, std::pair<long, double>>> byThread;
};
Usage usageBetween(const ProcessFigures& before, const ProcessFigures& after);

} // namespace bench
