#pragma once
#include <QString>

#include <functional>

// The stand-in for the shell's "open" verb: the desktop's handler for the
// file (xdg-open), started detached in the given working folder.
namespace platform {

using ShellOpenHandler = std::function<bool(const QString& path, const QString& workingDir)>;

// True when the handler was started.
bool shellOpen(const QString& path, const QString& workingDir);
// Replaces the launcher (tests); an empty handler restores xdg-open.
void setShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
