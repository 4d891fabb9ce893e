// The table of key functions: the key dialogs' lists in the order whose
// places the index options store, each keyword once, and what each stored
// value does on a short and a long press.
#include "base/keyfunctions.h"

#include <QSet>
#include <QtTest>

using keyfunction::Action;

// Lets Action be a test data column. It has to stand outside any namespace and before the first
// addColumn<Action> or QFETCH of that type.
Q_DECLARE_METATYPE(keyfunction::Action)

class TestKeyFunctions : public QObject
{
    Q_OBJECT
private slots:
    // Walks the table by pointer from begin() to end(). The comparison is case-sensitive, so
    // "aigpt" and "aiGpt" count as two keywords.
    void keywordsOnce()
    {
        QSet<QString> seen;
        for (const keyfunction::KeyFunction* f = keyfunction::begin(); f != keyfunction::end(); ++f) {
            QVERIFY2(!seen.contains(QLatin1String(f->keyword)), f->keyword);
            seen.insert(QLatin1String(f->keyword));
        }
    }

    // Stored indexes are places in these lists: their order never changes.
    void menus_data()
    {
        // The menu travels as an int, because only Action is declared as a metatype here; menus()
        // casts it back.
        QTest::addColumn<int>("menu");
        QTest::addColumn<QStringList>("keywords");
        // Here place 4 is "pac" and place 7 is "home". A keyword inserted at the front would turn
        // a stored 4 into "copy".
        QTest::newRow("keys, short") << int(keyfunction::KeyShort)
                                     << QStringList{"noOp", "enter", "delete", "copy", "pac", "pageUp", "pageDown",
                                                    "home"};
        QTest::newRow("keys, long") << int(keyfunction::KeyLong)
                                    << QStringList{"noOp", "voiceInput", "translationKey", "aiAssistantKey", "aiGpt"};
        // The same keyword has another place in each list: "home" is 3 here and 7 in the short key
        // list, so an index means nothing without its menu.
        QTest::newRow("custom, short") << int(keyfunction::CustomShort)
                                       << QStringList{"aiocrkey", "enter", "backspace", "home", "baidu", "web"};
        QTest::newRow("custom, long") << int(keyfunction::CustomLong)
                                      << QStringList{"aiGpt", "voiceInput", "translationKey", "aiAssistantKey"};
    }
    void menus()
    {
        QFETCH(int, menu);
        QFETCH(QStringList, keywords);
        const auto m = keyfunction::Menu(menu);
        QStringList listed;
        for (int i = 0; i < keyfunction::menuSize(m); ++i) {
            const keyfunction::KeyFunction* f = keyfunction::menuEntry(m, i);
            QVERIFY(f);
            // An entry needs a text for this very menu, or the dialog would show a blank line.
            QVERIFY(!keyfunction::text(*f, m).isEmpty());
            listed << QLatin1String(f->keyword);
        }
        // Comparing the whole list catches a moved, missing or added entry alike.
        QCOMPARE(listed, keywords);
        // Indexes just outside the list, such as -1 and 8 for the short key list, give null, so a
        // caller can test a stored index by the pointer alone.
        QVERIFY(!keyfunction::menuEntry(m, -1));
        QVERIFY(!keyfunction::menuEntry(m, keywords.size()));
    }

    // One keyword can carry different texts by menu, so text() needs the menu as well as the
    // entry.
    void texts()
    {
        const keyfunction::KeyFunction* home = keyfunction::find(QStringLiteral("home"));
        QVERIFY(home);
        QCOMPARE(keyfunction::text(*home, keyfunction::KeyShort), QStringLiteral("显示桌面"));
        QCOMPARE(keyfunction::text(*home, keyfunction::CustomShort), QStringLiteral("返回桌面"));
        const keyfunction::KeyFunction* ai = keyfunction::find(QLatin1String(keyfunction::kAiGpt));
        QVERIFY(ai);
        QCOMPARE(keyfunction::text(*ai, keyfunction::KeyLong), QStringLiteral("AI"));
        QCOMPARE(keyfunction::text(*ai, keyfunction::CustomLong), QStringLiteral("AI大模型"));
    }

    // Nothing and None differ: Nothing is the result of a known keyword that deliberately does
    // nothing, None says the value has no action for that kind of press.
    void actions_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Action>("shortPress");
        QTest::addColumn<Action>("longPress");
        QTest::newRow("noOp") << "noOp" << Action::Nothing << Action::Nothing;
        QTest::newRow("makezuzu") << "makezuzu" << Action::Nothing << Action::None;
        // This keyword and the next differ only in the case of one letter, yet one acts on a short
        // press and the other on a long press.
        QTest::newRow("aigpt: short only") << "aigpt" << Action::OpenAiWindow << Action::None;
        QTest::newRow("aiGpt: long only") << "aiGpt" << Action::None << Action::AiAssistant;
        QTest::newRow("voiceInput") << "voiceInput" << Action::ToggleVoiceInput << Action::VoiceInput;
        QTest::newRow("translationKey") << "translationKey" << Action::None << Action::VoiceTranslation;
        QTest::newRow("aiAssistantKey") << "aiAssistantKey" << Action::None << Action::VoiceSearch;
        QTest::newRow("pac") << "pac" << Action::Paste << Action::None;
        QTest::newRow("case counts") << "Enter" << Action::None << Action::None;
        // A stored value may also be a key sequence. It is no keyword, so both lookups give None.
        QTest::newRow("key sequence") << "Ctrl+Shift+A" << Action::None << Action::None;
        QTest::newRow("empty") << "" << Action::None << Action::None;
    }
    void actions()
    {
        QFETCH(QString, value);
        QFETCH(Action, shortPress);
        QFETCH(Action, longPress);
        QCOMPARE(keyfunction::shortPressAction(value), shortPress);
        QCOMPARE(keyfunction::longPressAction(value), longPress);
    }
};

QTEST_GUILESS_MAIN(TestKeyFunctions)
#include "test_keyfunctions.moc"
