#pragma once
// Internal: Windows virtual keys and X keys. Each virtual key has a keysym
// and the keycode that key has under the usual evdev keymap (used when the
// keymap lacks the keysym, and by the simulated desktop). F13 to F24 are
// matched by keycode only: common keymaps give them other keysyms or none.
#include "platform/win32/win32.h"

namespace win32 {
namespace detail {

struct VkKey
{
    UINT vk;
    unsigned long keysym;   // 0: by keycode only
    unsigned keycode;       // evdev keycode
};

const VkKey* findVk(UINT vk);
// The virtual key of a keysym (letters in either case), 0 when none.
UINT vkForKeysym(unsigned long keysym);
// F13 to F24 by keycode, then the table's keycodes; 0 when none.
UINT vkForKeycode(unsigned keycode);
// Shift, Control and Alt for their left and right keys; other keys as given.
UINT sideNeutralVk(UINT vk);
// True for the keycodes that are matched by keycode only (F13 to F24).
bool isFixedKeycode(unsigned keycode);

} // namespace detail
} // namespace win32
