/*
 * Drives the GlobalMouse singleton through a simulated Win32 layer: win32sim feeds key and mouse
 * events to the low-level hooks, and signal spies count what comes out. The object outlives each
 * test, so init() resets the simulator and removes both hooks, and a test then installs the hook
 * it needs. Later tests cover reading the selected text in two ways and saving and restoring the
 * clipboard. Keys enabled on the singleton are not disabled in init(), so the "not enabled" checks
 * depend on no earlier test having enabled the same key.
 */
#include "device/input/globalmouse.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32sim.h"
#include "tests/support/logcapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

class TestGlobalMouse : public QObject
{
    Q_OBJECT
private:
    // Borrowed pointer to the singleton, set once in initTestCase() and not deleted here.
    GlobalMouse* m = nullptr;

    // Sends (virtual key, is down) pairs in order. A failing QVERIFY returns from this helper
    // alone; the calling test goes on and is still reported as failed.
    void sendKeys(const QList<QPair<uint, bool>>& events)
    {
        for (const auto& e : events)
            QVERIFY(win32sim::keyEvent(e.first, e.second));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(win32sim::install());
        m = GlobalMouse::instance();
        QCOMPARE(GlobalMouse::instance(), m);
    }
    void init()
    {
        win32sim::reset();
        // Uninstalling must return true with no hook in place too: most tests install one of the
        // two hooks at most, yet both calls are checked before each test.
        QVERIFY(m->uninstallMouseHook());
        QVERIFY(m->uninstallKeyboardHook());
    }

    void keyboardHookInstallsOnce()
    {
        QVERIFY(m->installKeyboardHook());
        // The second install reports success without adding a hook; two hooks would deliver each
        // key twice.
        QVERIFY(m->installKeyboardHook());
        QCOMPARE(win32sim::hookCount(WH_KEYBOARD_LL), 1);
    }

    void functionKeys()
    {
        QVERIFY(m->installKeyboardHook());
        QSignalSpy f18(m, &GlobalMouse::sendF18);
        QSignalSpy f19(m, &GlobalMouse::sendF19);
        QSignalSpy f13(m, &GlobalMouse::sendF13);
        // Not enabled yet: nothing.
        sendKeys({{0x81, true}, {0x81, false}});
        QCOMPARE(f18.count(), 0);
        // 0x81 is F18 and 0x7C is F13. F19 (0x82) stays disabled on purpose, for the check at the
        // end of this test.
        m->enableFunctionKey(0x81);
        m->enableFunctionKey(0x7C);
        m->enableFunctionKey(0x41);   // not a function key: ignored
        // Held down: every repeated key-down counts, the release does not.
        sendKeys({{0x81, true}, {0x81, true}, {0x81, true}, {0x81, false}});
        // Three key-downs and one release give 3, not 4.
        QCOMPARE(f18.count(), 3);
        // F13 pressed once gives one signal; F19 takes the same path but was not enabled, so its
        // spy stays at 0.
        sendKeys({{0x7C, true}, {0x7C, false}, {0x82, true}, {0x82, false}});
        QCOMPARE(f13.count(), 1);
        QCOMPARE(f19.count(), 0);
    }

    void altX()
    {
        QVERIFY(m->installKeyboardHook());
        QSignalSpy spy(m, &GlobalMouse::sendAltX);
        // 0xA4 is left Alt and 0x58 is X. Both are released at the end, so the enabled part starts
        // with neither held.
        sendKeys({{0xA4, true}, {0x58, true}, {0x58, false}, {0xA4, false}});
        QCOMPARE(spy.count(), 0);   // not enabled
        m->enableAltX();
        // The Alt press alone emits nothing; the X press completes the pair and gives the first
        // signal.
        sendKeys({{0xA4, true}, {0x58, true}});
        QCOMPARE(spy.count(), 1);
        // Any further event while both are held emits again.
        sendKeys({{0x41, true}, {0x41, false}});
        // The press and the release of A each count while Alt and X are held: 1 + 2 = 3.
        QCOMPARE(spy.count(), 3);
        // Letting X go ends the pair, and the press of A after it adds nothing.
        sendKeys({{0x58, false}, {0x41, true}});
        QCOMPARE(spy.count(), 3);
        // Right Alt counts too; releasing Alt stops it.
        sendKeys({{0xA5, true}, {0x58, true}});
        QCOMPARE(spy.count(), 4);
        // Left Alt, pressed further up, was never released, yet releasing right Alt ends the held
        // state: both keys feed one state, and the release of either clears it.
        sendKeys({{0xA5, false}, {0x41, true}});
        QCOMPARE(spy.count(), 4);
        // Leaves X released in the singleton, which lives on into the next tests.
        sendKeys({{0x58, false}});
    }

