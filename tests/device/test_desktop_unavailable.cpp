// Without an X11 session the program runs on: hotkeys and hooks fail, the
// owners fall back, and the log says so once.
#include "device/input/globalmouse.h"
#include "device/input/keyinjection.h"
#include "device/input/myglobalshortcut.h"
#include "platform/win32/win32.h"
#include "tests/support/logcapture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

namespace {

// Runs in the spawned process and reports through its exit code: 10 if a registration, a hook, a
// selection read or the availability check succeeds, otherwise the count of notices in the log.
// The parent expects 1, so silence (0) and a repeated notice (2 or more) fail alike.
int childRun(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    LogCapture log;
    MyGlobalShortCut f19(QStringLiteral("F19"));
    MyGlobalShortCut altX(QStringLiteral("Alt+x"));
    const bool anyRegistered = f19.isRegistered() || altX.isRegistered();
    // On the expected path the keyboard hook fails, so the || goes on to try the mouse hook too,
    // and both get the chance to log a second notice.
    const bool anyHook = GlobalMouse::instance()->installKeyboardHook() || GlobalMouse::instance()->installMouseHook();
    pressVirtualKey(0x11);
    releaseVirtualKey(0x11);
    const bool selection = !selectedTextByAutomation(2).isEmpty() || !copySelectedText().isEmpty();
    if (anyRegistered || anyHook || selection || win32::desktopInputAvailable())
        return 10;
    int notices = 0;
    for (const QString& line : log.lines())
        if (line.contains(QStringLiteral("desktop input unavailable")))
            ++notices;
    return notices;
}

} // namespace

class TestDesktopUnavailable : public QObject
{
    Q_OBJECT
private slots:
    void startsWithoutX11_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("wayland");
        QTest::newRow("no display") << "" << "" << "";
        // A display is named here, yet the session type is expected to rule X11 out; the next row
        // does the same through WAYLAND_DISPLAY.
        QTest::newRow("wayland session") << ":1" << "wayland" << "";
        QTest::newRow("wayland display, session unknown") << ":1" << "" << "wayland-0";
    }
    void startsWithoutX11()
    {
        QFETCH(QString, display);
        QFETCH(QString, session);
        QFETCH(QString, wayland);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A backend chosen for the parent's run would otherwise be inherited through the copied
        // system environment.
        env.remove(QStringLiteral("TAVRIK_WIN32_BACKEND"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Exactly one notice.
        QCOMPARE(child.exitCode(), 1);
    }
};

int main(int argc, char** argv)
{
    // Decided before the QCoreApplication below is built, since childRun makes its own application
    // object and a process may hold one at a time.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childRun(argc, argv);
    QCoreApplication app(argc, argv);
    TestDesktopUnavailable test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_unavailable.moc"
