/*
 * Runs a typing queue with recording functions in place of the real clipboard and key presses, and
 * checks the order of its work, how fast it stops, and how two texts are turned into an edit. The
 * recorder hands its functions to the queue before tasks are added, and a lock guards its event
 * list because it is filled and read from different threads. Tests of the running order then wait
 * for the finish signal, which a task of type 3 causes. The edit and script tests need no queue:
 * they compare old and new texts with the expected result.
 */
#include "dispatch/typingqueue.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

namespace {

// Records what the worker does, in order.
struct Recorder
{
    QMutex mutex;
    QStringList events;
    QList<Qt::HANDLE> clipboardThreads;
    void add(const QString& e) { QMutexLocker l(&mutex); events << e; }
    QStringList list() { QMutexLocker l(&mutex); return events; }

    // The functions capture this recorder, so it has to outlive the queue. The tests declare it
    // before the queue, or delete the queue while it is still in scope.
    TypingTaskQueue::Actions actions()
    {
        TypingTaskQueue::Actions a;
        a.setClipboard = [this](const QString& t) {
            QMutexLocker l(&mutex);
            clipboardThreads << QThread::currentThreadId();
            events << QStringLiteral("clip:") + t;
        };
        a.pressPaste = [this] { add(QStringLiteral("ctrl+v down")); };
        a.releasePaste = [this] { add(QStringLiteral("ctrl+v up")); };
        // The result tells the queue whether the key was sent; false ends the deletion, as
        // failedBackspaceStopsDeletion() shows.
        a.backspace = [this] { add(QStringLiteral("bs")); return true; };
        return a;
    }
};

// Replaces the default pauses, which the shutdown tests keep on purpose so that they have a long
// job to interrupt.
TypingTaskQueue::Timing fast()
{
    return TypingTaskQueue::Timing{1, 1, 1, 1};
}

// Type 1 pastes the text, type 2 sends del Backspaces and type 3 reports the end through onFinish.
TypingTask task(int type, const QString& text = QString(), int del = 0)
{
    TypingTask t;
    t.type = type;
    t.text = text;
    t.delCount = del;
    return t;
}

} // namespace

Q_DECLARE_METATYPE(TypingEdit)

