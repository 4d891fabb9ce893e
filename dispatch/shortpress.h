#pragma once
// The short-press functions of the mouse's keys: a short press runs the
// function bound to the key in the key settings, either a keyword of the key
// function table (base/keyfunctions.h: "enter", "copy", "web", ...) or a key sequence, which
// is typed into the focused application. Key sequences are stored and read
// in QKeySequence's portable text ("Ctrl+Shift+A", "Ctrl+K, Ctrl+S").
#include "dispatch/mouseaccess.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FunControlCenter;
class MouseDevice;

class ShortPress : public QObject
{
    Q_OBJECT
public:
    // What the functions ask of the dispatcher; empty members do nothing.
    struct Actions
    {
        std::function<bool()> isChunkedTranscription;
        std::function<void()> startVoiceInput;
        std::function<void()> stopRecognition;
        std::function<void()> startCapture;    // does nothing while the dispatcher is busy
        std::function<void()> openAiWindow;
        std::function<void()> linkUnusable;    // a voice function found no usable link
    };

    explicit ShortPress(QObject* parent = nullptr);

    // The process's table, wired to the dispatcher and the mouse (either may
    // be null), on first use.
    static ShortPress* instance(FunControlCenter* dispatcher = nullptr, MouseDevice* mouse = nullptr);

    void setActions(const Actions& actions) { m_actions = actions; }
    // The mouse (null: no mouse, whose link is not usable).
    void setMouse(std::shared_ptr<MouseAccess> mouse) { m_mouse = mouse ? std::move(mouse) : MouseAccess::none(); }

    // The short release of a mouse key (129, 130 or 131; others are ignored).
    void onShortPress(int key);
    void onVoiceKeyShortPress();
    void onAssistantKeyShortPress();
    void onTranslationKeyShortPress();

    // Runs one binding: a keyword (exact, case included) or a key sequence.
    void runFunction(const QString& keyword);

    // Types the key combinations of the sequence one after the other, in one
    // injection: each combination's modifiers down (Control, Alt, Shift,
    // Meta), its key down and up, its modifiers up in reverse order.
    // Combinations without a known key are skipped. Returns the number of
    // inputs injected; 0 when there was nothing to type.
    static int sendKeySequence(const QKeySequence& sequence);

    // The address "web" opens: the stored address with "http://" in front
    // unless it already names a scheme.
    static QString webAddress(const QString& stored);
    // The home page "baidu" opens (service.ini search/homePage).
    static QString searchHomePage();

    bool voiceInputOn() const;

signals:
    // Voice input found no usable link: the hint of a press without one is
    // to be shown (emitted by the process's table, instance()).
    void hintRequested();

private:
    void toggleVoiceInput();
    void sendKeyPair(unsigned int virtualKey);
    bool linkUsable() const;

    Actions m_actions;
    std::shared_ptr<MouseAccess> m_mouse = MouseAccess::none();
};
