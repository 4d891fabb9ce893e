/*
 * Works out which language defaults and translations the program starts with, plus a few facts
 * about the machine. An interface-language name is matched against one constant table, and the
 * option values of the entry found go to the INI layer in a single save. setupTranslation picks
 * the program's translation from the stored sysLang or the system name, then makes Qt's own texts
 * follow the file that was loaded; the application object must exist by then. The first-run check
 * keeps its state as flag files on disk.
 */
#include "base/startup.h"
#include "base/options.h"

#include "base/appdir.h"
#include "base/inifileinf.h"
#include "platform/system/shelllink.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTranslator>

namespace {

// Keys and values are paired by index, so the two arrays below must keep the same order, and a
// further option means changing both arrays and the loop count together.
LanguageDefaultsEntry makeEntry(const char* key, const char* listen, const char* translate,
                                const char* ocrSource, const char* ocrTarget, const char* screen,
                                const char* screenTran, const char* country, const char* search,
                                const char* akey)
{
    LanguageDefaultsEntry e;
    e.key = QString::fromLatin1(key);
    const char* keys[] = {OptionKey::listenLang, OptionKey::translateLang, OptionKey::ocrSourceLang,
                          OptionKey::ocrTargetLang, OptionKey::screenLang, OptionKey::screenTranLang,
                          OptionKey::country, OptionKey::searchNet, OptionKey::aKeyUrl};
    const char* vals[] = {listen, translate, ocrSource, ocrTarget, screen, screenTran,
                          country, search, akey};
    for (int i = 0; i < 9; ++i)
        e.values.append({QString::fromLatin1(keys[i]), QString::fromLatin1(vals[i])});
    return e;
}

// The name may come from the mouse (its model text): a path separator in it
// must not lead the flag file out of the device folder.
QString flagFileName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        // A NUL is replaced as well, since it would end the path early in the system's file calls.
        // The name a/b becomes a_b.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            c = QLatin1Char('_');
    }
    return safe;
}

// Cuts at the first '_' or '-': zh-Hans gives zh, and a name with neither comes back whole.
QString languagePart(const QString& name)
{
    const int cut = name.indexOf(QRegExp(QStringLiteral("[_-]")));
    return cut < 0 ? name : name.left(cut);
}

} // namespace

// Row order matters: the last step of findLanguageDefaults takes the first row of the same
// language, so zh_CN must stay ahead of zh_Hant for a name such as zh_SG to get the zh_CN values.
void buildLanguageDefaults(LanguageDefaultsTable& table)
{
    using namespace SearchWeb;
    table.clear();
    table << makeEntry("zh_CN", "zh_cn", "en", "cn", "en", "cn", "en", "cn", kChinesePrefix, kChinesePortal)
          << makeEntry("zh_Hant", "zh_cn_taiwan_traditional", "en", "cht", "en", "cht", "en", "cn",
                       kInternationalPrefix, kInternationalHost)
          << makeEntry("id", "id_ID", "en", "id", "en", "id", "en", "id", kInternationalPrefix, kInternationalHost)
          << makeEntry("en_US", "en", "zh-Hans", "en", "zh-Hans", "en", "zh-Hans", "en",
                       kInternationalPrefix, kInternationalHost)
          << makeEntry("ko", "ko_kr", "en", "ko", "en", "ko", "en", "ko", kInternationalPrefix, kInternationalHost)
          << makeEntry("ja", "ja_jp", "en", "ja", "en", "ja", "en", "ja", kInternationalPrefix, kInternationalHost)
          << makeEntry("ru_RU", "ru_ru", "en", "ru", "en", "ru", "en", "ru", kInternationalPrefix, kRussianHost);
}

const LanguageDefaultsTable& languageDefaults()
{
    // Constant once built, which is why findLanguageDefaults can hand out pointers into it and
    // languageDefaultsFor a reference.
    static const LanguageDefaultsTable table = [] {
        LanguageDefaultsTable t;
        buildLanguageDefaults(t);
        return t;
    }();
    return table;
}

const LanguageDefaultsEntry* findLanguageDefaults(const QString& language)
{
    const LanguageDefaultsTable& table = languageDefaults();
    auto byKey = [&table](const QString& key) -> const LanguageDefaultsEntry* {
        for (const auto& e : table)
            if (e.key == key)
                return &e;
        return nullptr;
    };
    if (const auto* e = byKey(language))
        return e;
    const QString lang = languagePart(language);
    if (lang == QLatin1String("zh")) {
        static const QStringList traditional = {QStringLiteral("zh_HK"), QStringLiteral("zh_TW"),
                                                QStringLiteral("zh_MO")};
        // replace() works in place, hence the copy. zh-TW becomes zh_TW and is in the list;
        // zh-Hant-HK becomes zh_Hant_HK and matches by its start.
        const QString norm = QString(language).replace(QLatin1Char('-'), QLatin1Char('_'));
        if (traditional.contains(norm) || norm.startsWith(QLatin1String("zh_Hant")))
            return byKey(QStringLiteral("zh_Hant"));
    }
    if (const auto* e = byKey(lang))
        return e;
    for (const auto& e : table)
        if (!lang.isEmpty() && languagePart(e.key) == lang)
            return &e;
    return nullptr;
}

