#pragma once
#include <QString>

namespace platform {
// The major version of Windows the program runs on, as the product version
// reads as a decimal integer (a text that is not one counts as 0). Linux
// desktops answer 10: they offer everything the program needs from
// "Windows 10 or later".
int windowsMajorVersion();
// The product version text read as windowsMajorVersion() reads it.
int majorVersionOf(const QString& productVersion);
inline bool isWindows10OrLater() { return windowsMajorVersion() >= 10; }
// Replaces the answer of windowsMajorVersion(); a negative value restores
// the real one (tests).
void overrideWindowsMajorVersion(int version);
} // namespace platform
