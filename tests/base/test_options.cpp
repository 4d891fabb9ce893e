/*
 * Checks that option reads fall back to the default table, both through the string interface and
 * through the typed accessors. Two of the data tests build their rows from kOptionDefaults and
 * kAccessors, so a new table entry gets its case without new test code. The cases share one ini
 * file in a temporary home. initTestCase names that home in the environment, and init then deletes
 * the file before each test and each data row, so no case sees a value stored by another.
 */
#include "base/options.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every typed accessor, with its key and its read as text.
struct Accessor
{
    const char* key;
    // A plain function pointer suffices because the lambdas below capture nothing. Numeric and
    // boolean results go through number(), so true compares as "1" and false as "0".
    QString (*read)();
};

QString number(int n) { return QString::number(n); }

// An accessor is covered by the default test only when listed here. typedReads looks its accessor
// up here too, so a row whose key is missing from this table fails instead of being passed over.
const Accessor kAccessors[] = {
    {OptionKey::isLog, [] { return number(Options::fileLogging()); }},
    {OptionKey::ptt, [] { return number(Options::ptt()); }},
    {OptionKey::inputModel, [] { return number(Options::dynamicTyping()); }},
    {OptionKey::useAliyunMeeting, [] { return number(Options::useAliyunMeeting()); }},
    {OptionKey::asrEngine, [] { return number(Options::azureEngine()); }},
    {OptionKey::asrMode, [] { return Options::asrMode(); }},
    {OptionKey::screenWord, [] { return number(Options::screenWord()); }},
    {OptionKey::sysOcrKey, [] { return number(Options::sysOcrKey()); }},
    {OptionKey::bootUp, [] { return number(Options::bootUp()); }},
};

