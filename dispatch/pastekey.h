#pragma once
#include <QString>

// The keys that make the focused application paste the text the program has
// put on the clipboard. Most applications paste the CLIPBOARD with Ctrl+V;
// terminal emulators send Ctrl+V to the program running in them (the byte
// 0x16) and paste with Ctrl+Shift+V instead; xterm and urxvt have no key for
// the CLIPBOARD by default and paste the PRIMARY selection with Shift+Insert.
enum class PasteKey
{
    ControlV,
    ControlShiftV,
    ShiftInsert,   // from PRIMARY
};

// By the window's class, both parts of WM_CLASS (instance and class), in
// any letter case: the terminals known to paste otherwise, Ctrl+V for every
// other window (an unknown terminal too).
PasteKey pasteKeyForClass(const QString& instance, const QString& className);
// For the window that has the focus now.
PasteKey pasteKeyForForegroundWindow();

// The keys down in order, and up in the reverse order (key injection).
void pressPasteKey(PasteKey key);
void releasePasteKey(PasteKey key);
