/*
 * Exercises Win32 calls for hotkeys, keyboard hooks, key injection, device notifications and
 * windows against a simulated desktop, and checks return values, last-error codes and delivered
 * messages. A slot typically sets the scene or raises an event through win32sim, calls the Win32
 * function as a client would, and reads the outcome back. Messages arrive through Qt's native
 * event filters and are collected by MessageLog, while hook calls leave their marks in s_trace.
 * The simulation has to be installed before anything else, and because its state is shared by the
 * whole process, it is reset before each slot and row.
 */
#include "platform/win32/devicemonitor.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32sim.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QtTest>

namespace {

// Records the messages the Win32 layer hands to native event filters.
class MessageLog : public QAbstractNativeEventFilter
{
public:
    // The filter is active for exactly as long as the object lives, so a log declared inside a
    // slot sees that slot's messages alone. The application object must already exist.
    MessageLog() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~MessageLog() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        // The pointer refers to a MSG only for this event type; casting the payload of another
        // platform's event would misread memory.
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        messages.append(*msg);
        // For a device change lParam points to a structure owned by the sender. What the tests
        // need is copied out now, because the pointer kept in messages may no longer be valid
        // after this call.
        if (msg->message == WM_DEVICECHANGE) {
            const auto* b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(msg->lParam);
            deviceTypes.append(b->dbcc_devicetype);
            paths.append(QString::fromUtf16(b->dbcc_name));
        }
        // True ends the handling of the message here; false lets it travel on to other receivers.
        return consume;
    }
    QVector<MSG> messages;
    QVector<DWORD> deviceTypes;
    QStringList paths;
    bool consume = true;
};

// Hook procedures are plain functions without a context argument, so they can report only through
// file-level state.
QStringList s_trace;

LRESULT firstHook(int code, WPARAM w, LPARAM l);
LRESULT secondHook(int code, WPARAM w, LPARAM l);
// Each hook passes its own handle to CallNextHookEx, so the handles must be visible to the
// functions and set from the result of SetWindowsHookExW.
HHOOK s_first = nullptr;
HHOOK s_second = nullptr;

LRESULT firstHook(int code, WPARAM w, LPARAM l)
{
    s_trace << QStringLiteral("first %1").arg(reinterpret_cast<KBDLLHOOKSTRUCT*>(l)->vkCode, 0, 16);
    return CallNextHookEx(s_first, code, w, l);
}

// Records the key, the message and the flags in hexadecimal. The call to CallNextHookEx is what
// hands the event to the older hook; without it firstHook would leave no entry in the trace.
LRESULT secondHook(int code, WPARAM w, LPARAM l)
{
    const auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(l);
    s_trace << QStringLiteral("second %1 %2 %3").arg(k->vkCode, 0, 16).arg(w, 0, 16).arg(k->flags, 0, 16);
    return CallNextHookEx(s_second, code, w, l);
}

} // namespace

class TestWin32Sim : public QObject
{
    Q_OBJECT
private slots:
    // The name check makes sure that the calls below reach the simulation and not a real desktop.
    void initTestCase() { QVERIFY(win32sim::install()); QCOMPARE(win32::backendName(), QStringLiteral("sim")); }
    // Runs before each slot and also before each data row, so a row that fails halfway does not
    // leave its state to the next.
    void init() { win32sim::reset(); s_trace.clear(); }

