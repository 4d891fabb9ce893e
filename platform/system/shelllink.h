#pragma once
#include <QString>

namespace platform {
// The target a shell link points at: a symbolic link's final target, or the
// program (Exec, first word) or address (URL) of a .desktop launcher.
// An empty string when the link cannot be read.
QString resolveShellLink(const QString& linkPath);
} // namespace platform
