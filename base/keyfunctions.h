#pragma once
// The functions a mouse key can be given, one row per keyword: the keyword
// as the key options store it ("vks", "vkl", ... hold it), what it does on a
// short and on a long press, and where the key dialogs offer it, with the
// text they show. A key option may also hold a key sequence in
// QKeySequence's portable text ("Ctrl+Shift+A"); that is no keyword.
#include <QString>

namespace keyfunction {

// What a keyword does on one kind of press.
enum class Action {
    None,               // no function of that press (as a short press it is typed as a key sequence)
    Nothing,            // bound to nothing
    // Short press.
    Enter,
    Delete,             // the Backspace key, as one key pair
    Copy,
    Paste,
    PageUp,
    PageDown,
    ShowDesktop,
    Backspace,
    OpenAiWindow,
    ScreenCapture,
    SearchHomePage,
    OpenWebAddress,     // the address in the option "akeyurl"
    ToggleVoiceInput,
    // Long press: a voice function while the key is held.
    VoiceInput,
    VoiceTranslation,
    VoiceSearch,
    AiAssistant,
};

// The lists of the key dialogs. The voice, translation and assistant keys'
// dialog offers a short-press and a long-press list; the custom key's dialog
// a row of buttons for each. The place of a choice in a list is what the
// index options ("vksIndex", ...) store.
enum Menu { KeyShort, KeyLong, CustomShort, CustomLong, MenuCount };

struct KeyFunction
{
    const char* keyword;
    Action shortPress;
    Action longPress;
    // The text shown in the voice, translation and assistant keys' dialog,
    // and among the custom key's buttons (each translated in its dialog's
    // context, see text()); null where not offered.
    const char* keyText;
    const char* customText;
    // The place in each Menu; -1 where not offered.
    signed char place[MenuCount];
};

// Keywords the program itself writes or compares.
inline constexpr char kNoOp[] = "noOp";
inline constexpr char kAiGpt[] = "aiGpt";

// The table.
const KeyFunction* begin();
const KeyFunction* end();

// The row of a keyword (exact, case included); null for anything else.
const KeyFunction* find(const QString& keyword);
// What a stored value does on a short or a long press; None for a value
// that is no keyword or has no function for that press.
Action shortPressAction(const QString& value);
Action longPressAction(const QString& value);

// The rows of a menu in their places (the place of the i-th is i).
int menuSize(Menu menu);
const KeyFunction* menuEntry(Menu menu, int place);
// The text a menu shows for its row, translated.
QString text(const KeyFunction& function, Menu menu);

} // namespace keyfunction
