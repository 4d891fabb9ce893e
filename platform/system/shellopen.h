#pragma once
#include <QString>

#include <functional>

class QObject;

// The stand-in for the shell's "open" verb: the desktop's handler for the
// file (xdg-open), started in the given working folder.
namespace platform {

// How long the launcher is given to report: xdg-open ends at once where the
// desktop opens the file itself, and with an error where nothing can open
// it; where it runs the handler itself it stays until the handler ends.
constexpr int kShellOpenBoundMs = 10000;

using ShellOpenHandler = std::function<bool(const QString& path, const QString& workingDir)>;
// started: the handler runs; detail: why not, for the log.
using ShellOpenDone = std::function<void(bool started, const QString& detail)>;

// Starts the desktop's handler for the file and calls done once, on
// context's thread (never when context is gone): started when xdg-open ends
// with status 0 within boundMs, or still runs then (it runs the handler);
// not started when it cannot be run or ends with another status. The
// launcher outlives the program: quitting after a start does not end it.
void shellOpen(const QString& path, const QString& workingDir, QObject* context, ShellOpenDone done,
               int boundMs = kShellOpenBoundMs);
// Replaces the launcher (tests): its result is reported as above. An empty
// handler restores xdg-open.
void setShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
