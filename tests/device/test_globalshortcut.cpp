/*
 * Checks global shortcuts and key injection against the simulated Win32 layer. A MyGlobalShortCut
 * registers its hot key in the constructor and releases it in the destructor, so the tests steer
 * registration by object scope and compare the result with the simulator's table of hot keys.
 * Presses reach the shortcut either through the simulator or as a hand-built WM_HOTKEY message
 * passed to the native event filters. The second half checks the mapping from Qt keys to virtual
 * keys and the flags and scan codes of injected keys. The simulator is reset before each test, so
 * table and records start empty.
 */
#include "device/input/keyinjection.h"
#include "device/input/myglobalshortcut.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32sim.h"
#include "tests/support/logcapture.h"

#include <QAbstractEventDispatcher>
#include <QtTest>

#include <memory>

namespace {
// Hands a WM_HOTKEY message straight to the application's native event filters, past the
// simulator's table, and returns whether one of them took it. That allows pairs which no shortcut
// has registered.
bool sendHotKeyMessage(int id, UINT modifiers, UINT vk)
{
    MSG msg;
    msg.message = WM_HOTKEY;
    msg.wParam = WPARAM(id);
    // WM_HOTKEY carries the modifiers in the low word and the key in the high word: MOD_ALT (1)
    // with 0x5A gives 0x005A0001.
    msg.lParam = MAKELPARAM(WORD(modifiers), WORD(vk));
    long result = 0;
    // The event type is the name Qt uses for Windows messages; a filter that checks the type would
    // pass over another one.
    return QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, &result);
}
} // namespace

