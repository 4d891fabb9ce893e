// Hotkeys, injection, hooks and the selection on a real X server (Xvfb).
#include "device/input/globalmouse.h"
#include "device/input/keyinjection.h"
#include "device/input/myglobalshortcut.h"
#include "platform/win32/win32.h"
#include "tests/support/x11client.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

constexpr unsigned kF13 = 191;
constexpr unsigned kF19 = 197;
constexpr unsigned kF20 = 198;

int s_keyEvents = 0;
LRESULT countingHook(int code, WPARAM w, LPARAM l)
{
    ++s_keyEvents;
    return CallNextHookEx(nullptr, code, w, l);
}

// Run as a child process: the application object goes while a shortcut and
// both hooks still exist; nothing may touch the closed display.
int teardownChild(int argc, char** argv)
{
    auto* app = new QApplication(argc, argv);
    auto* f19 = new MyGlobalShortCut(QStringLiteral("F19"));
    const bool hooks = GlobalMouse::instance()->installKeyboardHook() && GlobalMouse::instance()->installMouseHook();
    const bool registered = f19->isRegistered();
    delete app;
    delete f19;
    return registered && hooks ? 0 : 3;
}

// Run as a child process: the first desktop call comes from a worker thread;
// hotkeys registered later on the GUI thread still arrive there.
int workerFirstChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<QThread> worker(QThread::create([] { MapVirtualKeyW(0x56, MAPVK_VK_TO_VSC); }));
    worker->start();
    worker->wait();
    MyGlobalShortCut f19(QStringLiteral("F19"));
    if (!f19.isRegistered())
        return 4;
    bool activated = false;
    QObject::connect(&f19, &MyGlobalShortCut::activated, [&] {
        activated = true;
        app.quit();
    });
    X11Client x;
    QTimer::singleShot(0, [&] { x.tap(kF19); });
    QTimer::singleShot(5000, &app, &QApplication::quit);
    app.exec();
    return activated ? 0 : 5;
}

} // namespace

class TestDesktopX11 : public QObject
{
    Q_OBJECT
private:
    X11Client x;

private slots:
    void initTestCase()
    {
        QVERIFY2(x.isOpen(), "needs an X display");
        QCOMPARE(win32::backendName(), QStringLiteral("x11"));
        QVERIFY(win32::desktopInputAvailable());
    }

    void mappingUsesTheKeymap()
    {
        QCOMPARE(MapVirtualKeyW(0x56, MAPVK_VK_TO_VSC), x.keycodeOf("v"));
        QCOMPARE(MapVirtualKeyW(0x11, MAPVK_VK_TO_VSC), x.keycodeOf("Control_L"));
        QCOMPARE(MapVirtualKeyW(0x82, MAPVK_VK_TO_VSC), kF19);
        QCOMPARE(MapVirtualKeyW(x.keycodeOf("Alt_L"), MAPVK_VSC_TO_VK_EX), 0xA4u);
    }

    void hotKeysByXTest()
    {
        MyGlobalShortCut f19(QStringLiteral("F19"));
        MyGlobalShortCut altX(QStringLiteral("Alt+x"));
        QVERIFY(f19.isRegistered());
        QVERIFY(altX.isRegistered());
        QSignalSpy f19Spy(&f19, &MyGlobalShortCut::activated);
        QSignalSpy altSpy(&altX, &MyGlobalShortCut::activated);

        x.tap(kF19);
        QTRY_COMPARE(f19Spy.count(), 1);
        const unsigned alt = x.keycodeOf("Alt_L");
        const unsigned keyX = x.keycodeOf("x");
        x.key(alt, true);
        x.tap(keyX);
        x.key(alt, false);
        QTRY_COMPARE(altSpy.count(), 1);
        // X without Alt is not the hotkey.
        x.tap(keyX);
        // With Caps Lock on, the hotkeys still answer (lock-key variants).
        const unsigned caps = x.keycodeOf("Caps_Lock");
        x.tap(caps);
        x.tap(kF19);
        QTRY_COMPARE(f19Spy.count(), 2);
        x.tap(caps);
        QTest::qWait(200);
        QCOMPARE(f19Spy.count(), 2);
        QCOMPARE(altSpy.count(), 1);
    }

    // The mouse's keys by keycode, whatever the keymap calls them.
    void mouseKeysByKeycode_data()
    {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<uint>("keycode");
        QTest::newRow("F13") << "F13" << kF13;
        QTest::newRow("F17") << "F17" << 195u;
        QTest::newRow("F18") << "F18" << 196u;
        QTest::newRow("F19") << "F19" << kF19;
        QTest::newRow("F20") << "F20" << kF20;
    }
    void mouseKeysByKeycode()
    {
        QFETCH(QString, keyText);
        QFETCH(uint, keycode);
        MyGlobalShortCut shortcut(keyText);
        QVERIFY(shortcut.isRegistered());
        QSignalSpy spy(&shortcut, &MyGlobalShortCut::activated);
        x.tap(keycode);
        x.tap(keycode);
        QTRY_COMPARE(spy.count(), 2);
    }