const LanguageDefaultsEntry& languageDefaultsFor(const QString& language)
{
    if (const auto* e = findLanguageDefaults(language))
        return *e;
    qWarning() << "Unsupported language:" << language;
    // The table must keep its en_US row, because this result is used without a null test.
    return *findLanguageDefaults(QStringLiteral("en_US"));
}

void applyLanguageDefaults(const QString& language)
{
    const LanguageDefaultsEntry& e = languageDefaultsFor(language);
    QHash<QString, QString> values;
    for (const auto& kv : e.values)
        values.insert(kv.first, kv.second);
    IniFileInf::saveAll(values);
}

// The existence of the file is the whole record; nothing is written into it. An empty name counts
// as not a first run and creates nothing.
bool checkFirstRunByFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString dir = appDir() + QStringLiteral("/device");
    const QString path = dir + QLatin1Char('/') + flagFileName(name) + QStringLiteral(".flag");
    qDebug() << "checkFirstRunByFile： " << path;
    if (QFile::exists(path)) {
        qDebug() << "非首次运行";
        return false;
    }
    qDebug() << "首次运行，执行初始化...";
    // Opening a file does not create its folder, so the folder is made first. The answer is true
    // whether or not the flag could be created.
    QDir().mkpath(dir);
    QFile flag(path);
    if (flag.open(QIODevice::WriteOnly))
        flag.close();
    return true;
}

double primaryScreenScale()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const double ratio = screen->devicePixelRatio();
    qDebug() << "primary screen dpi" << screen->logicalDotsPerInch() << "ratio" << ratio;
    return ratio;
}

QString resolveShortcutTarget(const QString& linkPath)
{
    return platform::resolveShellLink(linkPath);
}

// Leaving the country open lets QLocale fill in the usual one for the language, so a de_AT system
// gives de_DE.
QString languageOnlySystemLocaleName()
{
    return QLocale(QLocale::system().language(), QLocale::AnyCountry).name();
}

// Qt tries the locale's names from the specific to the general, so ja_JP can be served by a
// tavrik_ja file in the resources.
bool loadTavrikTranslation(QTranslator& translator, const QLocale& locale)
{
    return translator.load(locale, QStringLiteral("tavrik"), QStringLiteral("_"),
                           QStringLiteral(":/resources/i18n"));
}

bool installQtTranslation(const QString& language)
{
    // The translator is a child of the application object and is deleted with it; the QPointer
    // then reads as null and a later call makes a new one.
    static QPointer<QTranslator> qtTranslator;
    if (!qtTranslator)
        qtTranslator = new QTranslator(QCoreApplication::instance());
    // Taken out before loading, so that the previous language's texts do not stay when the new
    // language has no file.
    QCoreApplication::removeTranslator(qtTranslator);
    QLocale locale(language);
    // Qt's file of traditional Chinese is zh_TW's.
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalChineseScript)
        locale = QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const bool loaded = !language.isEmpty()
        && qtTranslator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
    if (loaded)
        QCoreApplication::installTranslator(qtTranslator);
    qDebug() << "[i18n] Qt translation for" << language << (loaded ? "loaded" : "not available");
    return loaded;
}

// The returned name is the setting, not the language found: a sysLang without a file comes back
// unchanged even when the English texts are shown.
QString setupTranslation(QTranslator& translator, const QString& systemLocaleName)
{
    const QString sysLang = Options::get(OptionKey::sysLang);
    bool loaded = false;
    if (!sysLang.isEmpty()) {
        qDebug() << "QLocale: 2";
        loaded = loadTavrikTranslation(translator, QLocale(sysLang));
        if (!loaded) {
            qDebug() << "QLocale: 3";
            loaded = loadTavrikTranslation(translator, QLocale());
        }
    } else {
        qDebug() << "QLocale::system" << systemLocaleName;
        loaded = loadTavrikTranslation(translator, QLocale(systemLocaleName));
    }
    // After this last resort translator.language() tells the language of the file really loaded,
    // which can differ from sysLang. With no file loaded it is empty, and installQtTranslation
    // then only removes the earlier translator.
    if (!loaded)
        loadTavrikTranslation(translator, QLocale(QLocale::English, QLocale::AnyCountry));
    // Qt's own texts in the language the program's texts are shown in.
    installQtTranslation(translator.language());
    // Storing the name makes a later call take the sysLang branch above.
    if (sysLang.isEmpty()) {
        Options::set(OptionKey::sysLang, systemLocaleName);
        return systemLocaleName;
    }
    return sysLang;
}
