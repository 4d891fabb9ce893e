/*
 * Checks how language tables are found, read and searched, against expected values written out
 * here. A table is CSV data with a header row and 15 fields per row. Some tests feed in small
 * hand-made tables; others load the shipped ones and compare them with the code lists at the top,
 * so a code added to a table must be added to its list at the same position. Qt Test runs
 * initTestCase first, and a slot ending in _data supplies the rows for the test it is named after.
 */
#include "widgets/lang/languagetable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Columns 1 to 14 of the header; column 0 is the title, which differs between tables. A field's
// place is its column number: 英文 is 3, 日语 is 7 and 俄语 is 14, as displayColumn expects for en, ja
// and ru.
const QString kHeaderTail = QStringLiteral(
    "代号,识别语种,英文,印尼文,韩语,中文繁体,日语,越南语,泰语,西班牙语,意大利语,马来西亚语,印地语,俄语");

// Neighbouring literals are joined before the call, so each source line but the last must end in a
// space or two codes would run together. simplified() turns runs of whitespace into one space,
// which keeps empty codes out.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).simplified().split(QLatin1Char(' '));
}

// A code's position is its table row, counted from 1 because the header is row 0. So en_us is row
// 3 and ko_kr row 8; moving codes here means changing the numbers in matchingRow_data too.
const QStringList kVoice = words(
    "id_ID MANDARIN en_us ms_MY hi_in ru-ru ja_jp ko_kr vi_VN th_TH bg_bg fr_fr de_DE ar_il "
    "bn_BD es_es ne_NP");

// The 14 rows that have a code of their own. shippedTables_data appends the shared dialect code
// once per kDialects entry, which makes 14 + 18 = 32 codes.
const QStringList kVoiceCn = words(
    "zh_cn zh_cn_taiwan_traditional en zh_cn_henanese cn_cantonese zh_cn_cantonese_traditional "
    "zh_cn_shanghainese zh_cn_nanchangnese zh_cn_cn_cantonese zh_cn_cn_lmz zh_cn_minnanese "
    "zh_cn_lmz zh_cn_wuhanese zh_cn_hakkanese");

// Display names, not codes: these 18 rows share one code, so column 2 is what tells them apart.
// They fill table rows 15 to 32.
const QStringList kDialects = words(
    "贵阳话 昆明话 西安话 郑州话 太原话 兰州话 银川话 西宁话 南京话 合肥话 长沙话 苏州话 杭州话 "
    "济南话 天津话 黑龙江话 吉林话 辽宁话");

const QStringList kAzure = words(
    "en-US id-ID ja-JP ko-KR zh-CN fr-FR af-ZA am-ET ar-SA da-DK de-AT de-CH de-DE el-GR "
    "es-ES et-EE eu-ES fa-IR fi-FI fil-PH ga-IE gl-ES gu-IN he-IL hi-IN hr-HR hu-HU hy-AM "
    "is-IS it-IT jv-ID ka-GE kk-KZ km-KH kn-IN lo-LA lt-LT lv-LV mk-MK ml-IN mn-MN mr-IN "
    "ms-MY mt-MT my-MM nb-NO ne-NP nl-NL or-IN pa-IN pl-PL ps-AF pt-BR ro-RO ru-RU si-LK "
    "sk-SK sl-SI so-SO sq-AL sr-RS sv-SE sw-KE ta-IN te-IN th-TH tr-TR uk-UA ur-IN uz-UZ "
    "vi-VN zu-ZA zh-HK yue-CN zh-TW");

