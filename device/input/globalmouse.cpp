/*
 * Turns keyboard and mouse hooks into Qt signals for chosen function keys, Alt+X and the end of a
 * left-button drag, and reads selected text and saves or restores the clipboard. The hook
 * procedures and the GlobalMouse methods share one HookState: the install calls start the event
 * flow, the enable calls set switches tested before a key is signalled. Installing the mouse hook
 * also sets the baseline text that copySelectedText compares with.
 */
#include "device/input/globalmouse.h"

#include "platform/win32/win32.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMimeData>
#include <QMutex>
#include <QThread>

namespace {

// Hook procedures are plain functions without a context argument, so they reach this state through
// hooks().
struct HookState
{
    HHOOK keyboardHook = nullptr;
    HHOOK mouseHook = nullptr;
    bool f13 = false, f17 = false, f18 = false, f19 = false, f20 = false;
    bool altX = false;
    bool altDown = false, xDown = false;
    bool leftDown = false, dragging = false;
    // Also read and written by selection reads on other threads.
    QMutex textLock;
    QString lastCopiedText;
};

// Never destroyed: the instance, a static, removes its hooks at exit.
HookState& hooks()
{
    static HookState* s = new HookState;
    return *s;
}

// The function keys the keyboard hook reports, with their switches.
struct FunctionKey
{
    DWORD vk;
    bool HookState::*enabled;
    void (GlobalMouse::*signal)();
    const char* name;
};
const FunctionKey kFunctionKeys[] = {
    {0x7C, &HookState::f13, &GlobalMouse::sendF13, "F13"},
    {0x80, &HookState::f17, &GlobalMouse::sendF17, "F17"},
    {0x81, &HookState::f18, &GlobalMouse::sendF18, "F18"},
    {0x82, &HookState::f19, &GlobalMouse::sendF19, "F19"},
    {0x83, &HookState::f20, &GlobalMouse::sendF20, "F20"},
};

QString clipboardText()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

LRESULT keyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    HookState& s = hooks();
    const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (data) {
        // Windows sends WM_SYSKEYDOWN instead of WM_KEYDOWN for keys pressed while Alt is held, so
        // X in Alt+X needs the second test. Key-up messages give false, which clears altDown and
        // xDown below.
        const bool down = code >= 0 && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN);
        GlobalMouse* m = GlobalMouse::instance();
        switch (data->vkCode) {
        case 0x58:
            s.xDown = down;
            break;
        case 0xA4:
        case 0xA5:
            s.altDown = down;
            break;
        default:
            for (const FunctionKey& f : kFunctionKeys) {
                if (f.vk == data->vkCode && s.*(f.enabled) && down) {
                    qDebug() << f.name;
                    emit (m->*(f.signal))();
                }
            }
            break;
        }
        // Tested after each key event, so Alt and X may go down in either order; key repeats while
        // both are held emit the signal again.
        if (s.altX && s.altDown && s.xDown) {
            qDebug() << "ALT X";
            emit m->sendAltX();
        }
    }
    return CallNextHookEx(s.keyboardHook, code, wParam, lParam);
}

LRESULT mouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    HookState& s = hooks();
    switch (wParam) {
    case WM_MOUSEMOVE:
        if (s.leftDown)
            s.dragging = true;
        break;
    case WM_LBUTTONDOWN:
        s.leftDown = true;
        break;
    case WM_LBUTTONUP:
        // Press, move, release emits the event; a press and release with no move between is a
        // plain click and emits nothing.
        if (s.leftDown && s.dragging) {
            // The cursor is asked for only here, not at every movement.
            const QPoint pos = QCursor::pos();
            // No widget is involved, so the cursor position fills all three position arguments.
            // The shared pointer keeps the event alive for queued receivers.
            auto event = std::make_shared<QMouseEvent>(QEvent::MouseButtonRelease, QPointF(pos), QPointF(pos),
                                                       QPointF(pos), Qt::LeftButton, Qt::LeftButton,
                                                       Qt::NoModifier);
            emit GlobalMouse::instance()->mouseEvent(event);
        }
        s.leftDown = false;
        s.dragging = false;
        break;
    default:
        break;
    }
    return CallNextHookEx(s.mouseHook, code, wParam, lParam);
}

} // namespace

GlobalMouse* GlobalMouse::instance()
{
    static GlobalMouse self;
    return &self;
}

// The first instance() call runs this, so it must come after the application object exists, or the
// aboutToQuit connection is not made.
GlobalMouse::GlobalMouse()
{
    qRegisterMetaType<std::shared_ptr<QMouseEvent>>("std::shared_ptr<QMouseEvent>");
    // The hooks go before the application (and the desktop connection) does.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &GlobalMouse::releaseHooks);
}

GlobalMouse::~GlobalMouse()
{
    releaseHooks();
}

void GlobalMouse::releaseHooks()
{
    uninstallMouseHook();
    uninstallKeyboardHook();
}

