#pragma once
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <functional>

// The text pasted into the focused application travels through the
// CLIPBOARD selection: the program owns it, and the application asks for
// the text only when it handles the Ctrl+V, which a busy application does
// long after the keys were sent. So the next text must not replace the one
// on the clipboard before the application has read it: put() puts a text
// there, pasted() says its Ctrl+V is being sent, and the waits below end
// once some application has asked for that text since (bounded). A wait
// that runs out (the focused window does not paste) is not repeated for the
// texts after it until an application asks for one again.
class PasteBoard : public QObject
{
    Q_OBJECT
public:
    // How long the next text waits for the last pasted one to be read.
    static constexpr int kFetchWaitMs = 2000;

    static PasteBoard* instance();

    // GUI thread: text on the clipboard, served whenever it is asked for.
    void put(const QString& text);
    // Any thread: the Ctrl+V for the text on the clipboard is being sent.
    void pasted();
    // Not the GUI thread: waits until the text pasted last has been read,
    // at most ms (and while keepWaiting says so). True when it was read, or
    // when nothing waits to be read.
    bool waitFetched(int ms, const std::function<bool()>& keepWaiting = {});
    // GUI thread: then() once the text pasted last has been read, or after
    // ms; at once when nothing waits to be read. Nothing runs once context
    // is gone.
    void whenFetched(int ms, QObject* context, std::function<void()> then);
    // The text pasted last waits to be read.
    bool isWaiting() const;

signals:
    // An application has read the text pasted last.
    void fetched();

private:
    friend class ServedText;
    explicit PasteBoard(QObject* parent = nullptr);
    // Someone asked for the text of that put (GUI thread).
    void served(quint64 put);
    bool waitingLocked() const { return !m_skipWaits && m_pasted > m_read; }

    mutable QMutex m_mutex;
    QWaitCondition m_condition;
    quint64 m_put = 0;    // the last put
    quint64 m_pasted = 0; // the last put whose Ctrl+V was sent
    quint64 m_read = 0;   // the last pasted put an application has read
    bool m_skipWaits = false;
};