// Lists are compared whole, so repeats count: ko is the fifth code and comes again after kn, and a
// table with just one of them fails.
const QStringList kInternational = words(
    "zh-Hans zh-Hant en yue ko ru fr id ar ja brx bs ca cs cy da de doi dsb dv el bo es et "
    "eu fa fi fil fj fo bg fr-ca ga gl gom gu ha he hi hr hsb ht hu hy as ig ikt is it iu "
    "iu-Latn bn ka kk km kmr kn ko ks ku ky ln lo lt lug lv lzh mai mg mi mk ml mn-Cyrl "
    "mn-Mong mr ms mt mww my nb ne nl nso nya or otq pa pl prs ps pt pt-pt ro ba run rw sd "
    "si sk sl sm sn so sq sr-Cyrl sr-Latn st sv sw ta te th ti tk tlh-Latn tlh-Piqd tn to "
    "tr tt ty ug uk ur uz vi xh yo yua af am az zu bho");

const QStringList kDomestic = words(
    "cn cht en yue ko ru fr id ar ja af es az ba be bem bg bi bn bs ca ceb co crs cs cy da "
    "de ee el eo et eu fa fi fil fj fy ga gd gl gu ha haw he hi hr ht hu hy am ig is it jv "
    "jy ka kek kg kk km kn ku ky la lb lg ln lo lt lv mg mhr mi mk ml mn mr mrj ms mt mww "
    "my nb ne nl no ny om os otq pa pap pl ps rn ro rw sd sg si sk sl sm sn so sq sr st su "
    "sv sw ta te tg tn th ti tig tk to tpi tr ts tt tw ty udm uk ur uy uz vi war xh yi yo "
    "yua pt zu");

const QStringList kOcr = words(
    "en id zh-Hans ja ko zh-Hant af anp ar ast awa az be-cyrl be-latn bfy bfz bg bgc bho bi "
    "bns br bra brx bs bua ca ceb ch cnr-cyrl cnr-latn co crh cs csb cy da de dhi doi dsb es "
    "et eu fa fi fil fj fo fr fur fy ga gag gd gil gl gon gv gvr haw hi hlb hne hni hoc hr "
    "hsb ht hu ia is it iu Jns jv kaa kaa-cyrl kac kea kfq kha kk-cyrl kk-latn kl klr kmj kos "
    "kpy krc kru ksh ku-arab ku-latn kum kw ky la lb lkt lt mi mn mr ms mt mww myv nap ne niu "
    "nl no nog oc os pa pl prs ps pt quc rab rm ro ru sa sat sck sco sk sl sm sma sme smj smn "
    "sms so sq sr-latn srx sv sw tet tg thf tk to tr tt tyv ug ur uz uz-arab uz-cyrl vo wae "
    "xnr xsr yua za zu");

} // namespace

