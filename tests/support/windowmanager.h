#pragma once
// A window manager on the test's X display (openbox, from Debian) for the
// life of the object: for tests of windows that stack or minimise, which
// behave differently once a manager reparents, places and iconifies them.
// Stopped through its own process at the end. Tests that use it run alone
// (RUN_SERIAL), since it manages every window of the shared display.
#include "tests/support/x11client.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() { stop(); }

    // True once a window manager runs on the display: this one, or one that
    // was there before.
    bool start(int timeoutMs = 10000)
    {
        X11Client x;
        if (!x.isOpen())
            return false;
        if (x.windowManagerRunning())
            return true;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return false;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(openbox, {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted())
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (x.windowManagerRunning())
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(20);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};