class TestGlobalShortcut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(win32sim::install()); }
    void init() { win32sim::reset(); }

    void registration_data()
    {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<uint>("vk");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<int>("id");
        // The id is the virtual key XOR the modifiers: 0x58 ^ 1 = 0x59. Without modifiers it is
        // the key itself.
        QTest::newRow("Alt+x") << "Alt+x" << true << 0x58u << uint(MOD_ALT) << 0x59;
        QTest::newRow("F18") << "F18" << true << 0x81u << 0u << 0x81;
        QTest::newRow("F13") << "F13" << true << 0x7Cu << 0u << 0x7C;
        // Control (2) and Shift (4) combine to 6, so the id is 0x80 ^ 6 = 0x86.
        QTest::newRow("Ctrl+Shift+F17") << "Ctrl+Shift+F17" << true << 0x80u << uint(MOD_CONTROL | MOD_SHIFT) << (0x80 ^ 6);
        QTest::newRow("Meta+Space") << "Meta+Space" << true << 0x20u << uint(MOD_WIN) << (0x20 ^ 8);
        QTest::newRow("empty text") << "" << false << 0u << 0u << 0;
        // The modifier is parsed although the key is unknown: key 0 with Control gives id 0 ^ 2 =
        // 2, and nothing is registered.
        QTest::newRow("key outside the table") << "Ctrl+F35" << false << 0u << uint(MOD_CONTROL) << 2;
    }
    void registration()
    {
        QFETCH(QString, keyText);
        QFETCH(bool, registered);
        QFETCH(uint, vk);
        QFETCH(uint, modifiers);
        QFETCH(int, id);
        MyGlobalShortCut shortcut(keyText);
        QCOMPARE(shortcut.isRegistered(), registered);
        QCOMPARE(shortcut.virtualKey(), vk);
        QCOMPARE(shortcut.nativeModifiers(), modifiers);
        QCOMPARE(shortcut.hotKeyId(), id);
        const auto keys = win32sim::registeredHotKeys();
        QCOMPARE(keys.size(), registered ? 1 : 0);
        if (registered) {
            QCOMPARE(keys.first().id, id);
            QCOMPARE(keys.first().vk, vk);
            QCOMPARE(keys.first().modifiers, modifiers);
            // Without a window Windows posts WM_HOTKEY to the queue of the registering thread,
            // where a native event filter can see it.
            QCOMPARE(keys.first().hwnd, HWND(nullptr));
        }
    }

    void activatedOncePerPress()
    {
        MyGlobalShortCut altX(QStringLiteral("Alt+x"));
        QSignalSpy spy(&altX, &MyGlobalShortCut::activated);
        // pressHotKey() returns true if the pair is registered; each press must give exactly one
        // signal.
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        QCOMPARE(spy.count(), 1);
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        QCOMPARE(spy.count(), 2);
        // A pair that no shortcut holds is left to the other filters.
        QVERIFY(!sendHotKeyMessage(0x58, 0, 0x58));
        // The right modifier with the wrong key is refused as well; the message before it had the
        // right key without the modifier.
        QVERIFY(!sendHotKeyMessage(0x5A, MOD_ALT, 0x5A));
        QCOMPARE(spy.count(), 2);
    }

    // A registration left under the shortcut's id is let go and the key
    // registered at once: the constructor, which runs on the GUI thread,
    // does not sleep between the two.
    void leftRegistrationReplacedWithoutWaiting()
    {
        constexpr int kShortcuts = 10;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kShortcuts; ++i) {
            // Left from before under F18's id, for another key.
            QVERIFY(RegisterHotKey(nullptr, 0x81, 0, 0x83));
            // The constructor meets its own id 0x81 already in use for key 0x83. It has to drop
            // that entry before registering, which the table shows below: one entry, now for key
            // 0x81. The shortcut goes out of scope at the end of each round and leaves the table
            // empty for the next.
            MyGlobalShortCut f18(QStringLiteral("F18"));
            QVERIFY(f18.isRegistered());
            QCOMPARE(f18.hotKeyId(), 0x81);
            const auto keys = win32sim::registeredHotKeys();
            QCOMPARE(keys.size(), 1);
            QCOMPARE(keys.first().vk, 0x81u);
        }
        // A wait of 30 ms each would take 300 ms at the least.
        QVERIFY2(clock.elapsed() < kShortcuts * 30, qPrintable(QString::number(clock.elapsed())));
    }

    void destructionUnregisters()
    {
        // Created before the shortcut, so that it is already capturing when the destructor writes
        // its line.
        LogCapture log;
        {
            MyGlobalShortCut f19(QStringLiteral("F19"));
            QVERIFY(f19.isRegistered());
        }
        QVERIFY(win32sim::registeredHotKeys().isEmpty());
        QVERIFY(log.contains(QStringLiteral("MyGlobalShortCut destructed.")));
        // After the destruction nobody holds F19, and the press finds no taker.
        QVERIFY(!win32sim::pressHotKey(0, 0x82));
    }

    void heldByAnotherClientFallsBack()
    {
        // Marks F19 (0x82) as held by another program. Clearing the shortcut's own id cannot free
        // it, so the retry has to fail too.
        win32sim::setHotKeyTaken(0, 0x82, true);
        LogCapture log;
        MyGlobalShortCut f19(QStringLiteral("F19"));
        QVERIFY(!f19.isRegistered());
        // The 1409 path: one retry after clearing its own id, then give up.
        int failures = 0;
        for (const QString& line : log.lines())
            if (line.startsWith(QStringLiteral("RegisterHotKey failed:")) && line.contains(QStringLiteral("1409")))
                ++failures;
        // One final failure line, next to the line about the retry, shows that the attempts end
        // there. The id 130 in that line is 0x82 in decimal.
        QCOMPARE(failures, 1);
        QVERIFY(log.contains(QStringLiteral("hotkey already registered, id 130")));
        QVERIFY(win32sim::registeredHotKeys().isEmpty());
    }

    // "Alt+x" and "Y" share the id 0x59: each keeps its own registration.
    void collidingIdsStayApart()
    {
        // Held by pointer so that it can be destroyed before altX. It registers first and so gets
        // 0x59, its plain virtual key.
        auto y = std::make_unique<MyGlobalShortCut>(QStringLiteral("Y"));
        MyGlobalShortCut altX(QStringLiteral("Alt+x"));
        QVERIFY(y->isRegistered());
        QVERIFY(altX.isRegistered());
        QCOMPARE(y->hotKeyId(), 0x59);
        // Alt+x would come to 0x58 ^ 1 = 0x59 as well and has to move to another id, or it would
        // throw out the registration of Y.
        QVERIFY(altX.hotKeyId() != 0x59);
        QSignalSpy ySpy(y.get(), &MyGlobalShortCut::activated);
        QSignalSpy altSpy(&altX, &MyGlobalShortCut::activated);
        QVERIFY(win32sim::pressHotKey(0, 0x59));
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        QCOMPARE(ySpy.count(), 1);
        QCOMPARE(altSpy.count(), 1);
        // Destroying Y must release its own id alone; Alt+x still answers and is the one entry
        // left.
        y.reset();
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        QCOMPARE(altSpy.count(), 2);
        QCOMPARE(win32sim::registeredHotKeys().size(), 1);
    }

    // A second shortcut for the same key fails and never takes over.
    void sameKeyTwiceKeepsTheFirst()
    {
        MyGlobalShortCut first(QStringLiteral("F20"));
        QSignalSpy firstSpy(&first, &MyGlobalShortCut::activated);
        {
            // Comes to the same id 0x83 as the first. Unlike a leftover entry, this id belongs to
            // a living shortcut, so the second one must fail instead of clearing it.
            MyGlobalShortCut second(QStringLiteral("F20"));
            QSignalSpy secondSpy(&second, &MyGlobalShortCut::activated);
            QVERIFY(first.isRegistered());
            QVERIFY(!second.isRegistered());
            QVERIFY(win32sim::pressHotKey(0, 0x83));
            QCOMPARE(firstSpy.count(), 1);
            QCOMPARE(secondSpy.count(), 0);
        }
        // The second shortcut is destroyed by now; as it never held the key, its destructor must
        // not have released the first one's.
        QVERIFY(win32sim::pressHotKey(0, 0x83));
        QCOMPARE(firstSpy.count(), 2);
    }

    void withoutDesktopInput()
    {
        win32sim::setUnavailable(true);
        LogCapture log;
        MyGlobalShortCut f17(QStringLiteral("F17"));
        // Registration fails here with an error other than 1409, so the shortcut gives up without
        // the retry and its log line.
        QVERIFY(!f17.isRegistered());
        // Only the 1409 error is retried.
        QVERIFY(!log.contains(QStringLiteral("hotkey already registered")));
    }

    void injectionFromWorkerThreads()
    {
        // Two threads inject at the same time to show that no event is lost when the calls
        // overlap: 2 threads x 200 rounds x 2 events = 800, half of them key-downs.
        std::unique_ptr<QThread> a(QThread::create([] {
            for (int i = 0; i < 200; ++i) {
                pressVirtualKey(0x56);
                releaseVirtualKey(0x56);
            }
        }));
        std::unique_ptr<QThread> b(QThread::create([] {
            for (int i = 0; i < 200; ++i) {
                pressVirtualKey(0x08);
                releaseVirtualKey(0x08);
            }
        }));
        a->start();
        b->start();
        // Both threads have to end before the record is read and before the pointers delete them;
        // Qt aborts the program when a running QThread is destroyed.
        QVERIFY(a->wait(10000) && b->wait(10000));
        const auto keys = win32sim::injectedKeys();
        QCOMPARE(keys.size(), 800);
        int downs = 0;
        for (const auto& k : keys)
            downs += k.up() ? 0 : 1;
        QCOMPARE(downs, 400);
    }

    void qtKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<uint>("vk");
        QTest::newRow("space") << int(Qt::Key_Space) << 0x20u;
        // The arithmetic signs and the comma map to the numeric keypad's codes, 0x6A to 0x6F. The
        // period has no entry, although the keypad has a code for it.
        QTest::newRow("asterisk") << int(Qt::Key_Asterisk) << 0x6Au;
        QTest::newRow("plus") << int(Qt::Key_Plus) << 0x6Bu;
        QTest::newRow("comma") << int(Qt::Key_Comma) << 0x6Cu;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0x6Du;
        QTest::newRow("slash") << int(Qt::Key_Slash) << 0x6Fu;
        QTest::newRow("0") << int(Qt::Key_0) << 0x30u;
        QTest::newRow("9") << int(Qt::Key_9) << 0x39u;
        QTest::newRow("A") << int(Qt::Key_A) << 0x41u;
        QTest::newRow("Z") << int(Qt::Key_Z) << 0x5Au;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0x1Bu;
        // Backtab is Shift+Tab in Qt; Windows has one code for the Tab key, and Shift is a key of
        // its own.
        QTest::newRow("backtab") << int(Qt::Key_Backtab) << 0x09u;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0x08u;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 0x0Du;
        QTest::newRow("insert") << int(Qt::Key_Insert) << 0x2Du;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0x2Eu;
        QTest::newRow("pause") << int(Qt::Key_Pause) << 0x13u;
        // Maps to VK_PRINT (0x2A), not to the Print Screen key VK_SNAPSHOT (0x2C).
        QTest::newRow("print") << int(Qt::Key_Print) << 0x2Au;
        QTest::newRow("clear") << int(Qt::Key_Clear) << 0x0Cu;
        QTest::newRow("home") << int(Qt::Key_Home) << 0x24u;
        QTest::newRow("end") << int(Qt::Key_End) << 0x23u;
        QTest::newRow("left") << int(Qt::Key_Left) << 0x25u;
        QTest::newRow("down") << int(Qt::Key_Down) << 0x28u;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0x21u;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0x22u;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0x70u;
        // The function keys run without a gap: 0x70 + 23 = 0x87. F25 lies past the end and gives
        // 0, the value for "no mapping".
        QTest::newRow("F24") << int(Qt::Key_F24) << 0x87u;
        QTest::newRow("F25 not in the table") << int(Qt::Key_F25) << 0u;
        QTest::newRow("period not in the table") << int(Qt::Key_Period) << 0u;
        QTest::newRow("unknown") << int(Qt::Key_unknown) << 0u;
    }
    void qtKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(uint, vk);
        QCOMPARE(qtKeyToVirtualKey(qtKey), vk);
    }

    void extendedKeys()
    {
        QList<uint> extended;
        // Goes through all 256 codes rather than the expected ones, so a key wrongly added to the
        // set fails the test just like a missing one.
        for (uint vk = 0; vk < 256; ++vk)
            if (isExtendedKey(vk))
                extended << vk;
        QCOMPARE(extended, (QList<uint>{0x10, 0x11, 0x12, 0x14, 0x90, 0x91, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    }

    void pressAndRelease_data()
    {
        QTest::addColumn<uint>("vk");
        QTest::addColumn<int>("scan");
        QTest::addColumn<bool>("press");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<uint>("keycode");
        // The rows pass -1 as scan code and still expect a definite one, so the function has to
        // look it up from the virtual key.
        QTest::newRow("Control down is extended") << 0x11u << -1 << true << uint(KEYEVENTF_EXTENDEDKEY) << 37u;
        QTest::newRow("V down") << 0x56u << -1 << true << 0u << 55u;
        QTest::newRow("V up") << 0x56u << -1 << false << uint(KEYEVENTF_KEYUP) << 55u;
        QTest::newRow("Control up") << 0x11u << -1 << false << uint(KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY) << 37u;
        // 0x5C is not among the extended keys listed in extendedKeys(), so it goes out with no
        // flags.
        QTest::newRow("right Windows key") << 0x5Cu << -1 << true << 0u << 134u;
    }
    void pressAndRelease()
    {
        QFETCH(uint, vk);
        QFETCH(int, scan);
        QFETCH(bool, press);
        QFETCH(uint, flags);
        QFETCH(uint, keycode);
        // Both functions return the number of events injected, which is 1 for a single press or
        // release.
        QCOMPARE(press ? pressVirtualKey(vk, scan) : releaseVirtualKey(vk, scan), 1);
        const auto keys = win32sim::injectedKeys();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first().vk, vk);
        QCOMPARE(keys.first().flags, DWORD(flags));
        QCOMPARE(keys.first().scan, keycode);
        QVERIFY(!keys.first().sendInput);
    }
};

QTEST_MAIN(TestGlobalShortcut)
#include "test_globalshortcut.moc"