const Accessor* accessorOf(const QString& key)
{
    for (const Accessor& a : kAccessors) {
        if (key == QLatin1String(a.key))
            return &a;
    }
    // Null means the key has no entry; both callers check for it before they call read().
    return nullptr;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Qt Test runs this before the first init(), so the first lookup of the option file's path
        // already sees the temporary home.
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }
    // The result is ignored because the file does not exist before the first write, and remove()
    // then just returns false.
    void init() { QFile::remove(IniFileInf::optionFilePath()); }

    void everyKeyOnce()
    {
        QSet<QString> keys;
        for (const OptionDefault& d : kOptionDefaults)
            keys.insert(QLatin1String(d.key));
        // A set keeps one copy of a repeated key, so nine rows with one duplicate would give 8
        // against 9. The cast is needed because QCOMPARE wants both sides of one type.
        QCOMPARE(keys.size(), int(std::size(kOptionDefaults)));
    }

    // An absent or empty key reads as the table's value; a stored one as it
    // is stored.
    void readsFallBackToTheTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("absent");
        for (const OptionDefault& d : kOptionDefaults)
            QTest::newRow(d.key) << QString::fromLatin1(d.key) << QString::fromLatin1(d.absent);
    }
    void readsFallBackToTheTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, absent);
        QCOMPARE(Options::defaultValue(key), absent);
        // This read has to come before the first setValue, while init's deletion still leaves the
        // key absent.
        QCOMPARE(Options::get(key), absent);
        // The key now exists without text, and the table's value must still win.
        IniFileInf::setValue(key, QString());
        QCOMPARE(Options::get(key), absent);
        IniFileInf::setValue(key, QStringLiteral("stored"));
        QCOMPARE(Options::get(key), QStringLiteral("stored"));
        // The raw read knows nothing of the table; once a value is stored, both ways of reading
        // must agree.
        QCOMPARE(IniFileInf::getValue(key), QStringLiteral("stored"));
    }

    // A key outside the table is not an error: there is nothing to fall back to, so both calls
    // give an empty string.
    void unknownKeyReadsEmpty()
    {
        QCOMPARE(Options::defaultValue(QStringLiteral("nosuchkey")), QString());
        QCOMPARE(Options::get("nosuchkey"), QString());
    }

    // Each typed accessor reads an absent and an unknown value as it reads
    // the table's value for its key.
    void accessorDefaultsAreTheTable_data()
    {
        QTest::addColumn<QString>("key");
        for (const Accessor& a : kAccessors)
            QTest::newRow(a.key) << QString::fromLatin1(a.key);
    }
    void accessorDefaultsAreTheTable()
    {
        QFETCH(QString, key);
        const Accessor* accessor = accessorOf(key);
        QVERIFY(accessor);
        // The expected value comes from the accessor itself while the key is absent, so no default
        // is repeated here. It must be taken before the next write.
        const QString absent = accessor->read();
        IniFileInf::setValue(key, Options::defaultValue(key));
        QCOMPARE(accessor->read(), absent);
        // The text must be one that none of the accessors recognises; asrMode, for example, then
        // reads "Multi" again.
        IniFileInf::setValue(key, QStringLiteral("junk"));
        QCOMPARE(accessor->read(), absent);
    }

    // Each typed read applies its key's rule to absent and unknown values.
    void typedReads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");   // "<absent>" leaves the key out
        QTest::addColumn<QString>("read");
        auto row = [](const char* name, const char* key, const char* value, const char* read) {
            QTest::newRow(name) << QString::fromLatin1(key) << QString::fromUtf8(value) << QString::fromUtf8(read);
        };
        row("input_model absent", OptionKey::inputModel, "<absent>", "0");
        row("input_model whole", OptionKey::inputModel, "whole", "0");
        row("input_model dynamics", OptionKey::inputModel, "dynamics", "1");
        // This option matches on a part of the value, unlike asr_engine below, which needs the
        // whole word in exact case.
        row("input_model contains", OptionKey::inputModel, "xdynamicsx", "1");
        row("asr_engine absent", OptionKey::asrEngine, "<absent>", "0");
        row("asr_engine default", OptionKey::asrEngine, "default", "0");
        row("asr_engine other", OptionKey::asrEngine, "google", "0");
        row("asr_engine Microsoft is not microsoft", OptionKey::asrEngine, "Microsoft", "0");
        row("asr_engine microsoft", OptionKey::asrEngine, "microsoft", "1");
        row("asr_mode absent", OptionKey::asrMode, "<absent>", "Multi");
        row("asr_mode empty", OptionKey::asrMode, "", "Multi");
        row("asr_mode Multi", OptionKey::asrMode, "Multi", "Multi");
        row("asr_mode Single", OptionKey::asrMode, "Single", "Single");
        // Case counts here as well: lower-case "single" is an unknown value, so the read gives
        // "Multi".
        row("asr_mode junk", OptionKey::asrMode, "single", "Multi");
        row("asr_mode unknown", OptionKey::asrMode, "Batch", "Multi");
        row("ptt absent", OptionKey::ptt, "<absent>", "0");
        row("ptt 1", OptionKey::ptt, "1", "1");
        row("ptt junk", OptionKey::ptt, "x", "0");
        row("screenword 1", OptionKey::screenWord, "1", "1");
        row("screenword yes", OptionKey::screenWord, "yes", "0");
        row("isLog absent", OptionKey::isLog, "<absent>", "0");
    }
    void typedReads()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, read);
        // Skipping the write leaves the key missing after init. An empty value is written, so
        // "absent" and "empty" stay two different cases.
        if (value != QLatin1String("<absent>"))
            IniFileInf::setValue(key, value);
        const Accessor* accessor = accessorOf(key);
        QVERIFY(accessor);
        QCOMPARE(accessor->read(), read);
    }

    void switchesWriteOneAndZero()
    {
        Options::setSwitch(OptionKey::bootUp, true);
        // The key is spelled out instead of taken from OptionKey, so a changed constant would fail
        // here before it orphaned values in existing files.
        QCOMPARE(IniFileInf::getValue(QStringLiteral("BootUp")), QStringLiteral("1"));
        Options::setSwitch(OptionKey::bootUp, false);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("BootUp")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
