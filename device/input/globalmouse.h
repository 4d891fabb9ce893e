#pragma once
// Low-level keyboard and mouse hooks of the whole desktop. The keyboard hook
// stands in for hotkeys that could not be registered (F13, F17 to F20,
// Alt+X); the mouse hook reports a left-button drag, after which the main
// window reads the selected text. One instance per process.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMouseEvent>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class GlobalMouse : public QObject
{
    Q_OBJECT
public:
    static GlobalMouse* instance();

    // Each installs its hook once; later calls return true.
    bool installKeyboardHook();
    bool installMouseHook();
    // False when the removal failed (the hook is then kept).
    bool uninstallMouseHook();
    bool uninstallKeyboardHook();

    // 0x7C F13, 0x80 F17, 0x81 F18, 0x82 F19, 0x83 F20; other keys are ignored.
    void enableFunctionKey(int virtualKey);
    void enableAltX();

    void setSelectedText(const QString& text) { selectedText = text; }
    QString getSelectedText() const { return selectedText; }
    // The selection text last returned by copySelectedText, or the clipboard
    // text at the mouse hook's installation.
    static QString lastCopiedText();
    static bool keyboardHookInstalled();
    static bool mouseHookInstalled();

signals:
    void mouseEvent(std::shared_ptr<QMouseEvent> ptr);
    void sendF13();
    void sendF17();
    void sendF18();
    void sendF19();
    void sendF20();
    void sendAltX();

private:
    GlobalMouse();
    ~GlobalMouse() override;
    void releaseHooks();

    QString selectedText;
};

Q_DECLARE_METATYPE(std::shared_ptr<QMouseEvent>)

// The selected text of the desktop (the PRIMARY selection), when it changed
// since the last reading; empty otherwise. Up to retries + 1 attempts; an
// owner that does not answer costs 100 ms before the next. The two readers
// wait for the selection's owner: they may run on any thread, and the
// program runs them on Qt's thread pool.
QString selectedTextByAutomation(int retries);
// The second way to the selected text. It sends no keystroke and leaves the
// clipboard alone: it reads a new PRIMARY selection, empty when there is none
// or when it equals the text it returned last.
QString copySelectedText();

// Every format of the clipboard, and putting them back.
using ClipboardItems = QList<QPair<QString, QByteArray>>;
ClipboardItems saveClipboard();
void restoreClipboard(const ClipboardItems& saved);
