/*
 * Checks the steps of program startup: choosing and storing language defaults, noting first runs
 * in flag files, loading translations and resolving shortcuts. Everything happens in one temporary
 * folder, named once in the environment and emptied before each test and each data row, so
 * settings and flags start out absent. The lookup test fixes how a locale name finds its table
 * entry; applyWritesEntry then checks what the chosen entry leaves in the ini file.
 */
#include "base/appdir.h"
#include "base/inifileinf.h"
#include "base/startup.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Removing the tree also removes the folder itself, so it is made again under the same path.
    // TAVRIK_HOME, set only once, stays valid that way.
    void resetHome()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }
    void init() { resetHome(); }

    void tableOrder()
    {
        QStringList keys;
        for (const auto& e : languageDefaults())
            keys << e.key;
        // Pins the order as well as the names: QStringList compares item by item, so two swapped
        // entries fail.
        QCOMPARE(keys, (QStringList{"zh_CN", "zh_Hant", "id", "en_US", "ko", "ja", "ru_RU"}));
        for (const auto& e : languageDefaults())
            QCOMPARE(e.values.size(), 9);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");   // empty: no entry
        QTest::newRow("exact zh_CN") << "zh_CN" << "zh_CN";
        QTest::newRow("exact en_US") << "en_US" << "en_US";
        QTest::newRow("exact ru_RU") << "ru_RU" << "ru_RU";
        QTest::newRow("exact ja") << "ja" << "ja";
        // "ja_JP" is not a key, but without its territory it becomes "ja", which is.
        QTest::newRow("ja_JP reduced") << "ja_JP" << "ja";
        QTest::newRow("ko_KR reduced") << "ko_KR" << "ko";
        QTest::newRow("id_ID reduced") << "id_ID" << "id";
        // Dropping the territory gives "zh", which is not a key, and a match on language alone
        // could give the simplified "zh_CN". Names for traditional script therefore need a rule of
        // their own.
        QTest::newRow("zh_HK traditional") << "zh_HK" << "zh_Hant";
        QTest::newRow("zh_TW traditional") << "zh_TW" << "zh_Hant";
        QTest::newRow("zh_Hant_TW traditional") << "zh_Hant_TW" << "zh_Hant";
        // Neither "zh_SG" nor "zh" is a key, so the entry of the same language, "zh_CN", is taken;
        // "en_GB" reaches "en_US" in the same way.
        QTest::newRow("zh_SG same language") << "zh_SG" << "zh_CN";
        QTest::newRow("en_GB same language") << "en_GB" << "en_US";
        QTest::newRow("vi none") << "vi" << "";
        QTest::newRow("vi_VN none") << "vi_VN" << "";
        QTest::newRow("es_ES none") << "es_ES" << "";
        QTest::newRow("empty none") << "" << "";
    }
    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        const LanguageDefaultsEntry* e = findLanguageDefaults(name);
        // A null result becomes an empty string, so "no entry" can stand in the same column as the
        // keys.
        QCOMPARE(e ? e->key : QString(), entry);
    }

    void applyWritesEntry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("translate");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("warns");
        // The lookup finds nothing for "vi", yet settings are still written, with English as the
        // listening language. This is the one row that must warn.
        QTest::newRow("vi falls back") << "vi" << "en" << "zh-Hans" << "en" << true;
        QTest::newRow("ja") << "ja" << "ja_jp" << "en" << "ja" << false;
        QTest::newRow("ja_JP") << "ja_JP" << "ja_jp" << "en" << "ja" << false;
        QTest::newRow("zh_CN") << "zh_CN" << "zh_cn" << "en" << "cn" << false;
        // Only the listening language shows the traditional script here; translation target and
        // country are the same as for zh_CN.
        QTest::newRow("zh_HK") << "zh_HK" << "zh_cn_taiwan_traditional" << "en" << "cn" << false;
        QTest::newRow("ko_KR") << "ko_KR" << "ko_kr" << "en" << "ko" << false;
    }
    void applyWritesEntry()
    {
        QFETCH(QString, language);
        QFETCH(QString, listen);
        QFETCH(QString, translate);
        QFETCH(QString, country);
        QFETCH(bool, warns);
        LogCapture log;
        applyLanguageDefaults(language);
        // Compared with the expected flag so that it works both ways: a warning for a supported
        // language fails as well.
        QCOMPARE(log.contains(QStringLiteral("Unsupported language:")), warns);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("listenlangstr")), listen);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("translatelangstr")), translate);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("country")), country);
        QVERIFY(!IniFileInf::getValue(QStringLiteral("searchnetstr")).contains(QStringLiteral("://")));
        QVERIFY(!IniFileInf::getValue(QStringLiteral("akeyurl")).isEmpty());
    }

    void firstRunFlag()
    {
        QVERIFY(!QDir(appDir() + QStringLiteral("/device")).exists());
        // An empty name is never a first run. Asked before the flag folder exists, it must still
        // answer false.
        QVERIFY(!checkFirstRunByFile(QString()));
        LogCapture log;
        // The call answers and leaves its mark in one step: it creates main.flag, so the same
        // question asked again below gives false.
        QVERIFY(checkFirstRunByFile(QStringLiteral("main")));
        QVERIFY(log.contains(QStringLiteral("首次运行，执行初始化...")));
        QVERIFY(QFile::exists(appDir() + QStringLiteral("/device/main.flag")));
        QVERIFY(!checkFirstRunByFile(QStringLiteral("main")));
        QVERIFY(log.contains(QStringLiteral("非首次运行")));
        // Flags are kept per name, so "main" having run says nothing about "M10ai".
        QVERIFY(checkFirstRunByFile(QStringLiteral("M10ai")));
    }

    // Names reported by the mouse can hold path separators; the flag file
    // stays inside the device folder whatever they hold.
    void firstRunFlagStaysInDeviceFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flagFile");
        // Each separator becomes an underscore and dots are kept: "../escape" turns into
        // ".._escape", which is a plain file name.
        QTest::newRow("parent") << QStringLiteral("../escape") << QStringLiteral(".._escape.flag");
        QTest::newRow("deep parent") << QStringLiteral("../../x") << QStringLiteral(".._.._x.flag");
        QTest::newRow("backslash") << QStringLiteral("..\\win") << QStringLiteral(".._win.flag");
        QTest::newRow("absolute") << QStringLiteral("/tmp/abs") << QStringLiteral("_tmp_abs.flag");
        QTest::newRow("plain") << QStringLiteral("M10ai") << QStringLiteral("M10ai.flag");
    }
    void firstRunFlagStaysInDeviceFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, flagFile);
        const QDir home(appDir());
        // Hidden entries are included because a stray file could begin with a dot.
        const QStringList before = home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY(checkFirstRunByFile(name));
        QVERIFY(QFile::exists(appDir() + QStringLiteral("/device/") + flagFile));
        // The folder must hold this one file and nothing else. QDir::Hidden is needed since names
        // such as ".._escape.flag" start with a dot and would not be listed without it.
        QCOMPARE(QDir(appDir() + QStringLiteral("/device")).entryList(QDir::Files | QDir::Hidden), QStringList{flagFile});
        QStringList after = home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The device folder is the one new entry allowed; with it taken out, the home must look as
        // it did before.
        after.removeAll(QStringLiteral("device"));
        QCOMPARE(after, before);
        // An absolute name would land outside the home, where the comparison above cannot see it.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/abs.flag")));
        // The cleaned name must come out the same each time, or the flag would not be found again.
        QVERIFY(!checkFirstRunByFile(name));
    }

    void translation_data()
    {
        QTest::addColumn<QString>("sysLang");
        QTest::addColumn<QString>("systemName");
        QTest::addColumn<QString>("clearLog");     // translation of "清除日志"
        QTest::addColumn<QString>("storedLang");
        QTest::addColumn<QString>("qtSave");       // Qt's own "Save" button
        QTest::newRow("ja") << "ja" << "en_US" << "ログを消去" << "ja" << "保存";
        // With no stored language the system's name is used, and it is stored unchanged as
        // "ja_JP", not shortened to "ja".
        QTest::newRow("empty, Japanese system") << "" << "ja_JP" << "ログを消去" << "ja_JP" << "保存";
        // The program's source texts are Chinese, so the expected text equals the source.
        QTest::newRow("empty, Chinese system") << "" << "zh_CN" << "清除日志" << "zh_CN" << "保存";
        // The texts come from the traditional Chinese translation, but the setting keeps the name
        // that was asked for.
        QTest::newRow("zh_HK uses zh_Hant") << "zh_HK" << "en_US" << "清除日誌" << "zh_HK" << "儲存";
        QTest::newRow("ko_KR") << "ko_KR" << "en_US" << "로그 지우기" << "ko_KR" << "저장";
        QTest::newRow("es_ES") << "es_ES" << "en_US" << "Borrar registro" << "es_ES" << "Guardar";
        QTest::newRow("ru_RU") << "ru_RU" << "en_US" << "Очистить журнал" << "ru_RU" << "Сохранить";
        // Qt has no Vietnamese texts: its English ones stay.
        QTest::newRow("vi") << "vi" << "en_US" << "Xóa nhật ký" << "vi" << "Save";
        // Qt's texts follow the program's: English here, though Qt has German.
        QTest::newRow("no file ends in English") << "de_DE" << "de_DE" << "Clear log" << "de_DE" << "Save";
    }
    void translation()
    {
        QFETCH(QString, sysLang);
        QFETCH(QString, systemName);
        QFETCH(QString, clearLog);
        QFETCH(QString, storedLang);
        // The default locale is the fallback after sysLang: make it one with no file.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // An empty row leaves the key out altogether, which is the state of a first start.
        if (!sysLang.isEmpty())
            IniFileInf::setValue(QStringLiteral("sysLang"), sysLang);
        QTranslator translator;
        const QString used = setupTranslation(translator, systemName);
        QCOMPARE(used, storedLang);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("sysLang")), storedLang);
        const QString text = translator.translate("LogWidget", "清除日志");
        // QTranslator gives an empty string for a text it does not have. The user would then see
        // the source text, so that is what gets compared.
        QCOMPARE(text.isEmpty() ? QStringLiteral("清除日志") : text, clearLog);
        // Asked through the application, which searches the installed translators and gives back
        // "Save" itself when none has it.
        QTEST(QCoreApplication::translate("QPlatformTheme", "Save"), "qtSave");
        // The default locale belongs to the whole process, so it is set back for the tests that
        // follow.
        QLocale::setDefault(QLocale::system());
    }

    void shortcutTarget()
    {
        const QString target = m_dir.path() + QStringLiteral("/program");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.close();
        // On Unix this makes a symbolic link; the empty file made above is enough as its target.
        QVERIFY(QFile::link(target, m_dir.path() + QStringLiteral("/link")));
        QCOMPARE(resolveShortcutTarget(m_dir.path() + QStringLiteral("/link")), target);

        auto writeDesktop = [this](const QString& name, const QByteArray& body) {
            QFile f(m_dir.path() + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
        };
        // The quotes keep a path with a space together, and both they and the %U argument must be
        // gone from the result. The semicolon in Name is there because an ini reader may take it
        // for the start of a comment. The target need not exist.
        writeDesktop(QStringLiteral("app.desktop"),
                     "[Desktop Entry]\nType=Application\nName=Editor; x\nExec=\"/opt/my editor/bin\" %U\n");
        QCOMPARE(resolveShortcutTarget(m_dir.path() + QStringLiteral("/app.desktop")), QStringLiteral("/opt/my editor/bin"));
        // A link entry gives its URL instead of a program. The comma must survive, though
        // QSettings would split an unquoted value there into a list.
        writeDesktop(QStringLiteral("web.desktop"), "[Desktop Entry]\nType=Link\nURL=https://example.org/a,b\n");
        QCOMPARE(resolveShortcutTarget(m_dir.path() + QStringLiteral("/web.desktop")), QStringLiteral("https://example.org/a,b"));
        writeDesktop(QStringLiteral("sh.desktop"), "[Desktop Entry]\nType=Application\nExec=sh -c true\n");
        // A bare program name is looked up in the search path, and the argument "-c true" is
        // dropped.
        QCOMPARE(resolveShortcutTarget(m_dir.path() + QStringLiteral("/sh.desktop")), QStandardPaths::findExecutable("sh"));
        QCOMPARE(resolveShortcutTarget(m_dir.path() + QStringLiteral("/none.lnk")), QString());
        // An existing file that is not a shortcut gives an empty string, just as a missing one
        // does.
        QCOMPARE(resolveShortcutTarget(target), QString());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
