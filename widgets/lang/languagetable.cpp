/*
 * Turns a list type and some options into a table file, reads it into rows of strings and looks
 * languages up in them. loadLanguageTable joins the folder, the file name and the reader; the
 * lookups then work on the table they are given. The row number is the common index: row 0 is the
 * header, so searches start at 1 and return -1 for no match. Tables are not cached, so a changed
 * option or folder takes effect at the next load.
 */
#include "widgets/lang/languagetable.h"
#include "base/options.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace {

struct TypeFiles
{
    const char* optionKey;
    const char* cnTable;
    const char* otherTable;
};

// Indexed by the enum value, so the order must follow VI to WT: OI is 2 and finds the ocr_identify
// pair.
const TypeFiles kTypes[] = {
    {OptionKey::listenLang, "voice_identify_cn.csv", "voice_identify.csv"},
    {OptionKey::translateLang, "voice_translate_cn.csv", "voice_translate.csv"},
    {OptionKey::ocrSourceLang, "ocr_identify_cn.csv", "ocr_identify.csv"},
    {OptionKey::ocrTargetLang, "ocr_translate_cn.csv", "ocr_translate.csv"},
    {OptionKey::screenLang, "words_identify_cn.csv", "words_identify.csv"},
    {OptionKey::screenTranLang, "words_translate_cn.csv", "words_translate.csv"},
};

bool validType(int type)
{
    return type >= VI && type <= WT;
}

// Gives the spelling used for loose comparison: " zh-CN " becomes "zh_cn".
QString normalisedCode(const QString& code)
{
    QString c = code.trimmed().toLower();
    c.replace(QLatin1Char('-'), QLatin1Char('_'));
    return c;
}

// The row must exist. A blank line is read as one empty field, so it yields an empty code and does
// not count as a language.
QString codeOfRow(const LanguageTable& table, int row)
{
    const QStringList& fields = table.at(row);
    return fields.size() > kLanguageCodeColumn ? fields.at(kLanguageCodeColumn) : QString();
}

// Returns a reference so that the setter can assign through it. An empty value stands for the
// default folder.
QString& tableFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString languageTableFolder()
{
    return tableFolder().isEmpty() ? QStringLiteral(":/resources/data/lang/") : tableFolder();
}

void setLanguageTableFolder(const QString& folder)
{
    // Paths are built by plain joining, so a missing slash is added: "data" becomes "data/". An
    // empty folder stays empty to keep its meaning as the default.
    tableFolder() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString languageTableFileName(int type, const QString& country, bool azureEngine)
{
    // Tested before the country, so for voice recognition the engine choice wins over it; other
    // types ignore the engine.
    if (type == VI && azureEngine)
        return QStringLiteral("voice_identify_msWin10.csv");
    if (!validType(type))
        return QStringLiteral("voice_identify_cn.csv");
    const TypeFiles& t = kTypes[type];
    // Only the exact value "cn" selects the first table; an empty or upper-case country gets the
    // other one.
    return QString::fromLatin1(country == QLatin1String("cn") ? t.cnTable : t.otherTable);
}

QString languageOptionKey(int type)
{
    return QString::fromLatin1(validType(type) ? kTypes[type].optionKey : kTypes[VI].optionKey);
}

LanguageTable readLanguageTable(const QString& path)
{
    LanguageTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The split knows no quoting, so a comma inside a field would shift the columns after it.
    while (!in.atEnd())
        table.append(in.readLine().split(QLatin1Char(',')));
    return table;
}

LanguageTable loadLanguageTable(int type)
{
    const QString country = Options::get(OptionKey::country);
    const QString path = languageTableFolder() + languageTableFileName(type, country, Options::azureEngine());
    qDebug().noquote().nospace() << "filePath:" << path << "; " << country;
    return readLanguageTable(path);
}

QStringList languageTableColumn(const LanguageTable& table, int n)
{
    QStringList column;
    for (const QStringList& row : table) {
        // A split line has at least one piece, so tables from readLanguageTable lose no rows here
        // and positions match row numbers.
        if (row.isEmpty())
            continue;
        column.append(n >= 0 && n < row.size() ? row.at(n) : QString());
    }
    return column;
}

int languageDisplayColumn(const QString& sysLang)
{
    // By language, so that en_GB reads English names and es_MX Spanish ones;
    // Traditional Chinese (zh_Hant, zh_HK, zh_TW, zh_MO) reads the Hong Kong column.
    const QLocale locale(sysLang);
    switch (locale.language()) {
    case QLocale::Chinese:
        if (locale.script() == QLocale::TraditionalChineseScript || locale.country() == QLocale::HongKong
            || locale.country() == QLocale::Taiwan || locale.country() == QLocale::Macau)
            return 6;
        return 2;
    case QLocale::English: return 3;
    case QLocale::Indonesian: return 4;
    case QLocale::Korean: return 5;
    case QLocale::Japanese: return 7;
    case QLocale::Vietnamese: return 8;
    case QLocale::Spanish: return 10;
    case QLocale::Russian: return 14;
    // A name QLocale does not recognise also ends here and reads the same column as Simplified
    // Chinese.
    default: return 2;
    }
}

// Compares case and separators exactly; among duplicates the first row in file order wins.
int findLanguageRow(const LanguageTable& table, const QString& code)
{
    for (int i = 1; i < table.size(); ++i) {
        if (codeOfRow(table, i) == code)
            return i;
    }
    return -1;
}

int firstLanguageRow(const LanguageTable& table)
{
    for (int i = 1; i < table.size(); ++i) {
        if (!codeOfRow(table, i).isEmpty())
            return i;
    }
    return -1;
}

int findMatchingLanguageRow(const LanguageTable& table, const QString& code)
{
    const int exact = findLanguageRow(table, code);
    if (exact > 0)
        return exact;
    const QString wanted = normalisedCode(code);
    if (wanted.isEmpty())
        return -1;
    for (int i = 1; i < table.size(); ++i) {
        if (normalisedCode(codeOfRow(table, i)) == wanted)
            return i;
    }
    // One side names only the language, the other adds a region.
    const QString wantedLanguage = wanted.section(QLatin1Char('_'), 0, 0);
    const bool wantedHasRegion = wanted.contains(QLatin1Char('_'));
    for (int i = 1; i < table.size(); ++i) {
        const QString rowCode = normalisedCode(codeOfRow(table, i));
        if (rowCode.isEmpty())
            continue;
        const bool rowHasRegion = rowCode.contains(QLatin1Char('_'));
        // Needs a region on exactly one side. "en_us" accepts a row "en", and "en" accepts the
        // first row such as "en_us", but "en_gb" passes over "en_us" because their regions differ.
        if (wantedHasRegion == rowHasRegion)
            continue;
        if (wantedHasRegion ? wantedLanguage == rowCode
                            : rowCode.section(QLatin1Char('_'), 0, 0) == wanted)
            return i;
    }
    return -1;
}
