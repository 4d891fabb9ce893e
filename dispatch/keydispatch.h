#pragma once
// Turns the mouse's logical key signals into voice functions and recording:
// a press runs the key's function and then starts the recording, a long
// release stops the recording and then runs the key's release function, a
// short release runs the key's short-press function. Each hold is acted on
// once (the key-held flag), and only on a usable link.
#include "dispatch/mouseaccess.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class KeyDispatch : public QObject
{
    Q_OBJECT
public:
    // The functions per key (129 to 132).
    struct Functions
    {
        std::function<bool()> isChunkedTranscription;
        std::function<void(int key)> press;
        std::function<void(int key)> release;
        std::function<void(int key)> shortPress;
        // True when the press's function could not start a recogniser (its
        // client is missing): the press then records nothing.
        std::function<bool()> startFailed;
    };

    explicit KeyDispatch(QObject* parent = nullptr);

    // The mouse (null: no mouse).
    void setMouse(std::shared_ptr<MouseAccess> mouse) { m_mouse = mouse ? std::move(mouse) : MouseAccess::none(); }
    void setFunctions(const Functions& functions) { m_functions = functions; }

    // The link is usable for voice: receiver kind with link model 4 or 5, or
    // Bluetooth LE kind with link model 2 or 3.
    static bool linkUsable(int connectionKind, int linkModel);
    // Key label and log texts.
    static QString pressText(int key);
    static QString releaseText(int key);

    bool keyHeld() const { return m_keyHeld; }

public slots:
    void press(int key, int count);
    void longRelease(int key, int count);
    void shortRelease(int key, int count);

signals:
    // A press without a usable link: the hint is to be shown.
    void hintRequested();
    // The last key event as text, for the key label.
    void keyText(QString text);

private:
    std::shared_ptr<MouseAccess> m_mouse = MouseAccess::none();
    Functions m_functions;
    bool m_keyHeld = false;
    int m_actedKey = 0;   // the key whose press acted in the current hold; 0 for none
    bool m_recording = false;   // the current hold started the mouse's recording
};