bool GlobalMouse::installKeyboardHook()
{
    HookState& s = hooks();
    if (s.keyboardHook)
        return true;
    s.keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, GetModuleHandleW(nullptr), 0);
    if (!s.keyboardHook)
        qWarning() << "keyboard hook not installed:" << GetLastError();
    return s.keyboardHook != nullptr;
}

bool GlobalMouse::installMouseHook()
{
    HookState& s = hooks();
    if (!s.mouseHook) {
        s.mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, GetModuleHandleW(nullptr), 0);
        if (!s.mouseHook) {
            qWarning() << "mouse hook not installed:" << GetLastError();
            return false;
        }
    }
    // Reached also when the hook was already in place, so a repeated call refreshes the baseline
    // text.
    const QString text = clipboardText();
    {
        QMutexLocker lock(&s.textLock);
        s.lastCopiedText = text;
    }
    // A selection made before the hook is not a new one.
    win32::forgetSelection();
    qDebug() << "lastStr " << text.size();
    return true;
}

namespace {
// Removes a hook; a handle the desktop has already dropped (at its shutdown)
// counts as removed. False when the hook is kept.
bool removeHook(HHOOK& hook)
{
    // A null handle skips the unhook and succeeds, so releaseHooks can run at aboutToQuit and
    // again in the destructor.
    if (hook && !UnhookWindowsHookEx(hook) && GetLastError() != ERROR_INVALID_HOOK_HANDLE)
        return false;
    hook = nullptr;
    return true;
}
} // namespace

bool GlobalMouse::uninstallMouseHook()
{
    HookState& s = hooks();
    if (!removeHook(s.mouseHook))
        return false;
    // Without this reset, a button held at removal would still count as pressed after the next
    // install, and a move and release would look like a drag.
    s.leftDown = s.dragging = false;
    QMutexLocker lock(&s.textLock);
    s.lastCopiedText.clear();
    return true;
}

bool GlobalMouse::uninstallKeyboardHook()
{
    HookState& s = hooks();
    if (!removeHook(s.keyboardHook))
        return false;
    s.altDown = s.xDown = false;
    return true;
}

void GlobalMouse::enableFunctionKey(int virtualKey)
{
    qDebug() << "enable function key" << virtualKey;
    HookState& s = hooks();
    for (const FunctionKey& f : kFunctionKeys)
        if (f.vk == DWORD(virtualKey))
            s.*(f.enabled) = true;
}

void GlobalMouse::enableAltX()
{
    hooks().altX = true;
}

QString GlobalMouse::lastCopiedText()
{
    HookState& s = hooks();
    QMutexLocker lock(&s.textLock);
    return s.lastCopiedText;
}

bool GlobalMouse::keyboardHookInstalled()
{
    return hooks().keyboardHook != nullptr;
}

bool GlobalMouse::mouseHookInstalled()
{
    return hooks().mouseHook != nullptr;
}

// Makes up to retries + 1 attempts, blocking the calling thread. With retries 2, three failed
// reads cost two 100 ms pauses, then a warning and an empty string; a read without new text goes
// to the next attempt with no pause.
QString selectedTextByAutomation(int retries)
{
    for (int attempt = 0; attempt <= retries; ++attempt) {
        QString text;
        const win32::SelectionRead r = win32::readNewSelection(&text);
        if (r == win32::SelectionRead::NewText && !text.isEmpty()) {
            qDebug() << "selected text length" << text.size();
            return text;
        }
        if (r == win32::SelectionRead::Failed) {
            if (attempt == retries) {
                qWarning() << "错误: " << "the selection's owner did not answer";
                return QString();
            }
            QThread::msleep(100);
            continue;
        }
        qDebug() << "无法获取文本选择";
    }
    return QString();
}

QString copySelectedText()
{
    HookState& s = hooks();
    QString text;
    win32::readNewSelection(&text);
    // Taken after the read, so other threads do not wait on the lock for it. Compare and store
    // share one lock, so two threads cannot both compare with the same old text.
    QMutexLocker lock(&s.textLock);
    qDebug() << "lastStr " << s.lastCopiedText.size();
    qDebug() << "result " << text.size();
    // An empty result means unchanged or no text. An empty read is stored too: after "abc", an
    // empty read and "abc" again, the last one is returned as new.
    if (text == s.lastCopiedText)
        return QString();
    s.lastCopiedText = text;
    return text;
}

ClipboardItems saveClipboard()
{
    ClipboardItems saved;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return saved;
    // The QMimeData belongs to the clipboard and may go when its content changes, so the bytes of
    // each format are copied out.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {
        for (const QString& format : data->formats())
            saved.append(qMakePair(format, data->data(format)));
    }
    qDebug() << "saved clipboard formats:" << saved.size();
    return saved;
}

void restoreClipboard(const ClipboardItems& saved)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    qDebug() << "restore clipboard items:" << saved.size();
    // The clipboard takes ownership in setMimeData, so nothing here deletes this object. An empty
    // saved list still replaces the clipboard's content.
    auto* data = new QMimeData;
    for (const auto& item : saved)
        data->setData(item.first, item.second);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
