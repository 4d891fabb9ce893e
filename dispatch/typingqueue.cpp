/*
 * Carries out typing tasks one after another on a worker thread, and computes what to delete and
 * add to turn one text into another. addTask() appends under m_mutex and wakes the worker, which
 * takes the oldest task, hands it to carryOut() and rests before the next. Keystrokes and
 * clipboard writes are callbacks, copied out under m_actionsMutex so that neither lock is held
 * while one runs. m_running is checked again between slow steps, so a stop need not wait for a
 * whole task. The text comparison at the end shares no state with the queue.
 */
#include "dispatch/typingqueue.h"

#include "dispatch/desktoptyping.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QSemaphore>
#include <QTextBoundaryFinder>

// The first call decides which thread the queue belongs to, and ties the shutdown to the
// application only if one exists by then.
TypingTaskQueue* TypingTaskQueue::instance()
{
    static TypingTaskQueue* queue = nullptr;
    if (!queue) {
        queue = new TypingTaskQueue();
        queue->setActions(desktopTypingActions());
        // Never deleted; its worker stops while the application object
        // still exists.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, queue, [] { queue->shutdown(); });
    }
    return queue;
}

TypingTaskQueue::TypingTaskQueue(QObject* parent)
    : QObject(parent)
{
    m_worker = new WorkerThread(this);
    m_worker->start(QThread::InheritPriority);
}

TypingTaskQueue::~TypingTaskQueue()
{
    // The thread has to end before QObject deletes it as a child: destroying a running QThread
    // aborts the program. After an earlier shutdown() the wait returns at once.
    shutdown();
}

void TypingTaskQueue::setActions(const Actions& actions)
{
    QMutexLocker lock(&m_actionsMutex);
    m_actions = actions;
}

void TypingTaskQueue::setTiming(const Timing& timing)
{
    QMutexLocker lock(&m_actionsMutex);
    m_timing = timing;
}

void TypingTaskQueue::addTask(const TypingTask& task)
{
    {
        QMutexLocker lock(&m_mutex);
        qDebug() << "type: " << task.type << " delCount: " << task.delCount;
        m_tasks.append(task);
    }
    m_condition.wakeOne();
}

