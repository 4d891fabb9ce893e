#pragma once
#include <QList>
#include <QPair>
#include <QLocale>
#include <QString>

// Nine option values per interface language, written on a first run and on
// every change of the interface language.
struct LanguageDefaultsEntry
{
    QString key;                                  // interface-language name
    QList<QPair<QString, QString>> values;        // option key, value
};
using LanguageDefaultsTable = QList<LanguageDefaultsEntry>;

// The web-search prefixes and hosts of the defaults (no scheme). The search
// engine selector of the voice settings uses the same texts.
namespace SearchWeb {
constexpr const char* kChinesePrefix = "www.baidu.com/s?ie=UTF-8&wd=";
constexpr const char* kInternationalPrefix = "www.google.com/search?q=";
constexpr const char* kBingPrefix = "www.bing.com/search?q=";
constexpr const char* kChinesePortal = "www.hao123.com";
constexpr const char* kInternationalHost = "www.bing.com";
constexpr const char* kRussianHost = "yandex.ru";
} // namespace SearchWeb

// The process-wide table, built on first use.
const LanguageDefaultsTable& languageDefaults();
void buildLanguageDefaults(LanguageDefaultsTable& table);

// The entry for an interface-language name: the exact name, else
// zh_HK/zh_TW/zh_MO/zh_Hant* as zh_Hant, else the language part (ja_JP as
// ja), else an entry of the same language (ru_BY as ru_RU). Null when none.
const LanguageDefaultsEntry* findLanguageDefaults(const QString& language);
// Like findLanguageDefaults, falling back to en_US with the warning
// "Unsupported language:".
const LanguageDefaultsEntry& languageDefaultsFor(const QString& language);
void applyLanguageDefaults(const QString& language);

// True once per name and machine: creates <program dir>/device/<name>.flag.
bool checkFirstRunByFile(const QString& name);

double primaryScreenScale();

// The target of a shell link: a symbolic link or a .desktop launcher.
QString resolveShortcutTarget(const QString& linkPath);

class QTranslator;

// Loads the interface translation: sysLang, else the default locale, else
// English; with an empty sysLang the language-only system locale, stored back
// as sysLang. Installs Qt's own translation for the language loaded. Returns
// the interface-language name in force (sysLang as read, or the system name
// when it was empty).
QString setupTranslation(QTranslator& translator, const QString& systemLocaleName);
bool loadTavrikTranslation(QTranslator& translator, const QLocale& locale);
// Qt's own texts (standard buttons, file, colour and message dialogs) in a
// language, from Qt's translations folder (Debian: qttranslations5-l10n).
// One translator for the process, replaced at each call; a language Qt has
// no file for leaves Qt's English texts. True when a file was loaded.
bool installQtTranslation(const QString& language);

// The system locale's language with its default country (e.g. ja_JP).
QString languageOnlySystemLocaleName();
