#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Which language list a picker shows; each type has its option key, its
// titles and its pair of language tables. The fixed underlying type makes
// every int a valid value, so one outside the list reaches the defaults of
// the switches over it instead of being undefined.
enum LanguageListWidgetType : int {
    VI = 0, // voice recognition
    VT = 1, // voice translation target
    OI = 2, // screenshot OCR source
    OT = 3, // screenshot translation target
    WI = 4, // selected-text source
    WT = 5, // selected-text target
};

// A language table in memory: its rows in file order, header (row 0)
// included; each row is the list of its comma-separated fields.
using LanguageTable = QList<QStringList>;

// Column 1 of a table holds the language's code at the service.
constexpr int kLanguageCodeColumn = 1;

// Item data role under which the picker keeps each language's code.
constexpr int kLanguageCodeRole = 1;

// Folder the tables are read from: the resource folder unless a test has
// pointed it at its own fixtures (an empty folder restores the default).
QString languageTableFolder();
void setLanguageTableFolder(const QString& folder);

// File name of the table for a list type, the `country` option and whether
// the Azure recognition engine is chosen (Options::azureEngine).
QString languageTableFileName(int type, const QString& country, bool azureEngine);

// Option key a list type stores its pick under (`listenlangstr` for a type
// outside the enum).
QString languageOptionKey(int type);

// Reads a table: one row per line (UTF-8, byte-order mark skipped), every
// line split at ",", empty pieces kept. A file that cannot be opened gives an
// empty table.
LanguageTable readLanguageTable(const QString& path);

// Reads the options `country` and `asr_engine` and reads the matching table.
LanguageTable loadLanguageTable(int type);

// Field n of every row with at least one field (header included, so position
// i belongs to row i); a row too short to have field n gives "".
QStringList languageTableColumn(const LanguageTable& table, int n);

// Display column of the table for the interface language `sysLang`.
int languageDisplayColumn(const QString& sysLang);

// Row (1 and up) whose code equals `code`, or -1.
int findLanguageRow(const LanguageTable& table, const QString& code);

// First row (1 and up) that has a code, or -1.
int firstLanguageRow(const LanguageTable& table);

// Row (1 and up) that names the same language as `code`: an equal code
// first, then one equal ignoring case and "-" against "_", then one that
// differs only by a missing region ("en" and "en_us"). -1 when none does.
int findMatchingLanguageRow(const LanguageTable& table, const QString& code);
