// The voice and translation settings pages: what each control writes, that
// building a page writes nothing, the typing mode shown against the
// dispatcher's, the mouse hook against the selection switch, and a change of
// the interface language. What the pages do at construction is the same
// when their content waits for the first show (as in the main window).
#include "base/inifileinf.h"
#include "device/input/globalmouse.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/typingqueue.h"
#include "platform/win32/win32sim.h"
#include "tests/support/optionfile.h"
#include "ui/aisetting.h"
#include "ui/trasetting.h"
#include "widgets/el/awesome.h"
#include "widgets/el/input.h"
#include "widgets/el/switch.h"
#include "widgets/lang/searchbutton.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

using OptionValues = QHash<QString, QString>;

namespace {

// Valid stored options of a Chinese installation.
OptionValues chineseInstall()
{
    // ptt, screenword, sysocrkey and input_model are left out, so a page built on this set finds
    // them absent; rows that need them add them through with().
    return {{"sysLang", "zh_CN"},           {"country", "cn"},
            {"listenlangstr", "zh_cn"},     {"translatelangstr", "en"},
            {"ocrsourcelangstr", "cn"},     {"ocrtargetlangstr", "en"},
            {"screenlangstr", "cn"},        {"screentranlangstr", "en"},
            {"searchnetstr", "www.baidu.com/s?ie=UTF-8&wd="}, {"akeyurl", "www.hao123.com"}};
}

// Entries of more win over those of base. The base comes in by value, so one set can serve many
// rows: with(cn, {{"country", "en"}}) changes the country in the copy and leaves cn alone.
OptionValues with(OptionValues base, const OptionValues& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Reads back the whole file as strings, so comparing with an expected set also reveals keys that
// were added or lost, not just changed values.
OptionValues storedOptions()
{
    QSettings s(IniFileInf::optionFilePath(), QSettings::IniFormat);
    OptionValues out;
    for (const QString& key : s.allKeys())
        out.insert(key, s.value(key).toString());
    return out;
}

// The raw bytes also reveal a rewrite that leaves the values equal but changes their order or
// form, which storedOptions() would not show. A file that cannot be opened gives an empty array.
QByteArray optionBytes()
{
    QFile f(IniFileInf::optionFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const int kMouseHook = WH_MOUSE_LL;

} // namespace

// Each case writes a known set of options, builds the pages on the stack and compares the file or
// the program's state afterwards. The dispatcher and the mouse hook are shared by the whole
// process and outlive the pages, so the tests that depend on them first put them into a known
// state, often the opposite of the expected one. Cases with a "later" column run once with the
// content built in the constructor and once with it put off.
class TestVoicePages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Whether the dispatcher types a partial result at once (dynamic typing)
    // rather than waiting for the whole sentence.
    bool dispatcherTypesDynamically()
    {
        // Numbers the probe texts, so that each call sends a partial result different from the one
        // before.
        static int probe = 0;
        FunControlCenter* d = FunControlCenter::instance().data();
        // A queue of the test's own stands in for the shared one, with actions that touch neither
        // clipboard nor keyboard. Setting the clipboard is the step counted as typing; the others
        // only report success or do nothing.
        TypingTaskQueue queue;
        std::atomic<int> typed{0};
        TypingTaskQueue::Actions a;
        a.setClipboard = [&typed](const QString&) { ++typed; };
        a.pressPaste = [] {};
        a.releasePaste = [] {};
        a.backspace = [] { return true; };
        queue.setActions(a);
        queue.setTiming({1, 1, 1, 1});
        d->setTypingQueue(&queue);
        d->meetProcessingRecognitionResults(true, QStringLiteral("probe %1").arg(++probe), QZASRResultType::ShowText);
        // In dynamic mode the wait ends as soon as the text reaches the clipboard action. In
        // whole-sentence mode nothing arrives, so the call takes the full 300 ms and returns
        // false.
        const bool typedSoon = QTest::qWaitFor([&typed] { return typed > 0; }, 300);
        // The dispatcher holds a pointer to the local queue, so the shared queue must be put back
        // before this function returns.
        d->setTypingQueue(TypingTaskQueue::instance());
        return typedSoon;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Points the program's home at the temporary directory before options are written or pages
        // built, which keeps the test away from the user's own settings.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(win32sim::install());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
    }

    // Qt Test calls this after each data row, even a failed one, so a hook installed by one row
    // does not reach the next.
    void cleanup()
    {
        GlobalMouse::instance()->uninstallMouseHook();
    }

    // Each control writes its own key, and only that key, at once.
    void controlsWriteTheirKey_data()
    {
        QTest::addColumn<OptionValues>("start");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("choice");  // selector entry; -1 clicks a switch
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row starts from a state that differs from its choice, as picking the entry already
        // shown would write nothing. Baidu is entry 0 and is what the base set stores, so its rows
        // first store another address; one that differs only in case is enough, because the match
        // is case-sensitive.
        const OptionValues cn = chineseInstall();
        QTest::newRow("punctuation on") << cn << "pttSwitch" << -1 << "ptt" << "1";
        QTest::newRow("punctuation off") << with(cn, {{"ptt", "1"}}) << "pttSwitch" << -1 << "ptt" << "0";
        QTest::newRow("Google") << cn << "engineSelect" << 1 << "searchnetstr" << "www.google.com/search?q=";
        QTest::newRow("Bing") << cn << "engineSelect" << 2 << "searchnetstr" << "www.bing.com/search?q=";
        QTest::newRow("Yahoo") << cn << "engineSelect" << 3 << "searchnetstr" << "search.yahoo.com/search?q=";
        QTest::newRow("Baidu") << with(cn, {{"searchnetstr", "www.google.com/search?q="}}) << "engineSelect" << 0
                               << "searchnetstr" << "www.baidu.com/s?ie=UTF-8&wd=";
        QTest::newRow("Baidu over an unlisted address")
            << with(cn, {{"searchnetstr", "duckduckgo.com/?q="}}) << "engineSelect" << 0 << "searchnetstr"
            << "www.baidu.com/s?ie=UTF-8&wd=";
        QTest::newRow("Baidu over another case")
            << with(cn, {{"searchnetstr", "WWW.BAIDU.COM/s?ie=UTF-8&wd="}}) << "engineSelect" << 0 << "searchnetstr"
            << "www.baidu.com/s?ie=UTF-8&wd=";
        // With input_model absent or spelt "Dynamics" the page shows whole sentences, entry 1, so
        // picking entry 0 is a real change and must store the exact word "dynamics".
        QTest::newRow("dynamic typing from absent") << cn << "typingModeSelect" << 0 << "input_model" << "dynamics";
        QTest::newRow("dynamic typing from unknown")
            << with(cn, {{"input_model", "Dynamics"}}) << "typingModeSelect" << 0 << "input_model" << "dynamics";
        QTest::newRow("whole sentences") << with(cn, {{"input_model", "dynamics"}}) << "typingModeSelect" << 1
                                         << "input_model" << "whole";
        QTest::newRow("selection on") << cn << "screenwordSwitch" << -1 << "screenword" << "1";
        QTest::newRow("selection off") << with(cn, {{"screenword", "1"}}) << "screenwordSwitch" << -1 << "screenword"
                                       << "0";
        QTest::newRow("shortcut on") << cn << "sysocrkeySwitch" << -1 << "sysocrkey" << "1";
        QTest::newRow("shortcut off") << with(cn, {{"sysocrkey", "1"}}) << "sysocrkeySwitch" << -1 << "sysocrkey"
                                      << "0";
    }
    void controlsWriteTheirKey()
    {
        QFETCH(OptionValues, start);
        QFETCH(QString, control);
        QFETCH(int, choice);
        QFETCH(QString, key);
        QFETCH(QString, value);
        replaceOptions(start);
        AiSetting ai;
        TraSetting tra;
        // Shows that building both pages changed nothing, so a difference found at the end comes
        // from the control alone.
        QCOMPARE(storedOptions(), start);

        // Controls are found by object name, first on one page and then on the other, so the row
        // need not say which page holds it. Renaming a control in the interface breaks the row.
        QWidget* widget = ai.findChild<QWidget*>(control);
        if (!widget)
            widget = tra.findChild<QWidget*>(control);
        QVERIFY(widget);
        if (choice < 0) {
            QTest::mouseClick(widget, Qt::LeftButton);
        } else {
            auto* select = qobject_cast<el::Select*>(widget);
            QVERIFY(select);
            // Guards the row itself: if the entry were already current, no change would be
            // signalled and the comparison below would test nothing.
            QVERIFY(select->currentIndex() != choice);
            select->setCurrentIndex(choice);
        }
        // Compares the full set, so a second key written along the way fails too. For "punctuation
        // on" the expected set is the start plus ptt = "1".
        QCOMPARE(storedOptions(), with(start, {{key, value}}));
    }

    // Building the pages with any stored options leaves option.ini as it
    // was, byte for byte.
    void buildingWritesNothing_data()
    {
        QTest::addColumn<OptionValues>("stored");
        QTest::addColumn<bool>("later");
        const OptionValues cn = chineseInstall();
        // The Azure row keeps ja-JP although mscognition says ko-KR: a listed language stays, even
        // when the two disagree. The repair test below has the opposite case, where the stored
        // language is not an Azure one.
        const QList<QPair<const char*, OptionValues>> rows = {
            {"Chinese installation", cn},
            {"switches on, dynamic typing",
             with(cn, {{"ptt", "1"}, {"screenword", "1"}, {"sysocrkey", "1"}, {"input_model", "dynamics"}})},
            {"unlisted engine and mode", with(cn, {{"searchnetstr", "duckduckgo.com/?q="}, {"input_model", "typing"}})},
            {"absent engine and mode", with(cn, {{"searchnetstr", ""}, {"input_model", ""}})},
            {"dialect", with(cn, {{"listenlangstr", "16k_zh_dialect"}, {"dialect", "西安话"}})},
            {"Azure language and another mscognition",
             with(cn, {{"asr_engine", "microsoft"}, {"listenlangstr", "ja-JP"}, {"mscognition", "ko-KR"}})},
            {"English installation",
             OptionValues{{"sysLang", "en_US"}, {"country", "en"}, {"listenlangstr", "en_us"},
                          {"translatelangstr", "zh-Hans"}, {"searchnetstr", "www.google.com/search?q="}}}};
        // Seven sets in two build modes give 14 cases, named like "dialect" and "dialect, content
        // later".
        for (bool later : {false, true})
            for (const auto& row : rows)
                QTest::addRow("%s%s", row.first, later ? ", content later" : "") << row.second << later;
    }
    void buildingWritesNothing()
    {
        QFETCH(OptionValues, stored);
        QFETCH(bool, later);
        replaceOptions(stored);
        const QByteArray before = optionBytes();
        {
            // The pages live in an inner scope, so they are destroyed before the bytes are
            // compared and a write from a destructor would be noticed as well.
            const ContentBuild when = later ? ContentBuild::OnFirstShow : ContentBuild::Now;
            AiSetting ai(nullptr, when);
            TraSetting tra(nullptr, when);
            QCOMPARE(ai.hasContent(), !later);
            QCOMPARE(tra.hasContent(), !later);
            // Put-off content can be brought in by refresh() or by the first show; one page is
            // tried each way. In the other mode the same calls run over content that already
            // exists and must still write nothing.
            ai.refresh();
            tra.show();
            QVERIFY(ai.hasContent() && tra.hasContent());
        }
        QCOMPARE(optionBytes(), before);
    }

    // The one write before the user acts: a stored recognition language that
    // the table does not list is replaced while the page is built.
    // Recognition uses that language whether the page is ever shown or not:
    // the repair comes with the page's construction, content or not.
    void buildingRepairsOnlyAnUnlistedLanguage_data()
    {
        QTest::addColumn<OptionValues>("stored");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("later");
        // The expected language depends on the recognition engine. Without asr_engine, an unlisted
        // or empty code becomes zh_cn; with "microsoft", the zh_cn of the base set is itself
        // unlisted and gives way to the ko-KR in mscognition.
        const OptionValues cn = chineseInstall();
        for (bool later : {false, true}) {
            const char* suffix = later ? ", content later" : "";
            QTest::addRow("unknown code%s", suffix)
                << with(cn, {{"listenlangstr", "xx"}}) << "zh_cn" << "普通话（简体）" << later;
            QTest::addRow("absent code%s", suffix)
                << with(cn, {{"listenlangstr", ""}}) << "zh_cn" << "普通话（简体）" << later;
            QTest::addRow("Azure back to mscognition%s", suffix)
                << with(cn, {{"asr_engine", "microsoft"}, {"mscognition", "ko-KR"}}) << "ko-KR" << "韩语（韩国）"
                << later;
        }
    }
    void buildingRepairsOnlyAnUnlistedLanguage()
    {
        QFETCH(OptionValues, stored);
        QFETCH(QString, repaired);
        QFETCH(QString, shown);
        QFETCH(bool, later);
        replaceOptions(stored);
        const ContentBuild when = later ? ContentBuild::OnFirstShow : ContentBuild::Now;
        AiSetting ai(nullptr, when);
        TraSetting tra(nullptr, when);
        QCOMPARE(ai.hasContent(), !later);
        // Checked before refresh(), while the content may still be missing: the repair has to be
        // in the file by the time the constructor returns.
        QCOMPARE(storedOptions(), with(stored, {{"listenlangstr", repaired}}));
        ai.refresh();
        QCOMPARE(ai.languageButton()->text(), shown);
        // Building the content must not write again, so the set is still the stored one with the
        // single repaired key.
        QCOMPARE(storedOptions(), with(stored, {{"listenlangstr", repaired}}));
    }

    // The entry shown is the mode the dispatcher types in, at start and after
    // every pick.
    void shownModeIsDispatchersMode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dynamic");
        // The stored text counts as dynamic when it contains "dynamics" in lower case:
        // "dynamics_v2" does, while "Dynamics" and "typing" mean whole sentences, as does an
        // absent key.
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("whole") << "whole" << false;
        QTest::newRow("dynamics") << "dynamics" << true;
        QTest::newRow("contains dynamics") << "dynamics_v2" << true;
        QTest::newRow("other case") << "Dynamics" << false;
        QTest::newRow("unknown") << "typing" << false;
    }
    void shownModeIsDispatchersMode()
    {
        QFETCH(QString, stored);
        QFETCH(bool, dynamic);
        OptionValues options = chineseInstall();
        // A null string stands for a key that is not written at all, which differs from a key
        // stored with an empty value.
        if (!stored.isNull())
            options.insert("input_model", stored);
        replaceOptions(options);
        // The dispatcher starts in the other mode, so the page must set it.
        FunControlCenter::instance()->setDynamicTyping(!dynamic);
        AiSetting ai;
        el::Select* mode = ai.typingModeSelect();
        QCOMPARE(mode->currentIndex(), dynamic ? 0 : 1);
        // Asks the dispatcher by its behaviour rather than by a stored flag, so a page that shows
        // the right entry without telling the dispatcher fails here.
        QCOMPARE(dispatcherTypesDynamically(), dynamic);

        // Picks the other entry and then the first one again, so both directions are covered
        // whatever the row starts with. From "dynamics_v2" the page shows entry 0; picking entry 1
        // stores "whole" and stops dynamic typing, and entry 0 starts it again.
        mode->setCurrentIndex(dynamic ? 1 : 0);
        QCOMPARE(dispatcherTypesDynamically(), !dynamic);
        QCOMPARE(IniFileInf::getValue("input_model"), dynamic ? QString("whole") : QString("dynamics"));
        mode->setCurrentIndex(dynamic ? 0 : 1);
        QCOMPARE(dispatcherTypesDynamically(), dynamic);
    }

    // The engine shown is the address voice search uses.
    void engineShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("Baidu") << "www.baidu.com/s?ie=UTF-8&wd=" << 0;
        QTest::newRow("Google") << "www.google.com/search?q=" << 1;
        QTest::newRow("Bing") << "www.bing.com/search?q=" << 2;
        QTest::newRow("Yahoo") << "search.yahoo.com/search?q=" << 3;
        // An empty address falls back to Bing and shows entry 2, whereas an address that matches
        // no entry exactly shows none, index -1. The page must not pretend that a listed engine is
        // in use.
        QTest::newRow("empty: the built-in Bing address") << "" << 2;
        QTest::newRow("another case") << "www.Google.com/search?q=" << -1;
        QTest::newRow("another host") << "duckduckgo.com/?q=" << -1;
    }
    void engineShown()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        replaceOptions(with(chineseInstall(), {{"searchnetstr", stored}}));
        AiSetting ai;
        QCOMPARE(ai.engineSelect()->currentIndex(), index);
    }

    // The mouse hook runs exactly while screenword is "1": from the page's
    // construction, and with every change of the switch.
    void hookFollowsSelectionSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("later");
        for (bool later : {false, true}) {
            const char* suffix = later ? ", content later" : "";
            QTest::addRow("on%s", suffix) << "1" << true << later;
            QTest::addRow("off%s", suffix) << "0" << false << later;
            QTest::addRow("absent%s", suffix) << QString() << false << later;
            // Only the exact text "1" switches the hook on; "true" counts as off.
            QTest::addRow("not 1%s", suffix) << "true" << false << later;
        }
    }
    void hookFollowsSelectionSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, installed);
        QFETCH(bool, later);
        OptionValues options = chineseInstall();
        if (!stored.isNull())
            options.insert("screenword", stored);
        replaceOptions(options);
        // A hook left from before is removed by a page built with the switch off.
        QVERIFY(GlobalMouse::instance()->installMouseHook());
        TraSetting tra(nullptr, later ? ContentBuild::OnFirstShow : ContentBuild::Now);
        // Two views are compared: what GlobalMouse believes and how many hooks the simulated
        // system holds. As a hook was installed just before, a count of 1 also proves that a page
        // built with the switch on adds no second one.
        QCOMPARE(GlobalMouse::mouseHookInstalled(), installed);
        QCOMPARE(win32sim::hookCount(kMouseHook), installed ? 1 : 0);
        QCOMPARE(tra.hasContent(), !later);
        // Showing the page builds content that was put off. The new switch must take over the
        // stored state without toggling the hook, hence the same checks again.
        tra.show();
        QCOMPARE(tra.selectionSwitch()->isChecked(), installed);
        QCOMPARE(GlobalMouse::mouseHookInstalled(), installed);
        QCOMPARE(win32sim::hookCount(kMouseHook), installed ? 1 : 0);

        // Two clicks go away from the stored state and back. From "0" the first stores "1" and
        // leaves one hook; the second removes it, so the count returns to 0.
        QTest::mouseClick(tra.selectionSwitch(), Qt::LeftButton);
        QCOMPARE(GlobalMouse::mouseHookInstalled(), !installed);
        QCOMPARE(win32sim::hookCount(kMouseHook), installed ? 0 : 1);
        QCOMPARE(IniFileInf::getValue("screenword"), installed ? QString("0") : QString("1"));
        QTest::mouseClick(tra.selectionSwitch(), Qt::LeftButton);
        QCOMPARE(GlobalMouse::mouseHookInstalled(), installed);
        QCOMPARE(win32sim::hookCount(kMouseHook), installed ? 1 : 0);
    }

    // The switches and buttons show the stored state.
    void pagesShowStoredState()
    {
        replaceOptions(with(chineseInstall(), {{"ptt", "1"}, {"sysocrkey", "1"}, {"screentranlangstr", "ja"}}));
        AiSetting ai;
        TraSetting tra;
        QVERIFY(ai.punctuationSwitch()->isChecked());
        QVERIFY(tra.screenshotSwitch()->isChecked());
        QVERIFY(!tra.selectionSwitch()->isChecked());
        QCOMPARE(ai.languageButton()->text(), QString("普通话（简体）"));
        // The translation page shows the languages from its first visit on.
        QCOMPARE(tra.selectionTargetButton()->text(), QString("设置"));
        // Before this call the button still carries its placeholder text; refresh() replaces it
        // with the name of the stored language, so "ja" in screentranlangstr reads 日语.
        tra.refresh();
        QCOMPARE(tra.selectionTargetButton()->text(), QString("日语"));
        QCOMPARE(tra.voiceTargetButton()->text(), QString("英语"));
        QCOMPARE(tra.screenshotSourceButton()->text(), QString("中文（简体）"));
    }

    // A change of the interface language re-sets every text and keeps the
    // choices.
    // A change of the interface language repairs the stored translation
    // languages the table does not list, whether the page's content waits
    // or not.
    void languageChangeRepairsWithoutContent()
    {
        const OptionValues stored = with(chineseInstall(), {{"translatelangstr", "xx"}, {"screentranlangstr", "yy"}});
        // Keeps the options left by each build mode, so the two results can be compared after the
        // loop.
        QHash<bool, OptionValues> after;
        for (bool later : {false, true}) {
            replaceOptions(stored);
            TraSetting tra(nullptr, later ? ContentBuild::OnFirstShow : ContentBuild::Now);
            QTranslator english;
            QVERIFY(english.load(QStringLiteral(":/resources/i18n/tavrik_en_US.qm")));
            QCoreApplication::installTranslator(&english);
            // QApplication only posts the language change to its top-level widgets, so the page
            // does not react until the events are processed.
            QCoreApplication::processEvents();
            QCoreApplication::removeTranslator(&english);
            QCOMPARE(tra.hasContent(), !later);
            after[later] = storedOptions();
        }
        // The test does not fix which languages replace "xx" and "yy"; it asks that neither
        // survives and that both build modes end with the same file.
        QVERIFY(after[false].value("translatelangstr") != "xx");
        QVERIFY(after[false].value("screentranlangstr") != "yy");
        QCOMPARE(after[true], after[false]);
    }

    // Builds complete pages, loads the English texts and checks that the labels change while the
    // selected entries and the option file do not.
    void languageChangeKeepsChoices()
    {
        // Yahoo is entry 3 and dynamic typing entry 0. Empty or absent options would give 2 and 1,
        // so a page that fell back to its defaults during the change would be caught.
        replaceOptions(with(chineseInstall(), {{"sysLang", "en_US"}, {"searchnetstr", "search.yahoo.com/search?q="},
                                               {"input_model", "dynamics"}}));
        AiSetting ai;
        TraSetting tra;
        // Taken after the pages are built, so the comparison at the end covers the language change
        // alone.
        const QByteArray before = optionBytes();
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/resources/i18n/tavrik_en_US.qm")));
        QCoreApplication::installTranslator(&english);
        QCoreApplication::processEvents();
        // Gathers label texts only and skips empty ones; text on buttons is not included and is
        // checked separately below.
        const auto texts = [](QWidget& page) {
            QStringList out;
            for (QLabel* l : page.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    out << l->text();
            return out;
        };
        const QStringList aiTexts = texts(ai);
        const QStringList traTexts = texts(tra);
        // Removing the translator posts another language change, but no events are processed after
        // it, so the buttons read below still carry their English texts.
        QCoreApplication::removeTranslator(&english);
        // These two also prove that the lists are not empty; with no labels found, the loop below
        // would pass without checking anything.
        QVERIFY(aiTexts.contains("Input mode"));
        QVERIFY(traTexts.contains("Selected-text translation"));
        // The range covers the common Chinese characters, so a label left untranslated fails, and
        // the message shows its text.
        for (const QString& t : aiTexts + traTexts)
            QVERIFY2(!t.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")), qPrintable(t));
        QCOMPARE(ai.engineSelect()->currentIndex(), 3);
        QCOMPARE(ai.typingModeSelect()->currentIndex(), 0);
        QCOMPARE(ai.languageButton()->text(), QString("Mandarin"));
        QCOMPARE(tra.selectionTargetButton()->text(), QString("English"));
        QCOMPARE(optionBytes(), before);
    }
};

QTEST_MAIN(TestVoicePages)
#include "test_voicepages.moc"
