#pragma once
#include "dispatch/pastekey.h"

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
// there, pasted() says its keys (Ctrl+V) are being sent, and the waits
// below end once some application has asked for that text since (bounded).
// A wait that runs out (the focused window does not paste) is not repeated
// for the texts after it until an application asks for one again.
//
// xterm and urxvt paste the PRIMARY selection instead (Shift+Insert): for
// them the text goes onto PRIMARY as well, read and waited for alike. PRIMARY
// then keeps it, as the CLIPBOARD keeps the last pasted text, until the user
// selects something; it is never taken for a selection of the user's (the
// selected text offered for translation does not see it).
class PasteBoard : public QObject
{
    Q_OBJECT
public:
    // How long the next text waits for the last pasted one to be read.
    static constexpr int kFetchWaitMs = 2000;

    static PasteBoard* instance();

    // GUI thread: text on the clipboard, served whenever it is asked for.
    void put(const QString& text);
    // GUI thread, right before the keys: how the window that has the focus
    // now pastes the text put last (onto PRIMARY too when that is the way).
    PasteKey preparePaste();
    // Any thread: the keys for the text on the clipboard are being sent;
    // returns them (Ctrl+V when preparePaste was not called for that text).
    PasteKey pasted();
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
    quint64 m_keyPut = 0;  // the put that m_key was decided for
    PasteKey m_key = PasteKey::ControlV;
    QString m_text;        // GUI thread: the text of the last put
};
