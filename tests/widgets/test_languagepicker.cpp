/*
 * Checks the language picker from table to stored option: which list a type, country, engine and
 * interface language produce, how it is searched, and what a pick writes. A test first puts its
 * options into the settings file, then builds a LanguageListWidget or SearchButton, and reads
 * texts from the widgets and keys back from the file. The order matters, as the widgets take their
 * language and table from the options present at that time. Options and the table folder are
 * shared by the whole process, so tests set their own and cleanup() resets the folder.
 */
#include "base/inifileinf.h"
#include "tests/support/logcapture.h"
#include "tests/support/optionfile.h"
#include "widgets/lang/languagelistwidget.h"
#include "widgets/lang/searchbutton.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Lets the pointer travel in a QVariant, which is how QSignalSpy keeps the argument that
// clickEmitsItemAndCloseHides reads back.
Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {

using OptionValues = QHash<QString, QString>;

// Searching hides rows and doesn't remove them, so count() stays the same and the visible rows
// have to be picked out, in list order.
QStringList shownTexts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden())
            out << list->item(i)->text();
    }
    return out;
}

// Gives null when no row has exactly this text, and the first one when several do; callers check
// for null before use.
QListWidgetItem* itemByText(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestLanguagePicker : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the folder outlasts the tests and is deleted with its
    // contents afterwards.
    QTemporaryDir m_dir;

    void setOptions(const OptionValues& options) { replaceOptions(options); }
    // Opens the settings anew for each call, so the result is what the code under test has stored.
    // An absent key reads as an empty string, which is why hasOption() exists to tell the two
    // apart.
    QString option(const QString& key)
    {
        QSettings s(IniFileInf::optionFilePath(), QSettings::IniFormat);
        return s.value(key).toString();
    }
    bool hasOption(const QString& key)
    {
        QSettings s(IniFileInf::optionFilePath(), QSettings::IniFormat);
        return s.contains(key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before the first test writes its options, so the environment is in place when paths
        // are first asked for.
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
        qRegisterMetaType<QListWidgetItem*>();
    }
    // unreadableOrShortTables points the table folder at a temporary directory that is gone when
    // it returns. Without this reset, later tests would look for their tables there.
    void cleanup() { setLanguageTableFolder(QString()); }

    void listContents_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<OptionValues>("options");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("firstCode");
        // For speech recognition without the microsoft engine, the country picks the table: 17
        // languages for "id" and, as the next row shows, also when no country is stored.
        QTest::newRow("VI id") << int(VI) << OptionValues{{"country", "id"}, {"sysLang", "en_US"}}
                               << 17 << "Indonesian" << "id_ID";
        QTest::newRow("VI no country, Chinese") << int(VI) << OptionValues{{"sysLang", "zh_CN"}}
                                                << 17 << "印尼语" << "id_ID";
        QTest::newRow("VI cn English") << int(VI) << OptionValues{{"country", "cn"}, {"sysLang", "en_US"}}
                                       << 14 << "Mandarin" << "zh_cn";
        // Inside "cn" the interface language changes the length of the list too: 32 entries for
        // zh_CN, but 14 for English and Japanese. Only the names differ between those two.
        QTest::newRow("VI cn Chinese") << int(VI) << OptionValues{{"country", "cn"}, {"sysLang", "zh_CN"}}
                                       << 32 << "普通话（简体）" << "zh_cn";
        QTest::newRow("VI cn en_GB shows English") << int(VI) << OptionValues{{"country", "cn"}, {"sysLang", "en_GB"}}
                                                   << 14 << "Mandarin" << "zh_cn";
        QTest::newRow("VI cn Japanese") << int(VI) << OptionValues{{"country", "cn"}, {"sysLang", "ja_JP"}}
                                        << 14 << "標準中国語（簡体字）" << "zh_cn";
        // The microsoft engine overrides the country: both "cn" and "id" get the same 75 entries,
        // with codes written like en-US.
        QTest::newRow("VI microsoft cn") << int(VI)
            << OptionValues{{"country", "cn"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"}}
            << 75 << "English (United States)" << "en-US";
        QTest::newRow("VI microsoft id") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "zh_CN"}}
            << 75 << "英语（美国）" << "en-US";
        // Translation has 140 entries in "cn" and 134 for the other countries tested. The code for
        // simplified Chinese differs as well, "cn" against "zh-Hans", so a stored code may not fit
        // after a change of country.
        QTest::newRow("VT cn Russian") << int(VT) << OptionValues{{"country", "cn"}, {"sysLang", "ru_RU"}}
                                       << 140 << "Китайский (упрощенная)" << "cn";
        QTest::newRow("VT international") << int(VT) << OptionValues{{"country", "en"}, {"sysLang", "en_US"}}
                                          << 134 << "Chinese (Simplified)" << "zh-Hans";
        // The engine matters to recognition only: a screenshot target keeps its 134 entries
        // although microsoft is set.
        QTest::newRow("OT microsoft keeps its table") << int(OT)
            << OptionValues{{"country", "en"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"}}
            << 134 << "Chinese (Simplified)" << "zh-Hans";
        QTest::newRow("OI international Korean") << int(OI) << OptionValues{{"sysLang", "ko_KR"}}
                                                 << 164 << "영어" << "en";
        QTest::newRow("WI cn zh_HK") << int(WI) << OptionValues{{"country", "cn"}, {"sysLang", "zh_HK"}}
                                     << 140 << "中文（簡體字）" << "cn";
        QTest::newRow("WT id Indonesian") << int(WT) << OptionValues{{"country", "id"}, {"sysLang", "id"}}
                                          << 134 << "Tionghoa (Sederhana)" << "zh-Hans";
        // A number with no list type of its own gets the same 32 entries as the "VI cn Chinese"
        // row, even though the country here is "id".
        QTest::newRow("outside enum") << 9 << OptionValues{{"country", "id"}, {"sysLang", "zh_CN"}}
                                      << 32 << "普通话（简体）" << "zh_cn";
    }
    void listContents()
    {
        QFETCH(int, type);
        QFETCH(OptionValues, options);
        QFETCH(int, count);
        QFETCH(QString, firstText);
        QFETCH(QString, firstCode);
        setOptions(options);
        LanguageListWidget w(static_cast<LanguageListWidgetType>(type));
        QListWidget* list = w.languageList();
        QCOMPARE(list->count(), count);
        QCOMPARE(list->item(0)->text(), firstText);
        QCOMPARE(list->item(0)->data(kLanguageCodeRole).toString(), firstCode);
        // A row without a name would show up as a blank line, so the whole list is checked and not
        // just its first entry.
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(!list->item(i)->text().isEmpty());
    }

    void windowLooks()
    {
        setOptions({{"country", "cn"}, {"sysLang", "zh_CN"}});
        LanguageListWidget w(OT);
        QCOMPARE(w.size(), QSize(400, 500));
        QCOMPARE(w.titleLabel()->text(), QStringLiteral("截图翻译"));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w.testAttribute(Qt::WA_ShowWithoutActivating));
        // An unlisted type still gets a title instead of an empty one. The temporary widget lives
        // until the end of the comparison, so its label can be read here.
        QCOMPARE(LanguageListWidget(static_cast<LanguageListWidgetType>(7)).titleLabel()->text(),
                 QStringLiteral("按键设置"));
    }

    void searchFiltersAndClearingShowsAll()
    {
        setOptions({{"country", "id"}, {"sysLang", "en_US"}});
        LanguageListWidget w(VI);
        QListWidget* list = w.languageList();
        // Upper-case input finds "English" and also "Bengali", which holds "eng" in the middle:
        // the match ignores case and may start anywhere.
        QTest::keyClicks(w.searchInput(), QStringLiteral("ENG"));
        QCOMPARE(shownTexts(list), QStringList({"English", "Bengali"}));
        w.searchInput()->setText(QStringLiteral("zzz"));
        QCOMPARE(shownTexts(list), QStringList());
        w.searchInput()->clear();
        QCOMPARE(shownTexts(list).size(), 17);
    }

    void searchInputTakesKeyboardFocus()
    {
        setOptions({{"country", "id"}, {"sysLang", "en_US"}});
        LanguageListWidget w(VI);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window is shown without being activated, so typing works only if a click on the
        // input brings the focus to it.
        QTest::mouseClick(w.searchInput(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), w.searchInput());
    }

    void clickEmitsItemAndCloseHides()
    {
        setOptions({{"country", "id"}, {"sysLang", "en_US"}});
        LanguageListWidget w(VI);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy clicked(&w, &LanguageListWidget::itemClicked);
        QListWidget* list = w.languageList();
        QListWidgetItem* item = list->item(2);
        // Item views receive mouse events through their viewport, and visualItemRect() uses
        // viewport coordinates; a click sent to the list itself would miss the item.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<QListWidgetItem*>(), item);
        w.closeButton()->click();
        QVERIFY(!w.isVisible());
    }

    // The keys a pick writes, by list type and engine.
    void pickWritesOptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<OptionValues>("options");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<OptionValues>("written");
        QTest::addColumn<QStringList>("untouched");
        // Several dialects share the code 16k_zh_dialect, so the code alone can't tell which was
        // picked. The name goes into "dialect", and the code into both language keys.
        QTest::newRow("dialect") << int(VI) << OptionValues{{"country", "cn"}, {"sysLang", "zh_CN"}}
            << "贵阳话"
            << OptionValues{{"listenlangstr", "16k_zh_dialect"}, {"dialect", "贵阳话"},
                       {"sourcelangstr", "16k_zh_dialect"}}
            << QStringList{"mscognition"};
        // With the microsoft engine a recognition pick writes the code to a third key,
        // mscognition, and leaves "dialect" alone.
        QTest::newRow("Azure recognition") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"}}
            << "Japanese (Japan)"
            << OptionValues{{"listenlangstr", "ja-JP"}, {"mscognition", "ja-JP"}, {"sourcelangstr", "ja-JP"}}
            << QStringList{"dialect"};
        // A pick for another list type writes that type's own key and no more. mscognition starts
        // as en-US here and must still be en-US after picking ja.
        QTest::newRow("Azure engine, OCR target") << int(OT)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"mscognition", "en-US"}}
            << "Japanese"
            << OptionValues{{"ocrtargetlangstr", "ja"}, {"mscognition", "en-US"}}
            << QStringList{"listenlangstr", "sourcelangstr", "dialect"};
        QTest::newRow("Azure engine, translation") << int(VT)
            << OptionValues{{"country", "cn"}, {"asr_engine", "microsoft"}, {"sysLang", "zh_CN"}}
            << "日语" << OptionValues{{"translatelangstr", "ja"}}
            << QStringList{"mscognition", "listenlangstr", "sourcelangstr"};
        QTest::newRow("default engine recognition") << int(VI)
            << OptionValues{{"country", "id"}, {"sysLang", "en_US"}}
            << "Russian" << OptionValues{{"listenlangstr", "ru-ru"}, {"sourcelangstr", "ru-ru"}}
            << QStringList{"mscognition", "dialect"};
        QTest::newRow("selection source") << int(WI) << OptionValues{{"country", "cn"}, {"sysLang", "en_US"}}
            << "French" << OptionValues{{"screenlangstr", "fr"}} << QStringList{"sourcelangstr"};
        QTest::newRow("selection target") << int(WT) << OptionValues{{"sysLang", "zh_CN"}}
            << "德语" << OptionValues{{"screentranlangstr", "de"}} << QStringList{"sourcelangstr"};
        QTest::newRow("OCR source") << int(OI) << OptionValues{{"sysLang", "zh_CN"}}
            << "日语" << OptionValues{{"ocrsourcelangstr", "ja"}} << QStringList{"sourcelangstr"};
    }
    void pickWritesOptions()
    {
        QFETCH(int, type);
        QFETCH(OptionValues, options);
        QFETCH(QString, pick);
        QFETCH(OptionValues, written);
        QFETCH(QStringList, untouched);
        setOptions(options);
        SearchButton button(QStringLiteral("设置"), static_cast<LanguageListWidgetType>(type));
        button.setupForType();
        // The second call puts the starting options back, so that a changed key can only come from
        // the pick.
        setOptions(options); // what setupForType repaired is not under test here
        button.click();
        LanguageListWidget* window = button.languageWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QListWidgetItem* item = itemByText(window->languageList(), pick);
        QVERIFY(item);
        // Emitting the signal directly stands for the click, with no need to scroll the row into
        // view; the button reacts to the signal, not to the mouse.
        emit window->itemClicked(item);
        for (auto it = written.begin(); it != written.end(); ++it)
            QCOMPARE(option(it.key()), it.value());
        // A key passes if it is absent or still holds the value it started with, which covers rows
        // that store such a key beforehand. The key is passed as the message so a failure says
        // which one changed.
        for (const QString& key : untouched)
            QVERIFY2(!hasOption(key) || options.value(key) == option(key), qPrintable(key));
        QCOMPARE(button.text(), pick);
        // The window is not gone the moment the pick returns, so the test polls until the button
        // no longer refers to it.
        QTRY_VERIFY(!button.languageWindow());
    }

    void eachClickOpensANewWindow()
    {
        setOptions({{"country", "id"}, {"sysLang", "en_US"}});
        SearchButton button(QStringLiteral("设置"), VT);
        button.click();
        // QPointer turns null when the object is destroyed, so the wait below proves that closing
        // deletes the window and doesn't merely hide it.
        QPointer<LanguageListWidget> first = button.languageWindow();
        QVERIFY(first);
        QCOMPARE(first->parent(), &button);
        first->closeButton()->click();
        QTRY_VERIFY(!first);
        button.click();
        QVERIFY(button.languageWindow());
        QVERIFY(button.languageWindow()->isVisible());
    }

    // What setupForType shows and what it stores for a stored code.
    void setupForType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<OptionValues>("options");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("listed code") << int(VI)
            << OptionValues{{"country", "id"}, {"sysLang", "en_US"}, {"listenlangstr", "ja_jp"}}
            << "Japanese" << "listenlangstr" << "ja_jp";
        // Codes are matched loosely and then corrected in the file: "en" finds English and is
        // stored as en_us, and in the next row ru_ru becomes ru-ru.
        QTest::newRow("start-up en finds English") << int(VI)
            << OptionValues{{"country", "en"}, {"sysLang", "en_US"}, {"listenlangstr", "en"}}
            << "English" << "listenlangstr" << "en_us";
        QTest::newRow("start-up ru_ru finds Russian") << int(VI)
            << OptionValues{{"country", "ru"}, {"sysLang", "ru_RU"}, {"listenlangstr", "ru_ru"}}
            << "Русский" << "listenlangstr" << "ru-ru";
        // A code that matches no entry is replaced by the first language of the current table, in
        // the display and in the file. An absent code is treated the same way.
        QTest::newRow("unknown code takes the first") << int(VI)
            << OptionValues{{"country", "id"}, {"sysLang", "en_US"}, {"listenlangstr", "xx"}}
            << "Indonesian" << "listenlangstr" << "id_ID";
        QTest::newRow("absent code takes the first") << int(VI)
            << OptionValues{{"country", "id"}, {"sysLang", "zh_CN"}}
            << "印尼语" << "listenlangstr" << "id_ID";
        // The same unknown code ends up differently by country, because the first entry comes from
        // the table in use: "cn" here, "zh-Hans" abroad.
        QTest::newRow("translation xx at home") << int(VT)
            << OptionValues{{"country", "cn"}, {"sysLang", "zh_CN"}, {"translatelangstr", "xx"}}
            << "中文（简体）" << "translatelangstr" << "cn";
        QTest::newRow("translation xx abroad") << int(VT)
            << OptionValues{{"country", "en"}, {"sysLang", "en_US"}, {"translatelangstr", "xx"}}
            << "Chinese (Simplified)" << "translatelangstr" << "zh-Hans";
        // The stored name decides what is shown, also under an English interface. Without it, the
        // next row falls back to the first dialect, 贵阳话.
        QTest::newRow("dialect shows its name") << int(VI)
            << OptionValues{{"country", "cn"}, {"sysLang", "en_US"}, {"listenlangstr", "16k_zh_dialect"},
                       {"dialect", "西安话"}}
            << "西安话" << "listenlangstr" << "16k_zh_dialect";
        QTest::newRow("dialect without its name") << int(VI)
            << OptionValues{{"country", "cn"}, {"sysLang", "zh_CN"}, {"listenlangstr", "16k_zh_dialect"}}
            << "贵阳话" << "listenlangstr" << "16k_zh_dialect";
        // id_ID is not an entry of the microsoft table, so mscognition supplies the language and
        // is copied into listenlangstr.
        QTest::newRow("Azure from mscognition") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"listenlangstr", "id_ID"}, {"mscognition", "ko-KR"}}
            << "Korean (South Korea)" << "listenlangstr" << "ko-KR";
        // mscognition is only a fallback: ja-JP is listed, so it stays although mscognition says
        // ko-KR.
        QTest::newRow("Azure keeps a listed language over mscognition") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"listenlangstr", "ja-JP"}, {"mscognition", "ko-KR"}}
            << "Japanese (Japan)" << "listenlangstr" << "ja-JP";
        QTest::newRow("Azure without mscognition keeps the language") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"listenlangstr", "ja-JP"}}
            << "Japanese (Japan)" << "listenlangstr" << "ja-JP";
        QTest::newRow("Azure repairs en_us to en-US") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"listenlangstr", "en_us"}}
            << "English (United States)" << "listenlangstr" << "en-US";
        QTest::newRow("Azure, OCR mscognition ignored") << int(VI)
            << OptionValues{{"country", "id"}, {"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"listenlangstr", "fr-FR"}, {"mscognition", "ja"}}
            << "French (France)" << "listenlangstr" << "fr-FR";
        // Looks at listenlangstr, not at this type's own key, to show that setting up a screenshot
        // list leaves the recognition language as it was.
        QTest::newRow("OCR type ignores mscognition") << int(OI)
            << OptionValues{{"asr_engine", "microsoft"}, {"sysLang", "en_US"},
                       {"ocrsourcelangstr", "ja"}, {"mscognition", "ko-KR"}, {"listenlangstr", "fr-FR"}}
            << "Japanese" << "listenlangstr" << "fr-FR";
    }
    void setupForType()
    {
        QFETCH(int, type);
        QFETCH(OptionValues, options);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        setOptions(options);
        SearchButton button(QStringLiteral("设置"), static_cast<LanguageListWidgetType>(type));
        button.setupForType();
        QCOMPARE(button.text(), shown);
        QCOMPARE(option(key), stored);
    }

    void setupForTypeSetsKeyAndTitle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("VI") << int(VI) << "listenlangstr" << "语音识别语种";
        QTest::newRow("VT") << int(VT) << "translatelangstr" << "语音翻译语种";
        QTest::newRow("OI") << int(OI) << "ocrsourcelangstr" << "截图识别语种";
        QTest::newRow("OT") << int(OT) << "ocrtargetlangstr" << "截图翻译语种";
        QTest::newRow("WI") << int(WI) << "screenlangstr" << "划词识别语种";
        QTest::newRow("WT") << int(WT) << "screentranlangstr" << "划词翻译语种";
    }
    // The key ties a button to one option, so swapping two would make one list overwrite another's
    // choice. The title here is not the window's: for OT the window says 截图翻译, the button 截图翻译语种.
    void setupForTypeSetsKeyAndTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QString, title);
        setOptions({{"sysLang", "zh_CN"}});
        SearchButton button(QStringLiteral("设置"), static_cast<LanguageListWidgetType>(type));
        button.setupForType();
        QCOMPARE(button.optionKey(), key);
        QCOMPARE(button.titleText(), title);
    }

    // Broken or missing tables show "设置" and store nothing.
    void unreadableOrShortTables_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("items");
        // A null array means that no file is written at all, while the "empty file" row passes a
        // non-null array and gets a file of zero length. Both must leave the stored "xx"
        // untouched.
        QTest::newRow("missing") << QByteArray() << "设置" << "xx" << 0;
        // The first line is a header and never counts as a language, with or without the byte
        // order mark in front.
        QTest::newRow("header only") << QByteArray("\xEF\xBB\xBFh,代号,识别语种\n") << "设置" << "xx" << 0;
        // Button and list judge rows differently. The button accepts the first row with a code,
        // ja, and shows its missing name as an empty text; the list wants code and name, which
        // only the ko row has, hence one item.
        QTest::newRow("empty file") << QByteArray("") << "设置" << "xx" << 0;
        // Row 1 has no code: the first language is row 2, which has no name.
        QTest::newRow("short rows") << QByteArray("h,代号,识别语种\n1\n2,ja\n\n3,ko,韩语\n4,,无代号")
                                    << "" << "ja" << 1;
    }
    void unreadableOrShortTables()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(int, items);
        QTemporaryDir tables;
        // The inner scope matters: leaving it destroys the QFile, which flushes and closes it.
        // Otherwise the table could be read before its content reached the disk.
        if (!content.isNull()) {
            QFile f(tables.filePath(QStringLiteral("voice_identify.csv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Has to come before the button and the list are created, since they load their table from
        // this folder.
        setLanguageTableFolder(tables.path());
        setOptions({{"country", "id"}, {"sysLang", "zh_CN"}, {"listenlangstr", "xx"}});
        SearchButton button(QStringLiteral("设置"), VI);
        button.setupForType();
        QCOMPARE(button.text(), shown);
        QCOMPARE(option(QStringLiteral("listenlangstr")), stored);
        LanguageListWidget w(VI);
        QCOMPARE(w.languageList()->count(), items);
    }

    void pickLogsCodeNotOtherText()
    {
        setOptions({{"country", "cn"}, {"sysLang", "zh_CN"}});
        SearchButton button(QStringLiteral("设置"), VI);
        // Must exist before setupForType() runs, as only messages logged during its lifetime are
        // caught.
        LogCapture log;
        button.setupForType();
        QVERIFY(log.contains(QStringLiteral("filePath:")));
        // This marker ends in a full-width colon, unlike the one above, and the text must match it
        // exactly.
        QVERIFY(log.contains(QStringLiteral("select item：")));
    }
};

QTEST_MAIN(TestLanguagePicker)
#include "test_languagepicker.moc"
