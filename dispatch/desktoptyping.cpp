#include "dispatch/desktoptyping.h"

#include "device/input/keyinjection.h"
#include "dispatch/pasteboard.h"
#include "platform/win32/win32.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
constexpr unsigned kControl = 0x11;
constexpr unsigned kV = 0x56;
constexpr WORD kBackspace = 0x08;
} // namespace

TypingTaskQueue::Actions desktopTypingActions()
{
    TypingTaskQueue::Actions actions;
    PasteBoard* board = PasteBoard::instance();   // made on the GUI thread
    actions.setClipboard = [board](const QString& text) { board->put(text); };
    actions.waitPasted = [board](int ms, const std::function<bool()>& keepWaiting) {
        return board->waitFetched(ms, keepWaiting);
    };
    actions.pressPaste = [board] {
        board->pasted();
        pressVirtualKey(kControl);
        pressVirtualKey(kV);
    };
    actions.releasePaste = [] {
        releaseVirtualKey(kV);
        releaseVirtualKey(kControl);
    };
    actions.backspace = [] {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = kBackspace;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        return SendInput(2, inputs, sizeof(INPUT)) == 2;
    };
    actions.lastError = [] { return int(GetLastError()); };
    return actions;
}
