#include "dispatch/desktoptyping.h"

#include "dispatch/pasteboard.h"
#include "platform/win32/win32.h"

#include <atomic>
#include <memory>

namespace {
constexpr WORD kBackspace = 0x08;
} // namespace

TypingTaskQueue::Actions desktopTypingActions()
{
    TypingTaskQueue::Actions actions;
    PasteBoard* board = PasteBoard::instance();   // made on the GUI thread
    actions.setClipboard = [board](const QString& text) {
        board->put(text);
        // Its keys follow at once, to the window that has the focus now.
        board->preparePaste();
    };
    actions.waitPasted = [board](int ms, const std::function<bool()>& keepWaiting) {
        return board->waitFetched(ms, keepWaiting);
    };
    // The keys released are the ones pressed.
    auto sent = std::make_shared<std::atomic<PasteKey>>(PasteKey::ControlV);
    actions.pressPaste = [board, sent] {
        const PasteKey key = board->pasted();
        sent->store(key);
        pressPasteKey(key);
    };
    actions.releasePaste = [sent] { releasePasteKey(sent->load()); };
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
