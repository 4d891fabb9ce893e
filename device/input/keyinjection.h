#pragma once
// Windows virtual keys of Qt keys, and one-key injection into the focused
// application (usable from any thread).
#include <Qt>

// The virtual key of a Qt key; 0 for keys without one.
unsigned int qtKeyToVirtualKey(int qtKey);
// MOD_SHIFT, MOD_CONTROL, MOD_ALT and MOD_WIN of Qt's modifier bits.
unsigned int qtModifiersToNative(Qt::KeyboardModifiers modifiers);
// Shift, Control, Alt, Caps Lock, Num Lock, Scroll Lock and the sided
// Shift, Control and Alt keys.
bool isExtendedKey(unsigned int virtualKey);
// One key-down (press) or key-up (release); the scan code is looked up when
// it is -1. Both return 1.
int pressVirtualKey(unsigned int virtualKey, int scanCode = -1);
int releaseVirtualKey(unsigned int virtualKey, int scanCode = -1);