    void grabHeldByAnotherClient()
    {
        X11Client other;
        QVERIFY(other.grabKey(kF19));
        LogCapture log;
        auto shortcut = std::make_unique<MyGlobalShortCut>(QStringLiteral("F19"));
        QVERIFY(!shortcut->isRegistered());
        QVERIFY(log.contains(QStringLiteral("RegisterHotKey failed: 1409")));
        QVERIFY(log.contains(QStringLiteral("hotkey already registered")));

        // The keyboard hook delivers the key instead.
        GlobalMouse* m = GlobalMouse::instance();
        m->enableFunctionKey(0x82);
        QVERIFY(m->installKeyboardHook());
        QSignalSpy spy(m, &GlobalMouse::sendF19);
        QSignalSpy f13(m, &GlobalMouse::sendF13);
        x.tap(kF19);
        QTRY_COMPARE(spy.count(), 1);
        x.tap(kF20);
        x.tap(kF13);   // not enabled
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f13.count(), 0);
        // Alt+X through the hook: Alt held, X pressed.
        m->enableAltX();
        QSignalSpy altX(m, &GlobalMouse::sendAltX);
        const unsigned alt = x.keycodeOf("Alt_L");
        x.key(alt, true);
        x.tap(x.keycodeOf("x"));
        x.key(alt, false);
        QTRY_COMPARE(altX.count(), 1);
        QTest::qWait(100);
        QCOMPARE(altX.count(), 1);
        other.ungrabKey(kF19);
        QVERIFY(m->uninstallKeyboardHook());
    }

    void ctrlVPastesIntoLineEdit()
    {
        const QString text = QStringLiteral("粘贴 pasted");
        QApplication::clipboard()->setText(text);
        QLineEdit edit;
        edit.setGeometry(10, 10, 300, 30);
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        // From a worker thread, as the typing queue sends its keys.
        std::unique_ptr<QThread> worker(QThread::create([] {
            pressVirtualKey(0x11);
            pressVirtualKey(0x56);
            QThread::msleep(80);
            releaseVirtualKey(0x56);
            releaseVirtualKey(0x11);
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(edit.text(), text);
        QCOMPARE(GetForegroundWindow(), reinterpret_cast<HWND>(edit.window()->winId()));

        // Scan-code input (the sequence typing of short-press functions).
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = WORD(MapVirtualKeyW(0x08, MAPVK_VK_TO_VSC));
        in[0].ki.dwFlags = KEYEVENTF_SCANCODE;
        in[1].ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
        QCOMPARE(SendInput(2, in, sizeof(INPUT)), 2u);
        QTRY_COMPARE(edit.text(), text.left(text.size() - 1));
    }

    // A window's class is its WM_CLASS, or that of the nearest window above
    // it that has one: without a window manager the focus may be a child of
    // the application's top-level window.
    void windowClassOfTheFocusedWindow()
    {
        const unsigned long top = x.createWindow(0, "xterm", "XTerm");
        const unsigned long child = x.createWindow(top, nullptr, nullptr);
        x.focus(child);
        const HWND focused = GetForegroundWindow();
        QCOMPARE(focused, reinterpret_cast<HWND>(child));
        wchar_t name[64] = {};
        QCOMPARE(GetClassNameW(focused, name, 64), 5);
        QCOMPARE(QString::fromWCharArray(name), QStringLiteral("XTerm"));
        QCOMPARE(win32::windowInstanceName(focused), QStringLiteral("xterm"));
        QCOMPARE(GetClassNameW(focused, name, 3), 2);
        QCOMPARE(QString::fromWCharArray(name), QStringLiteral("XT"));

        // A window without a class, and one that is gone.
        const unsigned long bare = x.createWindow(0, nullptr, nullptr);
        QCOMPARE(GetClassNameW(reinterpret_cast<HWND>(bare), name, 64), 0);
        QCOMPARE(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        QCOMPARE(QString::fromWCharArray(name), QString());
        x.destroyWindow(bare);
        x.destroyWindow(top);
        QCOMPARE(GetClassNameW(reinterpret_cast<HWND>(child), name, 64), 0);
        QCOMPARE(win32::windowInstanceName(reinterpret_cast<HWND>(child)), QString());
    }

    void mouseHookSeesDrag()
    {
        GlobalMouse* m = GlobalMouse::instance();
        QVERIFY(m->installMouseHook());
        QSignalSpy spy(m, &GlobalMouse::mouseEvent);
        x.moveTo(900, 600);
        x.button(1, true);
        x.moveTo(901, 600);
        x.button(1, false);
        QTRY_COMPARE(spy.count(), 1);
        const auto ev = spy.first().first().value<std::shared_ptr<QMouseEvent>>();
        QCOMPARE(ev->globalPos(), QPoint(901, 600));
        // A click without movement is no selection.
        x.button(1, true);
        x.button(1, false);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
        QVERIFY(m->uninstallMouseHook());
        x.moveTo(905, 600);
        x.button(1, true);
        x.moveTo(906, 600);
        x.button(1, false);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
    }

    void primarySelectionOfAnotherClient()
    {
        PrimaryOwner owner;
        owner.start();
        QVERIFY(owner.own(QStringLiteral("before the hook")));
        GlobalMouse* m = GlobalMouse::instance();
        QVERIFY(m->installMouseHook());
        QCOMPARE(selectedTextByAutomation(2), QString());

        HHOOK counter = SetWindowsHookExW(WH_KEYBOARD_LL, countingHook, nullptr, 0);
        QVERIFY(counter);
        const QString text = QStringLiteral("另一个程序 selected");
        QVERIFY(owner.own(text));
        QCOMPARE(selectedTextByAutomation(2), text);
        QCOMPARE(selectedTextByAutomation(2), QString());
        QCOMPARE(copySelectedText(), QString());
        // Re-selecting is a new selection, even of the same text.
        QVERIFY(owner.own(text));
        QCOMPARE(selectedTextByAutomation(2), text);
        QVERIFY(owner.own(QStringLiteral("second")));
        QCOMPARE(copySelectedText(), QStringLiteral("second"));
        QTest::qWait(100);
        // No keystroke was sent on the way.
        QCOMPARE(s_keyEvents, 0);
        QVERIFY(UnhookWindowsHookEx(counter));

        // This application's own selection is read without a round trip.
        QApplication::clipboard()->setText(QStringLiteral("own"), QClipboard::Selection);
        QCOMPARE(selectedTextByAutomation(2), QStringLiteral("own"));
        QVERIFY(m->uninstallMouseHook());
    }

    // An owner of the selection that never answers holds up only the read
    // that waits for it, on its own thread: the desktop's events go on
    // reaching the GUI thread meanwhile (a hotkey here), and the read ends
    // after its time-outs.
    void hangingOwnerHoldsOnlyTheRead()
    {
        MyGlobalShortCut f19(QStringLiteral("F19"));
        QVERIFY(f19.isRegistered());
        QSignalSpy pressed(&f19, &MyGlobalShortCut::activated);
        PrimaryOwner owner;
        owner.start();
        owner.setAnswering(false);
        QVERIFY(owner.own(QStringLiteral("never sent")));
        QAtomicInt finished{0};
        std::unique_ptr<QThread> reader(QThread::create([&finished] {
            selectedTextByAutomation(2);   // three attempts of 300 ms and two pauses
            finished.storeRelease(1);
        }));
        reader->start();
        QTRY_VERIFY(owner.requestsIgnored() >= 1);
        x.tap(kF19);
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 500);
        QVERIFY(!finished.loadAcquire());
        QVERIFY(reader->wait(5000));
        QCOMPARE(owner.requestsIgnored(), 3);
    }

    // A read of the selection under way when the program puts text of its
    // own there (which forgets the selection) offers nothing: what it reads
    // may already be that text.
    void selectionForgottenWhileReadIsNotOffered()
    {
        PrimaryOwner owner;
        owner.start();
        win32::forgetSelection();
        owner.setHolding(true);
        QVERIFY(owner.own(QStringLiteral("随后被替换")));
        QAtomicInt result{-1};
        std::unique_ptr<QThread> reader(QThread::create([&result] {
            QString text;
            result.storeRelease(int(win32::readNewSelection(&text, 5000)));
        }));
        reader->start();
        QTRY_COMPARE(owner.requestsHeld(), 1);
        win32::forgetSelection();
        owner.setHolding(false);
        QVERIFY(reader->wait(5000));
        QCOMPARE(result.loadAcquire(), int(win32::SelectionRead::NoNewSelection));
        QCOMPARE(owner.requestsAnswered(), 1);
    }

    void deviceNotificationsFromUdev()
    {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = 32;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        HDEVNOTIFY handle = RegisterDeviceNotificationW(nullptr, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        if (!handle) {
            QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
            QSKIP("udev cannot be watched here");
        }
        QVERIFY(UnregisterDeviceNotification(handle));
    }

    void childProcesses_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("backend");
        QTest::newRow("teardown after the application, x11") << "--teardown-child" << "";
        QTest::newRow("teardown after the application, sim") << "--teardown-child" << "sim";
        QTest::newRow("first call from a worker thread") << "--worker-first-child" << "";
    }
    void childProcesses()
    {
        QFETCH(QString, mode);
        QFETCH(QString, backend);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIK_WIN32_BACKEND"), backend);
        child.setProcessEnvironment(env);
        // The child reads the clipboard this process owns: keep answering.
        QSignalSpy finished(&child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        child.start(QCoreApplication::applicationFilePath(), {mode});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--teardown-child") == 0)
        return teardownChild(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--worker-first-child") == 0)
        return workerFirstChild(argc, argv);
    QApplication app(argc, argv);
    TestDesktopX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_x11.moc"