void TypingTaskQueue::shutdown()
{
    {
        QMutexLocker lock(&m_mutex);
        // Changed under m_mutex although it is atomic: otherwise the worker could read the old
        // value, miss the wake-up and then sleep for good.
        m_running = false;
        m_tasks.clear();
    }
    m_condition.wakeAll();
    if (!m_worker)
        return;
    // The worker may be waiting for a clipboard write on this thread: keep
    // serving it until the worker has ended.
    const bool onGuiThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (!m_worker->wait(10)) {
        if (onGuiThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TypingTaskQueue::WorkerThread::run()
{
    TypingTaskQueue* q = m_queue;
    for (;;) {
        TypingTask task;
        {
            QMutexLocker lock(&q->m_mutex);
            while (q->m_tasks.isEmpty()) {
                if (!q->m_running)
                    return;
                q->m_condition.wait(&q->m_mutex);
            }
            // A task added after shutdown() emptied the list is not started.
            if (!q->m_running)
                return;
            task = q->m_tasks.takeFirst();
        }
        // m_mutex is free by now, so addTask() does not block for the length of a task.
        q->carryOut(task);
        Timing timing;
        {
            QMutexLocker lock(&q->m_actionsMutex);
            timing = q->m_timing;
        }
        q->pause(timing.afterTaskMs);
    }
}

void TypingTaskQueue::pause(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void TypingTaskQueue::writeClipboard(const QString& text)
{
    Actions actions;
    {
        QMutexLocker lock(&m_actionsMutex);
        actions = m_actions;
    }
    if (!actions.setClipboard)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The clipboard belongs to the GUI thread: hand the write over and wait
    // for it, but give up when the queue is being stopped.
    auto done = std::make_shared<QSemaphore>(0);
    // The semaphore is shared because the worker may give up first: the queued call can still run
    // later and release it, after this function has returned.
    QMetaObject::invokeMethod(app, [actions, text, done] {
        actions.setClipboard(text);
        done->release();
    }, Qt::QueuedConnection);
    while (!done->tryAcquire(1, 20)) {
        if (!m_running)
            return;
    }
}

void TypingTaskQueue::carryOut(const TypingTask& task)
{
    Actions actions;
    Timing timing;
    {
        QMutexLocker lock(&m_actionsMutex);
        actions = m_actions;
        timing = m_timing;
    }
    switch (task.type) {
    case 1:
        if (task.text.isEmpty())
            return;
        // A busy application reads the clipboard only when it handles the
        // Ctrl+V: the text pasted before must have been read before this
        // one replaces it.
        if (actions.waitPasted && !actions.waitPasted(timing.fetchWaitMs, [this] { return m_running.load(); }))
            qDebug() << "paste: the text before was not read";
        // The wait above also ends early on a stop; the clipboard is then left as it is. A mere
        // timeout does not prevent the paste.
        if (!m_running)
            return;
        writeClipboard(task.text);
        // writeClipboard() also returns when it gave up, and the keys would then paste whatever
        // the clipboard held before.
        if (!m_running)
            return;
        if (actions.pressPaste)
            actions.pressPaste();
        // No stop check from here on: keys that were pressed must be released, or they would stay
        // down.
        pause(timing.pasteHoldMs);
        if (actions.releasePaste)
            actions.releasePaste();
        return;
    case 2:
        // With the default timing, three deletions take two gaps of 15 ms and then 80 ms before
        // the task ends.
        for (int i = 0; i < task.delCount; ++i) {
            // A long deletion must not hold up the stop of the queue.
            if (!m_running)
                return;
            if (i > 0)
                pause(timing.backspaceGapMs);
            if (actions.backspace && !actions.backspace()) {
                qDebug() << "SendInput failed. Error:" << (actions.lastError ? actions.lastError() : 0);
                // The remaining deletions are dropped, but the closing pause still applies.
                break;
            }
        }
        pause(timing.afterDeleteMs);
        qDebug() << "deleted" << task.delCount;
        return;
    case 3:
        // Emitted on the worker thread, once the tasks queued earlier are done.
        emit onFinish();
        return;
    default:
        return;
    }
}

kxTypingHelper* kxTypingHelper::instance()
{
    static kxTypingHelper* helper = new kxTypingHelper();
    return helper;
}

int kxTypingHelper::visibleLength(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The start is not counted, and the finder returns -1 past the end. An "e" with a separate
    // combining accent, followed by "a", is three QChars but counts as 2.
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Compares QChar by QChar, then corrects the index. "cat" and "car" give 2; "hel" and "hello" give
// -1, as do equal texts.
int kxTypingHelper::diffIndex(const QString& oldText, const QString& newText)
{
    const int n = qMin(oldText.size(), newText.size());
    int d = 0;
    while (d < n && oldText.at(d) == newText.at(d))
        ++d;
    if (d == n && (d == oldText.size() || d == newText.size())) {
        // One is a prefix of the other; the cut must still fall on a boundary
        // of the longer one (e.g. a combining mark added to the last letter).
        const QString& longer = oldText.size() > newText.size() ? oldText : newText;
        if (longer.size() == d)
            return -1;
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, longer);
        f.setPosition(d);
        if (f.isAtBoundary())
            return -1;
    }
    // Move back to a position that is a character boundary in both texts.
    QTextBoundaryFinder fo(QTextBoundaryFinder::Grapheme, oldText);
    QTextBoundaryFinder fn(QTextBoundaryFinder::Grapheme, newText);
    // Two emoji can share their first surrogate and differ in the second: the index 1 then moves
    // back to 0, so the whole emoji is replaced.
    while (d > 0) {
        fo.setPosition(d);
        fn.setPosition(d);
        if (fo.isAtBoundary() && fn.isAtBoundary())
            break;
        --d;
    }
    return d;
}

TypingEdit kxTypingHelper::edit(const QString& oldText, const QString& newText)
{
    const int d = diffIndex(oldText, newText);
    TypingEdit e;
    // Equal texts take the else branch, where mid() at the end yields an empty string, so the edit
    // is empty.
    if (d < 0) {
        if (newText.size() < oldText.size())
            e.deleteCount = visibleLength(oldText.mid(newText.size()));
        else
            e.add = newText.mid(oldText.size());
        return e;
    }
    // Deletion is counted in visible characters, one Backspace each, while the index is in QChars.
    // From "cat" to "car" this deletes 1 and adds "r".
    e.deleteCount = visibleLength(oldText.mid(d));
    e.add = newText.mid(d);
    return e;
}

QString kxTypingHelper::OnRecordToJSBufferDataFunc(const QString& oldText, const QString& newText)
{
    const int d = diffIndex(oldText, newText);
    qDebug() << "LongTextRecord::OnRecordToJSBufferDataFunc diffIndex: " << d;
    const int n = qMin(oldText.size(), newText.size());
    // "cat" to "car" gives "t&&r". Below, n is the length of the shared prefix, so "hel" to
    // "hello" gives "add::lo".
    if (d >= 0)
        return oldText.mid(d) + QStringLiteral("&&") + newText.mid(d);
    if (newText.size() < oldText.size())
        return QStringLiteral("del::") + oldText.mid(n);
    if (oldText.size() < newText.size())
        return QStringLiteral("add::") + newText.mid(n);
    return QString();
}