    void selectionGesture_data()
    {
        QTest::addColumn<QList<uint>>("messages");
        QTest::addColumn<int>("events");
        // A selection needs a move between the press and the release of the left button; the
        // events column is the number of signals expected.
        QTest::newRow("click") << QList<uint>{WM_LBUTTONDOWN, WM_LBUTTONUP} << 0;
        QTest::newRow("press, move, release") << QList<uint>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP} << 1;
        // A move made before the press must not count as a drag.
        QTest::newRow("move before the press") << QList<uint>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP} << 0;
        QTest::newRow("two drags") << QList<uint>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                                  WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP} << 2;
        // The release has to clear the "moved" state, or the click after the drag would be
        // reported as a second selection.
        QTest::newRow("drag then click") << QList<uint>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                                                        WM_LBUTTONDOWN, WM_LBUTTONUP} << 1;
        QTest::newRow("right-button drag") << QList<uint>{WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONUP} << 0;
        QTest::newRow("release without press") << QList<uint>{WM_MOUSEMOVE, WM_LBUTTONUP} << 0;
    }
    void selectionGesture()
    {
        QFETCH(QList<uint>, messages);
        QFETCH(int, events);
        QVERIFY(m->installMouseHook());
        QSignalSpy spy(m, &GlobalMouse::mouseEvent);
        int x = 300;
        // x goes up by one before each move, so a release lands where the last move ended: "two
        // drags" has three moves and ends at x = 303.
        for (uint msg : messages)
            QVERIFY(win32sim::mouseEvent(msg, QPoint(msg == WM_MOUSEMOVE ? ++x : x, 200)));
        QCOMPARE(spy.count(), events);
        if (events) {
            const auto ev = spy.last().first().value<std::shared_ptr<QMouseEvent>>();
            QVERIFY(ev);
            QCOMPARE(ev->type(), QEvent::MouseButtonRelease);
            QCOMPARE(ev->button(), Qt::LeftButton);
            // Qt's own release events leave the released button out of buttons(); this event keeps
            // the left button set, and the test holds it to that.
            QCOMPARE(ev->buttons(), Qt::MouseButtons(Qt::LeftButton));
            QCOMPARE(ev->modifiers(), Qt::NoModifier);
            QCOMPARE(ev->globalPos(), QPoint(x, 200));
        }
    }

    void mouseEventQueued()
    {
        QVERIFY(m->installMouseHook());
        std::shared_ptr<QMouseEvent> received;
        // Declared after received, so it is destroyed first and takes the connection with it
        // before the captured variable goes away.
        QObject context;
        connect(m, &GlobalMouse::mouseEvent, &context,
                [&](std::shared_ptr<QMouseEvent> e) { received = e; }, Qt::QueuedConnection);
        win32sim::mouseEvent(WM_LBUTTONDOWN, QPoint(5, 5));
        win32sim::mouseEvent(WM_MOUSEMOVE, QPoint(6, 5));
        win32sim::mouseEvent(WM_LBUTTONUP, QPoint(6, 5));
        // The queued lambda runs when the event loop turns, which this macro does while it waits.
        // The shared pointer keeps the event alive from the hook until then.
        QTRY_VERIFY(received);
        QCOMPARE(received->globalPos(), QPoint(6, 5));
    }

    void uninstallAndReinstall()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("first"));
        QVERIFY(m->installMouseHook());
        // Installing the mouse hook takes the present clipboard text as the last copied one;
        // uninstalling empties it again.
        QCOMPARE(GlobalMouse::lastCopiedText(), QStringLiteral("first"));
        QVERIFY(m->uninstallMouseHook());
        QCOMPARE(GlobalMouse::lastCopiedText(), QString());
        QCOMPARE(win32sim::hookCount(WH_MOUSE_LL), 0);
        QSignalSpy spy(m, &GlobalMouse::mouseEvent);
        // With no hook installed the simulator has nobody to deliver to and returns false.
        QVERIFY(!win32sim::mouseEvent(WM_LBUTTONDOWN, QPoint(1, 1)));
        QGuiApplication::clipboard()->setText(QStringLiteral("second"));
        QVERIFY(m->installMouseHook());
        QCOMPARE(GlobalMouse::lastCopiedText(), QStringLiteral("second"));
        QCOMPARE(win32sim::hookCount(WH_MOUSE_LL), 1);
        QCOMPARE(spy.count(), 0);
    }

    void hooksUnavailable()
    {
        // Stays in force until the reset in the next init(), so both installs have to fail here.
        win32sim::setUnavailable(true);
        QVERIFY(!m->installKeyboardHook());
        QVERIFY(!m->installMouseHook());
        QVERIFY(!GlobalMouse::keyboardHookInstalled());
    }

    void selectionRead()
    {
        QVERIFY(m->installMouseHook());
        // Made before the hook: not a new selection.
        QCOMPARE(selectedTextByAutomation(2), QString());
        win32sim::setSelection(QStringLiteral("Привет, 世界"));
        // A selection is handed out once; the calls after this one get an empty string until a new
        // selection is made.
        QCOMPARE(selectedTextByAutomation(2), QStringLiteral("Привет, 世界"));
        // Nothing new since: no selection, by either way.
        QCOMPARE(selectedTextByAutomation(2), QString());
        QCOMPARE(copySelectedText(), QString());
    }

    void selectionRetries_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("reads");
        QTest::newRow("answers at once") << 0 << "text" << 1;
        // The argument 2 is the number of retries after the first read, so there are at most 1 + 2
        // = 3 reads: two failures still succeed, five give up after the third.
        QTest::newRow("answers at the third attempt") << 2 << "text" << 3;
        QTest::newRow("never answers") << 5 << "" << 3;
    }
    void selectionRetries()
    {
        QFETCH(int, failures);
        QFETCH(QString, expected);
        QFETCH(int, reads);
        QVERIFY(m->installMouseHook());
        win32sim::setSelection(QStringLiteral("text"));
        win32sim::failNextSelectionReads(failures);
        LogCapture log;
        QCOMPARE(selectedTextByAutomation(2), expected);
        QCOMPARE(win32sim::selectionReadCount(), reads);
        // The error line must be there when no text came back and absent when it did, so both
        // directions are checked at once.
        QCOMPARE(log.contains(QStringLiteral("错误: ")), expected.isEmpty());
        // The selected text never reaches the log.
        QVERIFY(!log.contains(QStringLiteral("text\"")));
    }

    // The second way sends no keystroke and leaves the clipboard alone.
    void copyWaySendsNoKeys()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("password"));
        QVERIFY(m->installMouseHook());
        // A drag that selects nothing: neither way may return the clipboard's old text as if it
        // had been selected.
        win32sim::mouseEvent(WM_LBUTTONDOWN, QPoint(1, 1));
        win32sim::mouseEvent(WM_MOUSEMOVE, QPoint(2, 1));
        win32sim::mouseEvent(WM_LBUTTONUP, QPoint(2, 1));
        QCOMPARE(selectedTextByAutomation(2), QString());
        QCOMPARE(copySelectedText(), QString());
        QVERIFY(win32sim::injectedKeys().isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("password"));

        win32sim::setSelection(QStringLiteral("picked"));
        QCOMPARE(copySelectedText(), QStringLiteral("picked"));
        QCOMPARE(GlobalMouse::lastCopiedText(), QStringLiteral("picked"));
        win32sim::setSelection(QStringLiteral("picked"));
        // The same text selected again right after it was returned gives an empty string, although
        // setSelection() ran anew.
        QCOMPARE(copySelectedText(), QString());
        QVERIFY(win32sim::injectedKeys().isEmpty());
    }

    void selectedTextStore()
    {
        m->setSelectedText(QStringLiteral("abc"));
        QCOMPARE(m->getSelectedText(), QStringLiteral("abc"));
    }

    void clipboardSaveAndRestore()
    {
        // The clipboard takes ownership in setMimeData(), so this object is not deleted here.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("plain"));
        data->setHtml(QStringLiteral("<b>bold</b>"));
        // The explicit length 3 matters: the data starts with a zero byte, and without a length it
        // would be read as an empty string.
        data->setData(QStringLiteral("application/x-custom"), QByteArray("\x00\x01\x02", 3));
        QGuiApplication::clipboard()->setMimeData(data);
        const ClipboardItems saved = saveClipboard();
        // At least the three formats set above; the platform may list further ones for the same
        // data.
        QVERIFY(saved.size() >= 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        restoreClipboard(saved);
        // Fetched after the restore, because the clipboard owns the object and replaces it
        // whenever its content changes.
        const QMimeData* back = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(back->text(), QStringLiteral("plain"));
        QCOMPARE(back->html(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(back->data(QStringLiteral("application/x-custom")), QByteArray("\x00\x01\x02", 3));
    }
};

// The clipboard needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestGlobalMouse)
#include "test_globalmouse.moc"
