#pragma once
// Another client of the X server, for tests: injects input with XTest, holds
// key grabs and owns the PRIMARY selection, each on its own connection.
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

class X11Client
{
public:
    X11Client();
    ~X11Client();
    bool isOpen() const { return m_display != nullptr; }
    unsigned keycodeOf(const char* keysymName) const;
    void key(unsigned keycode, bool down);
    void tap(unsigned keycode);
    void button(int button, bool down);
    void moveTo(int x, int y);
    // A grab of the key with any modifiers on the root window.
    bool grabKey(unsigned keycode);
    void ungrabKey(unsigned keycode);
    // A mapped top-level window whose WM_CLASS has this instance name (a
    // child of the root window, as without a window manager); 0 when none.
    unsigned long viewableWindowOfClass(const QString& instance) const;
    // The window's title (_NET_WM_NAME, else WM_NAME); empty when none.
    QString windowName(unsigned long window) const;
    // Gives the window the keyboard focus; the window that has it now.
    void focus(unsigned long window);
    unsigned long inputFocus() const;
    // A mapped 10x10 window, a child of parent (0: the root window), with
    // that WM_CLASS (none when instance is null); destroyed with the client.
    unsigned long createWindow(unsigned long parent, const char* instance, const char* className);
    void destroyWindow(unsigned long window);

private:
    void* m_display = nullptr;
};

// Owns PRIMARY from its own thread and connection, and answers requests for
// its text as UTF8_STRING or STRING.
class PrimaryOwner : public QThread
{
public:
    PrimaryOwner();
    ~PrimaryOwner() override;
    // Takes the selection with this text; returns once the server knows.
    bool own(const QString& text);
    int requestsAnswered() const { return m_answered.loadAcquire(); }
    // false: requests for the text are taken and never answered (an owner
    // that hangs).
    void setAnswering(bool answering) { m_answering.storeRelease(answering ? 1 : 0); }
    int requestsIgnored() const { return m_ignored.loadAcquire(); }
    // true: requests wait, and are answered once holding ends (a busy owner).
    void setHolding(bool holding) { m_holding.storeRelease(holding ? 1 : 0); }
    int requestsHeld() const { return m_held.loadAcquire(); }

protected:
    void run() override;

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    QMutex m_mutex;
    QString m_text;
    bool m_ownRequested = false;
    bool m_owned = false;
    QSemaphore m_ownDone;
    QAtomicInt m_stop{0};
    QAtomicInt m_answered{0};
    QAtomicInt m_answering{1};
    QAtomicInt m_ignored{0};
    QAtomicInt m_holding{0};
    QAtomicInt m_held{0};
};