class TestLanguageTable : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Returns the full path, or a null string if the file can't be opened. The QFile is destroyed
    // on return, which flushes and closes it, so the caller can read the bytes at once.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }

    // Type values index the three arrays, so their entries must stand in enum order from VI to WT.
    // Without azure, just the exact lower-case cn picks a _cn file; id, an empty country and CN
    // get the other one.
    void fileChoice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("azure");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        const char* const cn[] = {"voice_identify_cn.csv", "voice_translate_cn.csv",
                                  "ocr_identify_cn.csv", "ocr_translate_cn.csv",
                                  "words_identify_cn.csv", "words_translate_cn.csv"};
        const char* const other[] = {"voice_identify.csv", "voice_translate.csv",
                                     "ocr_identify.csv", "ocr_translate.csv",
                                     "words_identify.csv", "words_translate.csv"};
        const char* const keys[] = {"listenlangstr", "translatelangstr", "ocrsourcelangstr",
                                    "ocrtargetlangstr", "screenlangstr", "screentranlangstr"};
        for (int t = VI; t <= WT; ++t) {
            QTest::addRow("type %d cn", t) << t << "cn" << false << cn[t] << keys[t];
            QTest::addRow("type %d id", t) << t << "id" << false << other[t] << keys[t];
            QTest::addRow("type %d no country", t) << t << "" << false << other[t] << keys[t];
            QTest::addRow("type %d CN is not cn", t) << t << "CN" << false << other[t] << keys[t];
        }
        // Starts at VT because the azure flag changes the file for VI alone; the later types keep
        // their usual _cn file.
        for (int t = VT; t <= WT; ++t)
            QTest::addRow("type %d azure cn", t) << t << "cn" << true << cn[t] << keys[t];
        // With azure set, VI ignores the country. The int cast gives the cell the type that
        // addColumn declared; a bare enum value would have another type.
        QTest::newRow("VI azure cn") << int(VI) << "cn" << true << "voice_identify_msWin10.csv"
                                     << "listenlangstr";
        QTest::newRow("VI azure id") << int(VI) << "id" << true << "voice_identify_msWin10.csv"
                                     << "listenlangstr";
        QTest::newRow("VI without azure id") << int(VI) << "id" << false << "voice_identify.csv"
                                             << "listenlangstr";
        // A type outside the enum falls back to the _cn voice file and listenlangstr whatever the
        // other arguments are: 6 with id and -1 with cn and azure agree.
        QTest::newRow("outside enum") << 6 << "id" << false << "voice_identify_cn.csv" << "listenlangstr";
        QTest::newRow("negative") << -1 << "cn" << true << "voice_identify_cn.csv" << "listenlangstr";
    }
    void fileChoice()
    {
        QFETCH(int, type);
        QFETCH(QString, country);
        QFETCH(bool, azure);
        QFETCH(QString, file);
        QFETCH(QString, key);
        QCOMPARE(languageTableFileName(type, country, azure), file);
        QCOMPARE(languageOptionKey(type), key);
    }

    // The language part decides where it can: en, en_US and en_GB all give 3. Chinese depends on
    // what follows, with HK, TW and Hant giving 6, and zh or zh_CN giving 2. Column 2 is also the
    // default, used for th, an empty string and garbage.
    void displayColumn_data()
    {
        QTest::addColumn<QString>("sysLang");
        QTest::addColumn<int>("column");
        QTest::newRow("zh_CN") << "zh_CN" << 2;
        QTest::newRow("zh") << "zh" << 2;
        QTest::newRow("en_US") << "en_US" << 3;
        QTest::newRow("en") << "en" << 3;
        QTest::newRow("en_GB") << "en_GB" << 3;
        QTest::newRow("id") << "id" << 4;
        QTest::newRow("id_ID") << "id_ID" << 4;
        QTest::newRow("ko_KR") << "ko_KR" << 5;
        QTest::newRow("zh_HK") << "zh_HK" << 6;
        QTest::newRow("zh_Hant") << "zh_Hant" << 6;
        QTest::newRow("zh_TW") << "zh_TW" << 6;
        QTest::newRow("ja_JP") << "ja_JP" << 7;
        QTest::newRow("ja") << "ja" << 7;
        QTest::newRow("vi") << "vi" << 8;
        QTest::newRow("es") << "es" << 10;
        QTest::newRow("es_MX") << "es_MX" << 10;
        QTest::newRow("ru_RU") << "ru_RU" << 14;
        QTest::newRow("th") << "th" << 2;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("garbage") << "xx,yy" << 2;
    }
    void displayColumn()
    {
        QFETCH(QString, sysLang);
        QFETCH(int, column);
        QCOMPARE(languageDisplayColumn(sysLang), column);
    }

    void readKeepsEmptyFieldsAndSkipsBom()
    {
        // The UTF-8 byte order mark at the start must not end up in the first field. The escape
        // \xBF stops at h because h is no hex digit; a first field starting with a to f would be
        // swallowed into it.
        const QString path = writeFile(QStringLiteral("t.csv"),
                                       "\xEF\xBB\xBFh,a\n1,x,,y\n,16k,方言\n\nlast");
        const LanguageTable t = readLanguageTable(path);
        QCOMPARE(t.size(), 5);
        QCOMPARE(t.at(0), QStringList({"h", "a"}));
        QCOMPARE(t.at(1), QStringList({"1", "x", "", "y"}));
        QCOMPARE(t.at(2), QStringList({"", "16k", "方言"}));
        // A blank line stays a row, with one empty field, so the rows after it keep their numbers.
        // The last line counts without a closing newline.
        QCOMPARE(t.at(3), QStringList({""}));
        QCOMPARE(t.at(4), QStringList({"last"}));
    }

    void readMissingFileIsEmpty()
    {
        QVERIFY(readLanguageTable(m_dir.filePath(QStringLiteral("none.csv"))).isEmpty());
        QVERIFY(readLanguageTable(QStringLiteral(":/resources/data/lang/none.csv")).isEmpty());
    }

    // A row too short for the column gives an empty string, so the result stays lined up with the
    // rows: row 1 has no column 2 and yields an empty entry. The closing row without fields adds
    // nothing, so five rows give four entries.
    void columnOfShortRowsIsEmpty()
    {
        const LanguageTable t = {{"h", "code", "名"}, {"1", "en"}, {""}, {"2", "ja", "日语"}, {}};
        QCOMPARE(languageTableColumn(t, 1), QStringList({"code", "en", "", "ja"}));
        QCOMPARE(languageTableColumn(t, 2), QStringList({"名", "", "", "日语"}));
        QCOMPARE(languageTableColumn(t, 14), QStringList({"", "", "", ""}));
        QCOMPARE(languageTableColumn(LanguageTable(), 1), QStringList());
    }

    // Rows are counted with the header, so 1 is the first language; -1 means no match. Case and
    // the choice of - or _ don't matter: ja_jp finds ja-JP. A bare language and a regional code
    // also match both ways, as en finds en_us and en_us finds en.
    void matchingRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("row");
        QTest::newRow("en finds en_us") << "voice_identify.csv" << "en" << 3;
        QTest::newRow("ru_ru finds ru-ru") << "voice_identify.csv" << "ru_ru" << 6;
        QTest::newRow("exact ja_jp") << "voice_identify.csv" << "ja_jp" << 7;
        QTest::newRow("case ko_KR") << "voice_identify.csv" << "ko_KR" << 8;
        QTest::newRow("zh_cn abroad") << "voice_identify.csv" << "zh_cn" << -1;
        QTest::newRow("empty") << "voice_identify.csv" << "" << -1;
        QTest::newRow("en_us finds en at home") << "voice_identify_cn.csv" << "en_us" << 3;
        // Eighteen rows carry this code and the first one wins: 14 + 1 = 15.
        QTest::newRow("dialect") << "voice_identify_cn.csv" << "16k_zh_dialect" << 15;
        QTest::newRow("ja_jp in Azure") << "voice_identify_msWin10.csv" << "ja_jp" << 3;
        QTest::newRow("ru_ru in Azure") << "voice_identify_msWin10.csv" << "ru_ru" << 55;
        QTest::newRow("en in Azure") << "voice_identify_msWin10.csv" << "en" << 1;
        QTest::newRow("xx") << "voice_translate.csv" << "xx" << -1;
        QTest::newRow("zh-Hans") << "voice_translate.csv" << "zh-Hans" << 1;
    }
    void matchingRow()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(int, row);
        // The name is appended without a separator, so the folder must end in one. The check below
        // keeps a table that failed to load from passing as a code that wasn't found.
        const LanguageTable t = readLanguageTable(languageTableFolder() + table);
        QVERIFY(!t.isEmpty());
        QCOMPARE(findMatchingLanguageRow(t, code), row);
    }

    void headerOnlyTableHasNoRows()
    {
        const LanguageTable t = {QStringList({"h", "代号"})};
        // The header's own code field must not be found, or a column title could be taken for a
        // language.
        QCOMPARE(findLanguageRow(t, QStringLiteral("代号")), -1);
        QCOMPARE(findMatchingLanguageRow(t, QStringLiteral("en")), -1);
        QCOMPARE(findMatchingLanguageRow({{"h"}, {"1"}, {}}, QStringLiteral("en")), -1);
        QCOMPARE(firstLanguageRow(t), -1);
        // Rows 1 to 3 are passed over: the first has no code field, the second no fields at all,
        // the third an empty code beside a name.
        QCOMPARE(firstLanguageRow({{"h"}, {"1"}, {}, {"", "", "名"}, {"3", "ko"}}), 4);
    }

    // Every shipped table: header, 15 fields per row, no carriage return,
    // the codes in order and a name in every display column.
    void shippedTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("codes");
        const QString recognition = QStringLiteral("语音翻译 - 语音识别");
        const QString translation = QStringLiteral("语音翻译 - 翻译语种");
        QStringList voiceCn = kVoiceCn;
        for (int i = 0; i < kDialects.size(); ++i)
            voiceCn << QStringLiteral("16k_zh_dialect");
        QTest::newRow("voice_identify") << "voice_identify.csv" << recognition << kVoice;
        QTest::newRow("voice_identify_cn") << "voice_identify_cn.csv" << recognition << voiceCn;
        QTest::newRow("msWin10") << "voice_identify_msWin10.csv" << recognition << kAzure;
        for (const char* f : {"voice_translate.csv", "ocr_translate.csv", "words_identify.csv",
                              "words_translate.csv"})
            QTest::newRow(f) << f << translation << kInternational;
        for (const char* f : {"voice_translate_cn.csv", "ocr_identify_cn.csv", "ocr_translate_cn.csv",
                              "words_identify_cn.csv", "words_translate_cn.csv"})
            QTest::newRow(f) << f << translation << kDomestic;
        QTest::newRow("ocr_identify") << "ocr_identify.csv" << translation << kOcr;
    }
    void shippedTables()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QStringList, codes);
        QFile f(QStringLiteral(":/resources/data/lang/") + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw bytes are checked first because the parsed table no longer shows the byte order
        // mark.
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains('\r'));

        const LanguageTable t = readLanguageTable(f.fileName());
        QCOMPARE(t.size(), codes.size() + 1);
        QCOMPARE(t.at(0).join(QLatin1Char(',')), title + QLatin1Char(',') + kHeaderTail);
        QStringList got;
        for (int i = 1; i < t.size(); ++i) {
            const QStringList& row = t.at(i);
            QVERIFY2(row.size() == 15, qPrintable(QStringLiteral("row %1: %2 fields").arg(i).arg(row.size())));
            got << row.at(1);
            // Dialect rows have a name in column 2 alone, and columns 3 to 14 must be empty there.
            const bool dialect = row.at(1) == QLatin1String("16k_zh_dialect");
            for (int c = 2; c < 15; ++c) {
                const QString& name = row.at(c);
                QVERIFY2(name.trimmed() == name, qPrintable(row.join(',')));
                if (dialect && c > 2)
                    QVERIFY2(name.isEmpty(), qPrintable(row.join(',')));
                else
                    QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("row %1 column %2").arg(i).arg(c)));
            }
            QVERIFY2(row.at(1).trimmed() == row.at(1), qPrintable(row.at(1)));
        }
        QCOMPARE(got, codes);
    }

    void dialectRowsAreNamedInOrder()
    {
        const LanguageTable t = readLanguageTable(QStringLiteral(":/resources/data/lang/voice_identify_cn.csv"));
        // Guards the loop below, whose last row is 15 + 17 = 32.
        QCOMPARE(t.size(), 33);
        for (int i = 0; i < kDialects.size(); ++i) {
            QCOMPARE(t.at(15 + i).at(0), QString());
            QCOMPARE(t.at(15 + i).at(2), kDialects.at(i));
        }
        // Each named row has a code of its own.
        QStringList named;
        for (int i = 1; i <= 14; ++i)
            named << t.at(i).at(1);
        // removeDuplicates returns the number of entries it removed, so 0 means all 14 codes
        // differ.
        QCOMPARE(named.removeDuplicates(), 0);
        QCOMPARE(t.at(11).at(2), QStringLiteral("闽南话"));
        QCOMPARE(t.at(14).at(2), QStringLiteral("客家话"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageTable)
#include "test_languagetable.moc"