    // The error column also decides the expected return value: ERROR_SUCCESS means that the
    // registration must succeed, anything else that it must fail.
    void hotKeyRegistration_data()
    {
        QTest::addColumn<UINT>("modifiers");
        QTest::addColumn<UINT>("vk");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<DWORD>("error");
        QTest::newRow("F19") << 0u << 0x82u << false << ERROR_SUCCESS;
        QTest::newRow("Alt+X") << MOD_ALT << 0x58u << false << ERROR_SUCCESS;
        // The same key as in the first row; the only difference is that someone else holds it.
        QTest::newRow("held by another client") << 0u << 0x82u << true << ERROR_HOTKEY_ALREADY_REGISTERED;
        QTest::newRow("virtual key 0") << 0u << 0u << false << ERROR_INVALID_PARAMETER;
        QTest::newRow("key without a keycode") << 0u << 0xE5u << false << ERROR_INVALID_PARAMETER;
    }
    void hotKeyRegistration()
    {
        QFETCH(UINT, modifiers);
        QFETCH(UINT, vk);
        QFETCH(bool, taken);
        QFETCH(DWORD, error);
        win32sim::setHotKeyTaken(modifiers, vk, taken);
        const BOOL ok = RegisterHotKey(nullptr, 7, modifiers, vk);
        QCOMPARE(ok != FALSE, error == ERROR_SUCCESS);
        // Compared after success too, so a successful call has to leave ERROR_SUCCESS behind and
        // not an older code.
        QCOMPARE(GetLastError(), error);
        if (ok) {
            // The same combination again, even under another id, is refused.
            QVERIFY(!RegisterHotKey(nullptr, 8, modifiers, vk));
            QCOMPARE(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
            QVERIFY(UnregisterHotKey(nullptr, 7));
        }
        // Reached on both paths. The id was either released just above or never registered, and
        // the answer must be the same.
        QVERIFY(!UnregisterHotKey(nullptr, 7));
        QCOMPARE(GetLastError(), ERROR_HOTKEY_NOT_REGISTERED);
    }

    void hotKeyMessageCarriesIdAndLParam()
    {
        MessageLog log;
        HWND window = reinterpret_cast<HWND>(quintptr(0x1234));
        QVERIFY(RegisterHotKey(window, 0x59, MOD_ALT, 0x58));
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        // Modifiers have to match exactly: X without Alt does not trigger Alt+X, and the size
        // check below shows that it sends no message either.
        QVERIFY(!win32sim::pressHotKey(0, 0x58));
        QCOMPARE(log.messages.size(), 1);
        const MSG m = log.messages.first();
        QCOMPARE(m.hwnd, window);
        QCOMPARE(m.message, WM_HOTKEY);
        QCOMPARE(m.wParam, WPARAM(0x59));
        // lParam packs two values, the modifiers in the low word and the virtual key in the high
        // word. With MOD_ALT being 1, Alt+X gives 0x00580001.
        QCOMPARE(LOWORD(m.lParam), WORD(MOD_ALT));
        QCOMPARE(HIWORD(m.lParam), WORD(0x58));
        QVERIFY(UnregisterHotKey(window, 0x59));
        QVERIFY(!win32sim::pressHotKey(MOD_ALT, 0x58));
    }

    void hookChainRunsNewestFirst()
    {
        // The order of these two calls matters: secondHook is installed last and must therefore be
        // called first.
        s_first = SetWindowsHookExW(WH_KEYBOARD_LL, firstHook, GetModuleHandleW(nullptr), 0);
        s_second = SetWindowsHookExW(WH_KEYBOARD_LL, secondHook, GetModuleHandleW(nullptr), 0);
        QVERIFY(s_first && s_second);
        QCOMPARE(win32sim::hookCount(WH_KEYBOARD_LL), 2);
        // Alt goes down first and up last, so X is pressed and released while it is held. In the
        // trace 104 and 105 are the system key down and up messages, flag 20 means Alt is held and
        // flag 80 a release. Releasing X therefore gives a0, both flags together, and releasing
        // Alt itself gives 80.
        QVERIFY(win32sim::keyEvent(0xA4, true));
        QVERIFY(win32sim::keyEvent(0x58, true));
        QVERIFY(win32sim::keyEvent(0x58, false));
        QVERIFY(win32sim::keyEvent(0xA4, false));
        // Alt and keys pressed with it come as system keys, as on Windows.
        QCOMPARE(s_trace, (QStringList{QStringLiteral("second a4 104 20"), QStringLiteral("first a4"),
                                       QStringLiteral("second 58 104 20"), QStringLiteral("first 58"),
                                       QStringLiteral("second 58 105 a0"), QStringLiteral("first 58"),
                                       QStringLiteral("second a4 105 80"), QStringLiteral("first a4")}));
        QVERIFY(UnhookWindowsHookEx(s_second));
        QVERIFY(!UnhookWindowsHookEx(s_second));
        QCOMPARE(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
        s_trace.clear();
        // With the newer hook gone, the older one must still be reached directly.
        win32sim::keyEvent(0x82, true);
        QCOMPARE(s_trace, QStringList{QStringLiteral("first 82")});
        QVERIFY(UnhookWindowsHookEx(s_first));
        // keyEvent returns false when no hook is left to take the key.
        QVERIFY(!win32sim::keyEvent(0x82, true));
        QVERIFY(!SetWindowsHookExW(3, firstHook, nullptr, 0));
        QCOMPARE(GetLastError(), ERROR_INVALID_PARAMETER);
    }

    void injectionIsRecorded()
    {
        keybd_event(0x11, 0, KEYEVENTF_EXTENDEDKEY, 0);
        // Zeroed so that fields not set below are 0; the first entry thus is a press, as it lacks
        // KEYEVENTF_KEYUP.
        INPUT in[3] = {};
        in[0].type = INPUT_KEYBOARD;
        in[0].ki.wVk = 0x56;
        in[1].type = INPUT_KEYBOARD;
        in[1].ki.wVk = 0x56;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        in[2].type = INPUT_KEYBOARD;
        // This entry names the key by scan code and leaves the virtual key at 0. Control maps to
        // 37, which is the number in the last part of the trace.
        in[2].ki.wScan = WORD(MapVirtualKeyW(0x11, MAPVK_VK_TO_VSC));
        in[2].ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
        QCOMPARE(SendInput(3, in, sizeof(INPUT)), 3u);
        // Plus is a press and minus a release, with the virtual key in hexadecimal; the s marks a
        // scan code, written in decimal. The first entry comes from keybd_event, the other three
        // from SendInput.
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -s37"));
        const auto keys = win32sim::injectedKeys();
        QCOMPARE(keys.first().flags, KEYEVENTF_EXTENDEDKEY);
        QVERIFY(!keys.first().sendInput);
        QVERIFY(keys.at(1).sendInput);
        // The scan code was left at 0 in the input, so 55 was filled in from the virtual key, in
        // line with the "V" row of mapVirtualKey.
        QCOMPARE(keys.at(1).scan, 55u);

        // A failure stops SendInput there and says so.
        win32sim::clearInjectedKeys();
        win32sim::failNextInjections(1);
        // SendInput returns how many events went in. The first of the three fails, so the count is
        // 0 and the other two are not tried.
        QCOMPARE(SendInput(3, in, sizeof(INPUT)), 0u);
        QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
        // The third argument must be the size of INPUT; a wrong one is refused before any entry is
        // read.
        QCOMPARE(SendInput(3, in, 12), 0u);
        QCOMPARE(GetLastError(), ERROR_INVALID_PARAMETER);
        INPUT unicode = in[0];
        unicode.ki.dwFlags = KEYEVENTF_UNICODE;
        QCOMPARE(SendInput(1, &unicode, sizeof(INPUT)), 0u);
        // Still empty, so none of the three refused calls left a partial record.
        QCOMPARE(win32sim::injectedKeyTrace(), QString());
    }

    // Scan codes here are keycodes of the desktop. F13 to F20 are consecutive on both sides: 0x7C
    // gives 191, so 0x80, four further, gives 195 and 0x83 gives 198.
    void mapVirtualKey_data()
    {
        QTest::addColumn<UINT>("code");
        QTest::addColumn<UINT>("type");
        QTest::addColumn<UINT>("expected");
        QTest::newRow("F13 by keycode") << 0x7Cu << MAPVK_VK_TO_VSC << 191u;
        QTest::newRow("F17") << 0x80u << MAPVK_VK_TO_VSC << 195u;
        QTest::newRow("F20") << 0x83u << MAPVK_VK_TO_VSC << 198u;
        QTest::newRow("V") << 0x56u << MAPVK_VK_TO_VSC << 55u;
        QTest::newRow("Control") << 0x11u << MAPVK_VK_TO_VSC << 37u;
        // Zero is the answer for a key without a keycode, and also for a map type that is not
        // supported.
        QTest::newRow("unknown") << 0xE5u << MAPVK_VK_TO_VSC << 0u;
        // The plain mapping drops the side of the key and gives the general Control, 0x11; the _EX
        // mapping in the next row keeps it and gives left Control, 0xA2.
        QTest::newRow("keycode 37 to Control") << 37u << MAPVK_VSC_TO_VK << 0x11u;
        QTest::newRow("keycode 37 to left Control") << 37u << MAPVK_VSC_TO_VK_EX << 0xA2u;
        QTest::newRow("keycode 197 to F19") << 197u << MAPVK_VSC_TO_VK << 0x82u;
        QTest::newRow("other map type") << 0x56u << 2u << 0u;
    }
    void mapVirtualKey()
    {
        QFETCH(UINT, code);
        QFETCH(UINT, type);
        QFETCH(UINT, expected);
        QCOMPARE(MapVirtualKeyW(code, type), expected);
    }

    void deviceChangesReachUsbRegistrations()
    {
        MessageLog log;
        // The log only listens here and lets each message pass on.
        log.consume = false;
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = 32;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        HWND window = reinterpret_cast<HWND>(quintptr(0x77));
        HDEVNOTIFY usb = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        // The same structure is changed and used again, so the first registration must have kept
        // its own copy of the class and not the pointer.
        filter.dbcc_classguid = GUID_DEVINTERFACE_DISK;
        HDEVNOTIFY disk = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        QVERIFY(usb && disk && usb != disk);
        QVERIFY(win32sim::devicesWatched());

        win32sim::deviceArrived(0x5A51, 0x5654, QStringLiteral("hidraw3"));
        win32sim::deviceRemoved(0x5A51, 0x5654, QStringLiteral("hidraw3"));
        // Two events and two registrations give two messages, not four, because the disk
        // registration does not match a USB device.
        QCOMPARE(log.messages.size(), 2);
        QCOMPARE(log.messages.at(0).hwnd, window);
        QCOMPARE(log.messages.at(0).message, WM_DEVICECHANGE);
        QCOMPARE(log.messages.at(0).wParam, DBT_DEVICEARRIVAL);
        QCOMPARE(log.messages.at(1).wParam, DBT_DEVICEREMOVECOMPLETE);
        QCOMPARE(log.deviceTypes.at(0), DBT_DEVTYP_DEVICEINTERFACE);
        const QString path = log.paths.at(0);
        QCOMPARE(path, QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#hidraw3#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"));
        // Split as the receiver's owner does: "#", then "&", ids from the fifth character.
        const QStringList parts = path.split(QLatin1Char('#'));
        QVERIFY(parts.size() >= 3);
        const QStringList ids = parts.at(1).split(QLatin1Char('&'));
        // The part is VID_5A51, and mid(4) drops the four characters VID_ to leave the digits.
        QCOMPARE(QStringLiteral("0x") + ids.at(0).mid(4), QStringLiteral("0x5A51"));
        QCOMPARE(QStringLiteral("0x") + ids.at(1).mid(4), QStringLiteral("0x5654"));

        QVERIFY(UnregisterDeviceNotification(usb));
        QVERIFY(!UnregisterDeviceNotification(usb));
        win32sim::deviceArrived(0x5A51, 0x5654, QStringLiteral("hidraw4"));
        // The count stays at 2 although the disk registration is still active, so the ended USB
        // registration was the one that received the events.
        QCOMPARE(log.messages.size(), 2);
        QVERIFY(UnregisterDeviceNotification(disk));
        // Watching stops once the last registration is gone, whatever class it was for.
        QVERIFY(!win32sim::devicesWatched());
        QVERIFY(!RegisterDeviceNotificationW(window, nullptr, 0));
    }

    // The text has three hexadecimal fields separated by colons, with the vendor second and the
    // product third. Both are returned in 16 bits.
    void hidIdParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("vendor");
        QTest::addColumn<uint>("product");
        QTest::newRow("usb") << "0003:00005A51:00005654" << true << 0x5A51u << 0x5654u;
        QTest::newRow("bluetooth") << "0005:0000046D:0000B019" << true << 0x46Du << 0xB019u;
        QTest::newRow("too few parts") << "0003:00005A51" << false << 0u << 0u;
        QTest::newRow("not hex") << "0003:zz:00005654" << false << 0u << 0u;
        // 0x15A51 does not fit into 16 bits and must be refused; cutting it down would give
        // 0x5A51, the id of a different vendor.
        QTest::newRow("vendor too wide") << "0003:00015A51:00005654" << false << 0u << 0u;
        QTest::newRow("empty") << "" << false << 0u << 0u;
    }
    void hidIdParsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, vendor);
        QFETCH(uint, product);
        // Rows that fail expect 0 in both outputs, so a failed parse must not leave a half result,
        // such as the valid product of the "not hex" row.
        quint16 v = 0, p = 0;
        QCOMPARE(win32::detail::parseHidId(text, &v, &p), ok);
        QCOMPARE(uint(v), vendor);
        QCOMPARE(uint(p), product);
    }

