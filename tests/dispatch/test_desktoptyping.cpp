/*
 * Runs the typing queue with the real desktop actions on top of a simulated Win32 layer and
 * compares the keys that were injected. A task has a kind, a text and a count: kind 1 puts the
 * text on the clipboard and sends the paste keys, kind 2 sends that many backspaces, and kind 3
 * closes a batch, after which onFinish is emitted. The queue works from the event loop, so a test
 * adds its tasks, waits, and only then compares. The queue and the simulator's record are fresh
 * for each test, while the clipboard and the PasteBoard singleton are shared by all.
 */
#include "dispatch/desktoptyping.h"
#include "dispatch/pasteboard.h"
#include "platform/win32/win32sim.h"
#include "tests/support/logcapture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

class TestDesktopTyping : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TypingTaskQueue> m_queue;

private slots:
    // If this check fails, Qt Test runs none of the tests, so no key is ever sent without the
    // simulator in place.
    void initTestCase() { QVERIFY(win32sim::install()); }
    void init()
    {
        // The record is cleared before the new queue exists, so a trace holds only what this queue
        // injects.
        win32sim::reset();
        m_queue = std::make_unique<TypingTaskQueue>();
        m_queue->setActions(desktopTypingActions());
        // Tiny pauses keep the tests quick; the test that measures the wait for a read sets its
        // own timing.
        m_queue->setTiming({1, 1, 1, 1});
    }
    // Qt Test calls this after a failed test as well, so tasks still queued there cannot type into
    // the next one.
    void cleanup() { m_queue.reset(); }

    void pasteSetsClipboardThenCtrlV()
    {
        // The spy is connected before the first task is added, so the single onFinish cannot be
        // missed.
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({1, QStringLiteral("识别的文字"), 0});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("识别的文字"));
        // The trace gives virtual-key codes in hex: 11 is Ctrl and 56 is V. Ctrl goes down first
        // and comes up last, so V falls inside it.
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11"));
    }

    // The clipboard gets the next text only once the application has read
    // the one before (it reads it when it handles that Ctrl+V), at most
    // after the bound; a window that never reads does not hold up every
    // text after it.
    void nextPasteWaitsForTheTextBeforeToBeRead()
    {
        TypingTaskQueue::Timing timing{1, 1, 1, 1};
        timing.fetchWaitMs = 1500;
        m_queue->setTiming(timing);
        QClipboard* clipboard = QGuiApplication::clipboard();
        m_queue->addTask({1, QStringLiteral("一"), 0});
        m_queue->addTask({1, QStringLiteral("二"), 0});
        QTRY_COMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11"));
        // 300 ms is well inside the bound of 1500 ms, so an unchanged trace shows that the second
        // paste is being held back.
        QTest::qWait(300);
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11"));
        QCOMPARE(clipboard->mimeData()->text(), QStringLiteral("一"));   // the application reads it now
        QTRY_COMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11 +11 +56 -56 -11"));
        // This compare is itself a read of the second text. Without it the first paste of the next
        // part would have to wait too, and the measured time would be longer.
        QCOMPARE(clipboard->text(), QStringLiteral("二"));

        // Nobody reads "三": "四" goes after the bound, "五" at once.
        win32sim::reset();
        QElapsedTimer clock;
        // Started before the first task is added, so the measured time covers the whole batch.
        clock.start();
        m_queue->addTask({1, QStringLiteral("三"), 0});
        m_queue->addTask({1, QStringLiteral("四"), 0});
        m_queue->addTask({1, QStringLiteral("五"), 0});
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        // Only the fourth text waits out the bound, which gives a little over 1500 ms. If the
        // fifth waited as well, the total would be at least 3000 ms and break the upper limit; if
        // none waited, it would stay under 1400.
        QVERIFY2(clock.elapsed() >= 1400 && clock.elapsed() < 2900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(win32sim::injectedKeyTrace().count(QStringLiteral("+56")), 3);
        // A read lets the waits come back.
        QCOMPARE(clipboard->text(), QStringLiteral("五"));
        // The wait state belongs to the shared PasteBoard, so left set it would reach beyond this
        // queue into later tests.
        QVERIFY(!PasteBoard::instance()->isWaiting());
    }

    // The keys of a paste follow the class of the window that has the focus
    // at that moment (both parts of WM_CLASS, in any letter case): the
    // terminals that paste the CLIPBOARD with Ctrl+Shift+V, xterm and urxvt
    // with Shift+Insert (from PRIMARY), every other window with Ctrl+V.
    // Backspace stays Backspace.
    void pasteKeysFollowTheWindowClass_data()
    {
        // An empty instance name stands for no foreground window at all.
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("paste");
        const QString controlV = QStringLiteral("+11 +56 -56 -11");
        const QString controlShiftV = QStringLiteral("+11 +10 +56 -56 -10 -11");
        // 10 is Shift and 2D is Insert.
        const QString shiftInsert = QStringLiteral("+10 +2D -2D -10");
        QTest::newRow("no foreground window") << QString() << QString() << controlV;
        QTest::newRow("text editor") << "gedit" << "Gedit" << controlV;
        QTest::newRow("browser") << "Navigator" << "firefox-esr" << controlV;
        QTest::newRow("GNOME Terminal") << "gnome-terminal-server" << "Gnome-terminal" << controlShiftV;
        QTest::newRow("Konsole") << "konsole" << "konsole" << controlShiftV;
        QTest::newRow("xfce4-terminal") << "xfce4-terminal" << "Xfce4-terminal" << controlShiftV;
        QTest::newRow("Tilix") << "tilix" << "Tilix" << controlShiftV;
        QTest::newRow("sakura") << "sakura" << "Sakura" << controlShiftV;
        QTest::newRow("WezTerm") << "org.wezfurlong.wezterm" << "org.wezfurlong.wezterm" << controlShiftV;
        QTest::newRow("st") << "st-256color" << "st-256color" << controlShiftV;
        QTest::newRow("GNOME Console") << "kgx" << "kgx" << controlShiftV;
        // Recognised by the class part alone, as the instance name says nothing of a terminal. The
        // row "urxvt by its instance name" is the reverse case.
        QTest::newRow("kitty under another instance name") << "scratchpad" << "kitty" << controlShiftV;
        QTest::newRow("letter case") << "ALACRITTY" << "ALACRITTY" << controlShiftV;
        QTest::newRow("xterm") << "xterm" << "XTerm" << shiftInsert;
        QTest::newRow("uxterm") << "xterm" << "UXTerm" << shiftInsert;
        QTest::newRow("urxvt") << "urxvt" << "URxvt" << shiftInsert;
        QTest::newRow("urxvt by its instance name") << "rxvt-unicode" << "Other" << shiftInsert;
        QTest::newRow("unknown terminal") << "someterm" << "Someterm" << controlV;
        // Names are compared whole: "kitty-notes" contains "kitty" and must still get Ctrl+V.
        QTest::newRow("name only containing a terminal's") << "kitty-notes" << "Kitty-notes" << controlV;
    }
    void pasteKeysFollowTheWindowClass()
    {
        QFETCH(QString, instance);
        QFETCH(QString, className);
        QFETCH(QString, paste);
        // The handle is just a number that the simulator uses to tell windows apart; there is no
        // window behind it.
        const HWND window = reinterpret_cast<HWND>(quintptr(0x4200));
        if (!instance.isEmpty())
            win32sim::setWindowClass(window, instance, className);
        win32sim::setForegroundWindow(instance.isEmpty() ? nullptr : window);
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({1, QStringLiteral("文字"), 0});
        // One backspace after the paste shows that the window class changes the paste keys and
        // nothing else: each row's trace ends in "+08 -08".
        m_queue->addTask({2, QString(), 1});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(win32sim::injectedKeyTrace(), paste + QStringLiteral(" +08 -08"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("文字"));
    }

    // The window that has the focus when the keys go decides them: a
    // terminal that gets the focus between two pastes gets its own keys.
    void pasteKeysAreChosenAtEachPaste()
    {
        const HWND editor = reinterpret_cast<HWND>(quintptr(0x4201));
        const HWND terminal = reinterpret_cast<HWND>(quintptr(0x4202));
        // Both classes are registered up front, so between the two pastes nothing changes but the
        // foreground window.
        win32sim::setWindowClass(editor, QStringLiteral("gedit"), QStringLiteral("Gedit"));
        win32sim::setWindowClass(terminal, QStringLiteral("konsole"), QStringLiteral("konsole"));
        win32sim::setForegroundWindow(editor);
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({1, QStringLiteral("一"), 0});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        // An unread text would hold back the second paste until the bound has passed.
        QGuiApplication::clipboard()->text();   // read, as the editor does
        win32sim::setForegroundWindow(terminal);
        m_queue->addTask({1, QStringLiteral("二"), 0});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+11 +56 -56 -11 +11 +10 +56 -56 -10 -11"));
    }

    void deleteSendsBackspacePairs()
    {
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        m_queue->addTask({2, QString(), 3});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(win32sim::injectedKeyTrace(), QStringLiteral("+08 -08 +08 -08 +08 -08"));
        // The trace was just found to hold six events, so this loop does run; each key must have
        // gone through SendInput.
        for (const auto& k : win32sim::injectedKeys())
            QVERIFY(k.sendInput);
    }

    void failedBackspaceStopsDeleting()
    {
        LogCapture log;
        QSignalSpy finished(m_queue.get(), &TypingTaskQueue::onFinish);
        // Only one injection fails, while three backspaces are asked for. Had the deleting gone
        // on, the later ones would be in the trace; it stays empty. onFinish still comes, so a
        // failed task does not block the one after it.
        win32sim::failNextInjections(1);
        m_queue->addTask({2, QString(), 3});
        m_queue->addTask({3, QString(), 0});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(win32sim::injectedKeyTrace(), QString());
        QVERIFY(log.contains(QStringLiteral("SendInput failed. Error: 50")));
    }
};

// The clipboard belongs to QGuiApplication, so this test needs the application QTEST_MAIN creates
// and not the one without a GUI.
QTEST_MAIN(TestDesktopTyping)
#include "test_desktoptyping.moc"