class TestTypingQueue : public QObject
{
    Q_OBJECT
private slots:
    void tasksRunInOrder()
    {
        Recorder rec;
        TypingTaskQueue q;
        q.setActions(rec.actions());
        q.setTiming(fast());
        QSignalSpy finished(&q, &TypingTaskQueue::onFinish);
        q.addTask(task(1, QStringLiteral("ab")));
        q.addTask(task(2, QString(), 2));
        q.addTask(task(1, QString()));      // empty paste: nothing
        q.addTask(task(2, QString(), 0));   // zero delete: nothing
        q.addTask(task(1, QStringLiteral("中")));
        q.addTask(task(3));
        // QTRY_COMPARE keeps the event loop of this thread running, which the clipboard writes
        // need. Six tasks give eight events: three for each paste with text, two Backspaces, and
        // none for the empty paste and the zero delete.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(rec.list(), (QStringList{"clip:ab", "ctrl+v down", "ctrl+v up", "bs", "bs",
                                          "clip:中", "ctrl+v down", "ctrl+v up"}));
        // The clipboard is written on the GUI thread only.
        for (Qt::HANDLE h : rec.clipboardThreads)
            QCOMPARE(h, QThread::currentThreadId());
        // Leaves time for a second, unwanted onFinish to show up.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
    }

    void failedBackspaceStopsDeletion()
    {
        Recorder rec;
        TypingTaskQueue q;
        auto a = rec.actions();
        int sent = 0;
        // Succeeds for the first and second key and fails for the third, so of ten requested
        // Backspaces exactly three are tried. The finish task behind them still has to run.
        a.backspace = [&] { return ++sent < 3; };
        a.lastError = [] { return 5; };
        q.setActions(a);
        q.setTiming(fast());
        QSignalSpy finished(&q, &TypingTaskQueue::onFinish);
        q.addTask(task(2, QString(), 10));
        q.addTask(task(3));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(sent, 3);
    }

    void shutdownWithPendingTasksIsPrompt()
    {
        Recorder rec;
        auto* q = new TypingTaskQueue;
        q->setActions(rec.actions());   // default, real pauses
        // 1000 Backspaces are pending in total; deleting the queue has to drop them instead of
        // working them off.
        for (int i = 0; i < 200; ++i)
            q->addTask(task(2, QString(), 5));
        QElapsedTimer t;
        t.start();
        delete q;
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    }

    // A stop during a long deletion ends it after the current Backspace.
    void shutdownDuringLongDeletionIsPrompt()
    {
        Recorder rec;
        auto* q = new TypingTaskQueue;
        q->setActions(rec.actions());   // default, real pauses: 15 s of Backspaces
        q->addTask(task(2, QString(), 1000));
        // Waits for the first Backspace, so that the stop falls into the running deletion and not
        // before it.
        QTRY_VERIFY(!rec.list().isEmpty());
        QElapsedTimer t;
        t.start();
        delete q;
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(rec.list().size() < 1000);
    }

    // The worker thread object goes with its queue.
    void workerEndsWithTheQueue()
    {
        auto* q = new TypingTaskQueue;
        auto* worker = q->findChild<QThread*>();
        QVERIFY(worker);
        QSignalSpy gone(worker, &QObject::destroyed);
        delete q;
        // No event loop runs between the delete and this check, so the thread object has to be
        // gone when the destructor returns; a deleteLater() would come too late.
        QCOMPARE(gone.count(), 1);
    }

    void shutdownServesPendingClipboardWrite()
    {
        // The worker waits for a clipboard write on this thread while this
        // thread stops the queue without running an event loop.
        Recorder rec;
        TypingTaskQueue q;
        q.setActions(rec.actions());
        q.setTiming(fast());
        q.addTask(task(1, QStringLiteral("x")));
        // Blocks without handling events, giving the worker time to ask for its clipboard write
        // while this thread cannot serve it. QTest::qWait would serve it at once and miss the
        // case.
        QThread::msleep(50);
        QElapsedTimer t;
        t.start();
        q.shutdown();
        QVERIFY(t.elapsed() < 2000);
        QVERIFY(!q.isRunning());
    }

    // The common start of both texts is kept, the rest of the old one deleted and the rest of the
    // new one typed: "abcd" to "abxy" keeps "ab", deletes 2 and adds "xy".
    void edit_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("deleteCount");
        QTest::addColumn<QString>("add");
        QTest::newRow("append") << "abc" << "abcd" << 0 << "d";
        QTest::newRow("shorten") << "abcd" << "abc" << 1 << "";
        QTest::newRow("replace tail") << "abcd" << "abxy" << 2 << "xy";
        QTest::newRow("equal") << "abc" << "abc" << 0 << "";
        QTest::newRow("both empty") << "" << "" << 0 << "";
        QTest::newRow("from empty") << "" << "abc" << 0 << "abc";
        QTest::newRow("to empty") << "abc" << "" << 3 << "";
        QTest::newRow("ampersands in old") << "a&&b" << "c" << 4 << "c";
        QTest::newRow("ampersands in new") << "ab" << "a&&c" << 1 << "&&c";
        QTest::newRow("script words") << "add::x" << "del::y" << 6 << "del::y";
        // deleteCount is in Backspaces, not UTF-16 units: an emoji is two units but one key press.
        // In the next row both emoji share their first unit, and the edit must not cut between the
        // halves.
        QTest::newRow("emoji removed") << "hi\U0001F600" << "hi" << 1 << "";
        QTest::newRow("emoji changed, same high surrogate") << "hi\U0001F600" << "hi\U0001F603" << 1 << "\U0001F603";
        // The mark joins the "e" before it into one visible character, so that "e" is deleted and
        // typed again with its mark: one Backspace, not zero.
        QTest::newRow("combining mark added") << "cafe" << "cafe\u0301" << 1 << "e\u0301";
        QTest::newRow("chinese") << "你好吗" << "你好呀" << 1 << "呀";
    }
    void edit()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, deleteCount);
        QFETCH(QString, add);
        const TypingEdit e = kxTypingHelper::edit(oldText, newText);
        QCOMPARE(e.deleteCount, deleteCount);
        QCOMPARE(e.add, add);
    }

    // The script has four forms: "add::" with the new tail, "del::" with the old tail, both tails
    // joined by "&&" when each is non-empty, or nothing for equal texts.
    void script_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("script");
        QTest::newRow("add") << "abc" << "abcd" << "add::d";
        QTest::newRow("del") << "abcd" << "abc" << "del::d";
        QTest::newRow("differ") << "abcd" << "abxy" << "cd&&xy";
        QTest::newRow("equal") << "abc" << "abc" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("from empty") << "" << "abc" << "add::abc";
        QTest::newRow("to empty") << "abc" << "" << "del::abc";
    }
    void script()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, script);
        QCOMPARE(kxTypingHelper::instance()->OnRecordToJSBufferDataFunc(oldText, newText), script);
    }
};

QTEST_MAIN(TestTypingQueue)
#include "test_typingqueue.moc"
