/*
 * Answers lookups on one constant table: what a stored keyword does on a press, and which row a
 * dialog list shows at a given place. The press lookups go through find, which compares keywords,
 * while menuSize and menuEntry scan the place columns and text picks the wording for the dialog.
 * The table never changes, so row pointers stay valid as long as the program runs.
 */
#include "base/keyfunctions.h"

#include <QCoreApplication>

#include <iterator>

namespace keyfunction {

namespace {

// The texts are translated in the contexts of the dialogs that show them.
const char kKeyContext[] = "VoiceTraAssSetting";
// Must match the context named in the QT_TRANSLATE_NOOP entries; under another name no translation
// is found and the source text is shown.
const char kCustomContext[] = "AKeySetting";

// Places: the keys' dialog's short and long lists, the custom key's short
// and long buttons.
const KeyFunction kFunctions[] = {
    {kNoOp, Action::Nothing, Action::Nothing, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "请选择"), nullptr,
     {0, 0, -1, -1}},
    {"enter", Action::Enter, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "回车"),
     QT_TRANSLATE_NOOP("AKeySetting", "回车"), {1, -1, 1, -1}},
    {"delete", Action::Delete, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "删除"), nullptr,
     {2, -1, -1, -1}},
    {"copy", Action::Copy, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "复制"), nullptr, {3, -1, -1, -1}},
    {"pac", Action::Paste, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "粘贴"), nullptr, {4, -1, -1, -1}},
    {"pageUp", Action::PageUp, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "上一页"), nullptr,
     {5, -1, -1, -1}},
    {"pageDown", Action::PageDown, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "下一页"), nullptr,
     {6, -1, -1, -1}},
    {"home", Action::ShowDesktop, Action::None, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "显示桌面"),
     QT_TRANSLATE_NOOP("AKeySetting", "返回桌面"), {7, -1, 3, -1}},
    {"backspace", Action::Backspace, Action::None, nullptr, QT_TRANSLATE_NOOP("AKeySetting", "回退"),
     {-1, -1, 2, -1}},
    {"aiocrkey", Action::ScreenCapture, Action::None, nullptr, QT_TRANSLATE_NOOP("AKeySetting", "截屏翻译"),
     {-1, -1, 0, -1}},
    {"baidu", Action::SearchHomePage, Action::None, nullptr, QT_TRANSLATE_NOOP("AKeySetting", "一键百度"),
     {-1, -1, 4, -1}},
    {"web", Action::OpenWebAddress, Action::None, nullptr, QT_TRANSLATE_NOOP("AKeySetting", "一键打开网页"),
     {-1, -1, 5, -1}},
    // Written by key tables, offered by no dialog.
    {"aigpt", Action::OpenAiWindow, Action::None, nullptr, nullptr, {-1, -1, -1, -1}},
    {"makezuzu", Action::Nothing, Action::None, nullptr, nullptr, {-1, -1, -1, -1}},
    // The voice functions; a short press of "voiceInput" switches voice input on and off.
    {"voiceInput", Action::ToggleVoiceInput, Action::VoiceInput, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "语音输入"),
     QT_TRANSLATE_NOOP("AKeySetting", "语音输入"), {-1, 1, -1, 1}},
    {"translationKey", Action::None, Action::VoiceTranslation, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "语音翻译"),
     QT_TRANSLATE_NOOP("AKeySetting", "语音翻译"), {-1, 2, -1, 2}},
    {"aiAssistantKey", Action::None, Action::VoiceSearch, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "语音助手"),
     QT_TRANSLATE_NOOP("AKeySetting", "语音助手"), {-1, 3, -1, 3}},
    {kAiGpt, Action::None, Action::AiAssistant, QT_TRANSLATE_NOOP("VoiceTraAssSetting", "AI"),
     QT_TRANSLATE_NOOP("AKeySetting", "AI大模型"), {-1, 4, -1, 0}},
};

} // namespace

const KeyFunction* begin()
{
    return std::begin(kFunctions);
}

const KeyFunction* end()
{
    return std::end(kFunctions);
}

// Case separates two rows: "aigpt" opens the AI window on a short press, while "aiGpt" has only a
// long-press function.
const KeyFunction* find(const QString& keyword)
{
    for (const KeyFunction& f : kFunctions)
        if (keyword == QLatin1String(f.keyword))
            return &f;
    return nullptr;
}

// None is returned both for a value that is no keyword, such as "Ctrl+C", and for a row without a
// short press, such as "translationKey".
Action shortPressAction(const QString& value)
{
    const KeyFunction* f = find(value);
    return f ? f->shortPress : Action::None;
}

Action longPressAction(const QString& value)
{
    const KeyFunction* f = find(value);
    return f ? f->longPress : Action::None;
}

// In each menu the places run from 0 without gaps, so the count is also one past the last place:
// CustomShort uses 0 to 5 and gives 6. A new row has to keep this.
int menuSize(Menu menu)
{
    int n = 0;
    for (const KeyFunction& f : kFunctions)
        if (f.place[menu] >= 0)
            ++n;
    return n;
}

// Negative places are refused because -1 would match the first row the menu does not offer. Table
// order is not menu order: place 0 of CustomShort is "aiocrkey", far below "enter" at place 1.
const KeyFunction* menuEntry(Menu menu, int place)
{
    for (const KeyFunction& f : kFunctions)
        if (place >= 0 && f.place[menu] == place)
            return &f;
    return nullptr;
}

// One row can read differently in each dialog, as "home" does. A row without a text for the dialog
// gives an empty string.
QString text(const KeyFunction& function, Menu menu)
{
    const bool keyDialog = menu == KeyShort || menu == KeyLong;
    const char* source = keyDialog ? function.keyText : function.customText;
    return source ? QCoreApplication::translate(keyDialog ? kKeyContext : kCustomContext, source) : QString();
}

} // namespace keyfunction
