#pragma once
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

// One unit of typing work.
struct TypingTask
{
    int type = 0;      // 1 paste text, 2 delete delCount characters, 3 end of a sequence
    QString text;
    int delCount = 0;
};

// The edit from the text already typed to a new text: delete the last
// deleteCount characters (as the user sees them), then type add.
struct TypingEdit
{
    int deleteCount = 0;
    QString add;
    bool isEmpty() const { return deleteCount == 0 && add.isEmpty(); }
    bool operator==(const TypingEdit& o) const { return deleteCount == o.deleteCount && add == o.add; }
};

// Carries out typing tasks in order on one worker thread: pastes through the
// clipboard and Ctrl+V, deletes with Backspace, and reports the end of a
// sequence with onFinish(). Keystrokes go to whatever window has the focus.
class TypingTaskQueue : public QObject
{
    Q_OBJECT
public:
    // The keystroke and clipboard actions the worker uses. The defaults are
    // set by whoever owns key injection (setActions); tests record them.
    struct Actions
    {
        // Called on the GUI thread, right before the paste keys.
        std::function<void(const QString&)> setClipboard;
        // Waits (at most ms, while keepWaiting) until the text pasted last
        // has been read by the application; false when it has not.
        std::function<bool(int ms, const std::function<bool()>& keepWaiting)> waitPasted;
        std::function<void()> pressPaste;                    // e.g. Ctrl down, V down
        std::function<void()> releasePaste;                  // e.g. V up, Ctrl up
        std::function<bool()> backspace;                     // one press and release; false when not sent
        std::function<int()> lastError;
    };
    struct Timing
    {
        int pasteHoldMs = 80;
        int backspaceGapMs = 15;
        int afterDeleteMs = 80;
        int afterTaskMs = 50;
        // How long a paste waits for the text before it to be read by the
        // application (which reads it when it handles that Ctrl+V).
        int fetchWaitMs = 2000;
    };

    static TypingTaskQueue* instance();

    explicit TypingTaskQueue(QObject* parent = nullptr);
    ~TypingTaskQueue() override;

    void setActions(const Actions& actions);
    void setTiming(const Timing& timing);

    // Thread-safe: appends a copy of the task and wakes the worker.
    void addTask(const TypingTask& task);

    // Stops the worker after the task it is carrying out; queued tasks are
    // dropped. Safe to call from the GUI thread while or after its event loop
    // runs (a clipboard write the worker waits for is still served).
    void shutdown();
    bool isRunning() const { return m_running.load(); }

signals:
    void onFinish();

private:
    class WorkerThread : public QThread
    {
    public:
        explicit WorkerThread(TypingTaskQueue* queue) : QThread(queue), m_queue(queue) {}
    protected:
        void run() override;
    private:
        TypingTaskQueue* m_queue;
    };

    void carryOut(const TypingTask& task);
    void writeClipboard(const QString& text);
    void pause(int ms);

    QList<TypingTask> m_tasks;
    QMutex m_mutex;
    QWaitCondition m_condition;
    WorkerThread* m_worker = nullptr;
    std::atomic<bool> m_running{true};
    QMutex m_actionsMutex;
    Actions m_actions;
    Timing m_timing;
};

// Computes the edit between the text already typed and a new text.
class kxTypingHelper : public QObject
{
    Q_OBJECT
public:
    static kxTypingHelper* instance();

    // The edit, split only at character boundaries (an emoji or a letter
    // with its combining marks is never cut), counting characters as shown.
    static TypingEdit edit(const QString& oldText, const QString& newText);

    // The edit as a script: old tail + "&&" + new tail where the texts differ,
    // "del::" + surplus, "add::" + new characters, or empty when equal.
    QString OnRecordToJSBufferDataFunc(const QString& oldText, const QString& newText);

    // Characters as the user sees them (grapheme clusters).
    static int visibleLength(const QString& text);
    // The index where the texts first differ, moved back to a character
    // boundary of both; -1 when one is a prefix of the other.
    static int diffIndex(const QString& oldText, const QString& newText);

private:
    kxTypingHelper() = default;
};
