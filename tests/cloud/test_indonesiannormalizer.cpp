/*
 * Feeds recognised Indonesian text to the normaliser and compares the whole result, then tests its
 * parts separately: formatRupiah, toLowerAscii and splitWords. Two table-driven slots hold most of
 * the cases, and their rows are converted between QString and UTF-8 std::string on the way in and
 * out. The last two slots check side conditions: the process locale must not change the output,
 * and the text must not appear in the log.
 */
#include "cloud/indonesiannormalizer.h"
#include "tests/support/logcapture.h"

#include <QtTest>

#include <clocale>
#include <locale>

// Indonesian result normalisation: amounts, operators and units.
class TestIndonesianNormalizer : public QObject
{
    Q_OBJECT
private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // Amounts.
        QTest::newRow("amount") << "Harga 5 juta rupiah" << "Harga Rp5000000";
        // "satu" counts as the number 1 whatever its case, so one million comes out in digits.
        QTest::newRow("satu upper case") << "SATU JUTA RUPIAH" << "Rp1000000";
        QTest::newRow("satu amount before word pass") << "satu juta rupiah" << "Rp1000000";
        // Two blanks before "rupiah" still match, and the full stop after the amount is kept as
        // punctuation, not read as a thousands separator.
        QTest::newRow("two amounts") << "dari 2 juta rupiah ke 30 juta  rupiah." << "dari Rp2000000 ke Rp30000000.";
        QTest::newRow("leading zeros") << "007 juta rupiah" << "Rp7000000";
        QTest::newRow("zero") << "0 juta rupiah" << "Rp0";
        // Thousands separators and decimals as Indonesian writes them.
        QTest::newRow("thousands") << "1.500 juta rupiah" << "Rp1500000000";
        // A dot separates groups of three digits: 2.000.000 is read as 2000000, and "juta" adds
        // six zeros.
        QTest::newRow("two groups") << "2.000.000 juta rupiah" << "Rp2000000000000";
        QTest::newRow("decimal comma") << "2,5 juta rupiah" << "Rp2500000";
        QTest::newRow("thousands and decimal") << "1.234,75 juta rupiah" << "Rp1234750000";
        // "juta" moves the comma six places: 1,2345678 becomes 1234567,8, with the remaining digit
        // kept behind the comma and not rounded.
        QTest::newRow("finer than a rupiah") << "1,2345678 juta rupiah" << "Rp1234567,8";
        // Past the 32-bit and 64-bit ranges.
        QTest::newRow("past 2^31") << "3000 juta rupiah" << "Rp3000000000";
        QTest::newRow("just past 2^31") << "2148 juta rupiah" << "Rp2148000000";
        // Fourteen digits plus six zeros make twenty, more than a signed 64-bit integer holds, so
        // the amount can't pass through one.
        QTest::newRow("past 2^63") << "99999999999999 juta rupiah" << "Rp99999999999999000000";
        QTest::newRow("very long") << QString(40, '9') + " juta rupiah" << "Rp" + QString(40, '9') + "000000";
        // Numbers that are not well formed are left alone, never half-replaced.
        QTest::newRow("short group") << "1.50 juta rupiah" << "1.50 juta rupiah";
        QTest::newRow("double dot") << "1..000 juta rupiah" << "1..000 juta rupiah";
        // A dot followed by one digit is neither a group nor an Indonesian decimal, so the text
        // stays as it was.
        QTest::newRow("dot decimal") << "12.5 juta rupiah" << "12.5 juta rupiah";
        QTest::newRow("glued to a word") << "Rp5 juta rupiah" << "Rp5 juta rupiah";
        QTest::newRow("no number") << "juta rupiah" << "juta rupiah";
        QTest::newRow("no rupiah") << "5 juta dolar" << "5 juta dolar";
        // Operators and units.
        QTest::newRow("operators") << "10 / 2 sama dengan 5" << "10 : 2 = 5";
        QTest::newRow("times") << "3 * 4" << "3 x 4";
        // The slash is replaced without blanks around it too, so a date written 17/08 changes as
        // well.
        QTest::newRow("slash inside a number") << "17/08" << "17:08";
        QTest::newRow("satu meter") << "satu meter" << "1 m";
        QTest::newRow("Kilometer") << "Kilometer" << "km";
        QTest::newRow("all units") << "hektometer dekameter desimeter milimeter MILIMETER"
                                   << "hm dam dm mm mm";
        QTest::newRow("both spellings of cm") << "sentimeter centimeter" << "cm cm";
        // Units match as whole words only; otherwise "meteran" would turn into "meran" or similar.
        QTest::newRow("unit inside a word") << "meteran" << "meteran";
        QTest::newRow("no match") << "Selamat pagi" << "Selamat pagi";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("non-ASCII kept") << "Kopi ☕ satu meter é" << "Kopi ☕ 1 m é";
    }

    void normalize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(normalizeIndonesian(input.toStdString())), expected);
    }

    // formatRupiah takes whatever a caller hands it without failing.
    void formatRupiah_data()
    {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "5 juta rupiah" << "Rp5000000";
        QTest::newRow("mixed case") << "Satu Juta Rupiah" << "Rp1000000";
        // Each "juta" multiplies by a million, so 3 becomes 3 followed by twelve zeros.
        QTest::newRow("two millions") << "3 juta juta rupiah" << "Rp3000000000000";
        QTest::newRow("no digits") << "abc juta rupiah" << "Rp0";
        // Reading stops at the first character that can't belong to the number: 12 is kept and x
        // dropped.
        QTest::newRow("digits then letters") << "12x juta rupiah" << "Rp12000000";
        QTest::newRow("only rupiah") << "rupiah" << "Rp0";
        QTest::newRow("empty") << "" << "Rp0";
        QTest::newRow("huge without juta") << "123456789012345678901234567890 rupiah"
                                           << "Rp123456789012345678901234567890";
        // A number has to begin with a digit, so the 5 behind the comma is not picked up.
        QTest::newRow("comma without digits") << ",5 juta rupiah" << "Rp0";
    }

    void formatRupiah()
    {
        QFETCH(QString, match);
        QFETCH(QString, expected);
        // The :: reaches the free function, which this slot's own name hides.
        QCOMPARE(QString::fromStdString(::formatRupiah(match.toStdString())), expected);
    }

    void helpers()
    {
        // É keeps its case because only ASCII letters are lowered, which leaves the bytes of UTF-8
        // characters intact.
        QCOMPARE(QString::fromStdString(toLowerAscii("SATU Juta É")), QStringLiteral("satu juta É"));
        const std::vector<std::string> words{"5", "juta", "rupiah"};
        QVERIFY(splitWords(" 5\tjuta \n rupiah ") == words);
        QVERIFY(splitWords("   ").empty());
    }

    // The process-wide locale has no say: an Indonesian C and C++ locale
    // (decimal comma) or a Turkish one (dotless i) changes nothing.
    void independentOfTheProcessLocale()
    {
        // Taken before the locale is touched, as the reference for each pass of the loop.
        const std::string before = normalizeIndonesian("SATU JUTA RUPIAH dan 2,5 juta rupiah / satu METER");
        const std::locale saved;
        for (const char* name : {"id_ID.UTF-8", "tr_TR.UTF-8", "C"}) {
            try {
                // std::locale throws for a name the system doesn't know, hence the try block.
                std::locale::global(std::locale(name));
            } catch (const std::exception&) {
                continue; // not installed here
            }
            QCOMPARE(normalizeIndonesian("SATU JUTA RUPIAH dan 2,5 juta rupiah / satu METER"), before);
        }
        std::locale::global(saved);
        // Setting a named global C++ locale also sets the C locale, so that one is reset
        // explicitly.
        std::setlocale(LC_ALL, "C");
        // Equal results could be equally wrong, so the reference is checked against literal text
        // too.
        QCOMPARE(QString::fromStdString(before), QStringLiteral("Rp1000000 dan Rp2500000 : 1 m"));
    }

    void recognisedTextStaysOutOfTheLog()
    {
        LogCapture log;
        // The result is ignored; the call is made only for what it logs. One check looks for an
        // input word, the other for the converted amount.
        normalizeIndonesian("Rahasia 5 juta rupiah sama dengan satu meter");
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("Rahasia")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("Rp5000000")), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestIndonesianNormalizer)
#include "test_indonesiannormalizer.moc"
