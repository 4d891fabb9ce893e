#pragma once

// The mouse's logical keys. Each reaches X as a keyboard key (F13 is a
// second code of the translation key).
enum class MouseKey : int {
    Translation = 129,  // F18 (also F13)
    Voice = 130,        // F19
    Assistant = 131,    // F20
    Search = 132,       // F17
    AltX = 133,         // Alt+X (capture)
};

constexpr int keyCode(MouseKey key) { return static_cast<int>(key); }

// Index of a key that has a press mode (129, 130, 131), else -1.
constexpr int keyModeIndex(MouseKey key)
{
    return (key == MouseKey::Translation || key == MouseKey::Voice || key == MouseKey::Assistant)
        ? keyCode(key) - keyCode(MouseKey::Translation)
        : -1;
}