    void selectionIsNewOnce()
    {
        QString text;
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);
        win32sim::setSelection(QStringLiteral("选中 text"));
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NewText);
        QCOMPARE(text, QStringLiteral("选中 text"));
        // The selection has not changed since it was read, so it is not reported again, and the
        // text from the earlier read is cleared.
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);
        QCOMPARE(text, QString());
        win32sim::setSelection(QStringLiteral("abcdef"));
        // The last argument limits the length: of "abcdef" the first three characters are
        // returned, and the read still counts as new text.
        QCOMPARE(win32::readNewSelection(&text, 300, 3), win32::SelectionRead::NewText);
        QCOMPARE(text, QStringLiteral("abc"));
        win32sim::setSelection(QStringLiteral("old"));
        // Discards a selection that was made but not yet read, so a later read does not mistake it
        // for a fresh one.
        win32::forgetSelection();
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);
        // An empty selection counts as a change to nothing, not as new text.
        win32sim::setSelection(QString());
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);
    }

    void foregroundAndCursor()
    {
        // Window handles are just numbers to the simulation, so any non-zero value serves.
        win32sim::setForegroundWindow(reinterpret_cast<HWND>(quintptr(0x42)));
        QCOMPARE(GetForegroundWindow(), reinterpret_cast<HWND>(quintptr(0x42)));
        win32sim::setCursorPos(QPoint(12, 34));
        POINT p;
        QVERIFY(GetCursorPos(&p));
        QCOMPARE(p.x, 12);
        QCOMPARE(p.y, 34);
        QVERIFY(!GetCursorPos(nullptr));
    }

    void windowClasses()
    {
        const HWND terminal = reinterpret_cast<HWND>(quintptr(0x42));
        // The instance name comes first and the class name second. GetClassNameW returns the
        // class, windowInstanceName the other.
        win32sim::setWindowClass(terminal, QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal"));
        win32sim::setForegroundWindow(terminal);
        wchar_t name[32] = {};
        QCOMPARE(GetClassNameW(GetForegroundWindow(), name, 32), 14);
        QCOMPARE(QString::fromWCharArray(name), QStringLiteral("Gnome-terminal"));
        QCOMPARE(win32::windowInstanceName(terminal), QStringLiteral("gnome-terminal-server"));
        // The size counts the terminating null, so a buffer of 6 holds five characters and
        // "Gnome-terminal" is cut to "Gnome".
        QCOMPARE(GetClassNameW(terminal, name, 6), 5);
        QCOMPARE(QString::fromWCharArray(name), QStringLiteral("Gnome"));
        QCOMPARE(GetClassNameW(terminal, nullptr, 32), 0);
        QCOMPARE(GetLastError(), ERROR_INVALID_PARAMETER);

        const HWND other = reinterpret_cast<HWND>(quintptr(0x43));
        // A window without a recorded class gives 0 and an error of its own, which callers can
        // tell apart from the bad buffer above.
        QCOMPARE(GetClassNameW(other, name, 32), 0);
        QCOMPARE(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        QCOMPARE(win32::windowInstanceName(other), QString());
        QCOMPARE(GetClassNameW(nullptr, name, 32), 0);
        // A reset forgets the window classes too, so the handle that worked before is now unknown.
        win32sim::reset();
        QCOMPARE(GetClassNameW(terminal, name, 32), 0);
    }

    void unavailableDesktopFailsEverything()
    {
        win32sim::setUnavailable(true);
        QVERIFY(!win32::desktopInputAvailable());
        QVERIFY(!RegisterHotKey(nullptr, 1, 0, 0x82));
        QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
        QVERIFY(!SetWindowsHookExW(WH_KEYBOARD_LL, firstHook, nullptr, 0));
        QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
        // keybd_event returns nothing, so the last-error code is the only sign that the key was
        // not sent.
        keybd_event(0x56, 0, 0, 0);
        QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
        QCOMPARE(win32sim::injectedKeys().size(), 0);
    }
};

// A QCoreApplication is enough, and MessageLog needs one to install itself as a filter.
QTEST_GUILESS_MAIN(TestWin32Sim)
#include "test_win32sim.moc"
