#pragma once
#include "base/inifileinf.h"

#include <QString>

// Every key of option.ini, named once. Values are strings; switches are "1"
// and "0"; an absent key reads as an empty string. The typed accessors below
// apply each key's rule for an absent or unknown value.
namespace OptionKey {
inline constexpr char isLog[] = "isLog";                       // "1" file log; else console
inline constexpr char sysLang[] = "sysLang";                   // interface locale; absent: system language
inline constexpr char listenLang[] = "listenlangstr";          // recognition language code
inline constexpr char translateLang[] = "translatelangstr";    // voice translation target
inline constexpr char ocrSourceLang[] = "ocrsourcelangstr";    // screenshot OCR source
inline constexpr char ocrTargetLang[] = "ocrtargetlangstr";    // screenshot translation target
inline constexpr char screenLang[] = "screenlangstr";          // selected-text source
inline constexpr char screenTranLang[] = "screentranlangstr";  // selected-text target
inline constexpr char country[] = "country";                   // region: cn, id, en, ko, ja, ru
inline constexpr char searchNet[] = "searchnetstr";            // web-search prefix without scheme
inline constexpr char aKeyUrl[] = "akeyurl";                   // address of the short-press "web"
inline constexpr char ptt[] = "ptt";                           // "1" punctuation; absent: 0
inline constexpr char inputModel[] = "input_model";            // "dynamics" or "whole"; absent: whole
inline constexpr char useAliyunMeeting[] = "use_aliyun_meeting"; // "1" meetings by the meeting service
inline constexpr char asrEngine[] = "asr_engine";              // "microsoft" or anything else = "default"
inline constexpr char asrMode[] = "asr_mode";                  // "Single"; anything else = "Multi"
inline constexpr char dialect[] = "dialect";                   // dialect display name
inline constexpr char msCognition[] = "mscognition";           // recognition language with the Azure engine
inline constexpr char sourceLang[] = "sourcelangstr";          // copy of listenlangstr
inline constexpr char screenWord[] = "screenword";             // "1" selected-text translation on
inline constexpr char sysOcrKey[] = "sysocrkey";               // "1" Alt+X capture shortcut on
inline constexpr char bootUp[] = "BootUp";                     // "1" start with the system
inline constexpr char voiceShort[] = "vks";                    // short-press function, voice key
inline constexpr char translationShort[] = "tks";              // short-press function, translation key
inline constexpr char assistantShort[] = "aas";                // short-press function, assistant key
inline constexpr char voiceLong[] = "vkl";                     // long-press function, voice key
inline constexpr char translationLong[] = "tkl";               // long-press function, translation key
inline constexpr char assistantLong[] = "aal";                 // long-press function, assistant key
inline constexpr char voiceShortIndex[] = "vksIndex";          // key dialog list indexes
inline constexpr char voiceLongIndex[] = "vklIndex";
inline constexpr char translationShortIndex[] = "tksIndex";
inline constexpr char translationLongIndex[] = "tklIndex";
inline constexpr char assistantShortIndex[] = "aasIndex";
inline constexpr char assistantLongIndex[] = "aalIndex";
inline constexpr char wheelWeb[] = "wbl";                      // wheel key: "1" open the address
} // namespace OptionKey

// One row of the table of option keys: the key and the value its readers use
// when it is absent (empty: absent reads as empty; per-language keys are
// written by the first-run defaults).
struct OptionDefault
{
    const char* key;
    const char* absent;
};

inline constexpr OptionDefault kOptionDefaults[] = {
    {OptionKey::isLog, "0"},          {OptionKey::sysLang, ""},
    {OptionKey::listenLang, ""},      {OptionKey::translateLang, ""},
    {OptionKey::ocrSourceLang, ""},   {OptionKey::ocrTargetLang, ""},
    {OptionKey::screenLang, ""},      {OptionKey::screenTranLang, ""},
    {OptionKey::country, ""},         {OptionKey::searchNet, ""},
    {OptionKey::aKeyUrl, ""},         {OptionKey::ptt, "0"},
    {OptionKey::inputModel, "whole"}, {OptionKey::useAliyunMeeting, "0"},
    {OptionKey::asrEngine, "default"}, {OptionKey::asrMode, "Multi"},
    {OptionKey::dialect, ""},         {OptionKey::msCognition, ""},
    {OptionKey::sourceLang, ""},      {OptionKey::screenWord, "0"},
    {OptionKey::sysOcrKey, "0"},      {OptionKey::bootUp, "0"},
    {OptionKey::voiceShort, ""},      {OptionKey::translationShort, ""},
    {OptionKey::assistantShort, ""},  {OptionKey::voiceLong, ""},
    {OptionKey::translationLong, ""}, {OptionKey::assistantLong, ""},
    {OptionKey::voiceShortIndex, ""}, {OptionKey::voiceLongIndex, ""},
    {OptionKey::translationShortIndex, ""}, {OptionKey::translationLongIndex, ""},
    {OptionKey::assistantShortIndex, ""}, {OptionKey::assistantLongIndex, ""},
    {OptionKey::wheelWeb, ""},
};

// Every read and write of option.ini goes through here. A read goes to the
// file each time (another window may just have written it); an absent or
// empty value reads as its key's value in kOptionDefaults, and the typed
// accessors read an unknown value as that default too. Each read and write
// still logs its line.
namespace Options {
// The value an absent key reads as (empty for a key not in the table).
QString defaultValue(const QString& key);
QString get(const QString& key);
inline QString get(const char* key) { return get(QLatin1String(key)); }
void set(const QString& key, const QString& value);
inline void set(const char* key, const QString& value) { set(QLatin1String(key), value); }
inline void setSwitch(const char* key, bool on) { set(key, on ? QStringLiteral("1") : QStringLiteral("0")); }
// A switch is on exactly when its value is "1".
inline bool isOn(const char* key) { return get(key) == QLatin1String("1"); }

inline bool fileLogging() { return isOn(OptionKey::isLog); }
// Read as an integer; a value that is not one reads as the default.
int ptt();
// Dynamic typing exactly when the value contains "dynamics".
inline bool dynamicTyping() { return get(OptionKey::inputModel).contains(QLatin1String("dynamics")); }
inline bool useAliyunMeeting() { return isOn(OptionKey::useAliyunMeeting); }
// Only "microsoft" (exactly) selects the Azure engine.
inline bool azureEngine() { return get(OptionKey::asrEngine) == QLatin1String("microsoft"); }
// "Single" stays; anything else is the default ("Multi": no recording is
// lost).
QString asrMode();
inline bool screenWord() { return isOn(OptionKey::screenWord); }
inline bool sysOcrKey() { return isOn(OptionKey::sysOcrKey); }
inline bool bootUp() { return isOn(OptionKey::bootUp); }
} // namespace Options
