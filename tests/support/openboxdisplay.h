#pragma once
// A display of the test's own with a real window manager, for tests of how
// windows stack: a private Xvfb server (it picks a free display number
// itself) and openbox on it. Made before the application object, so that
// Qt connects to it (it sets DISPLAY); both servers end with the object, and
// with the test process should it die (they get SIGTERM then).
#include <QByteArray>
#include <QString>

#include <sys/types.h>

class OpenboxDisplay
{
public:
    OpenboxDisplay();
    ~OpenboxDisplay();
    OpenboxDisplay(const OpenboxDisplay&) = delete;
    OpenboxDisplay& operator=(const OpenboxDisplay&) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    // Where a top-level window (its frame, when managed) is in the stacking
    // order of the root window's children, bottom first, asked on a
    // connection of its own; -1 when it is not there or not mapped.
    int stackingIndex(unsigned long window) const;

private:
    bool waitForWindowManager(int timeoutMs);

    pid_t m_xvfb = -1;
    pid_t m_openbox = -1;
    QByteArray m_display;
    void* m_connection = nullptr; // Display*
    bool m_running = false;
    QString m_error;
};
