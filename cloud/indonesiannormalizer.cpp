/*
 * Rewrites recognised text in two regular-expression passes over a QString, first amounts, then
 * operator and unit words. Both go through replaceAll, which copies the text between matches and
 * asks a callback for each replacement. For amounts the callback is formatRupiah, which splits the
 * match into words and feeds them in order to an Amount held as digit strings. For words it is a
 * table lookup on the lower-cased match.
 */
#include "cloud/indonesiannormalizer.h"

#include <QDebug>
#include <QRegularExpression>
#include <QString>

#include <cstddef>

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Three digits at pos, not followed by a fourth.
bool isThousandsGroup(const std::string& word, size_t pos)
{
    // The size test comes first and keeps the indexing in range. In "1.500" the group at position
    // 2 passes; in "1.5000" it fails because of the fourth digit.
    return pos + 3 <= word.size() && isDigit(word[pos]) && isDigit(word[pos + 1]) && isDigit(word[pos + 2])
        && (pos + 3 == word.size() || !isDigit(word[pos + 3]));
}

// A decimal amount kept as its digits, so that no value can overflow.
struct Amount
{
    std::string whole;    // digits before the decimal comma
    std::string fraction; // digits after it

    // The number a word begins with: digits, dots between groups of
    // thousands, a comma before the decimals. No leading digit gives 0.
    static Amount fromWord(const std::string& word)
    {
        Amount a;
        size_t i = 0;
        // A dot is skipped only between digits and a full group of three; any other dot ends the
        // number. "1.500,25" gives whole "1500" and fraction "25", while "2.5" gives just "2".
        for (; i < word.size() && (isDigit(word[i]) || word[i] == '.'); ++i) {
            if (isDigit(word[i]))
                a.whole += word[i];
            else if (a.whole.empty() || !isThousandsGroup(word, i + 1))
                break;
        }
        if (i < word.size() && word[i] == ',' && !a.whole.empty()) {
            for (++i; i < word.size() && isDigit(word[i]); ++i)
                a.fraction += word[i];
        }
        return a;
    }

    void timesMillion()
    {
        // Moves the decimal comma six places right, padding with zeros when the fraction is short.
        // "2,5" becomes "2500000" with no fraction; "1,2345678" becomes "1234567" with "8" left
        // over.
        const std::string moved = fraction.substr(0, std::min<size_t>(6, fraction.size()));
        whole += moved + std::string(6 - moved.size(), '0');
        fraction.erase(0, moved.size());
    }

    std::string text() const
    {
        // Multiplying "0,5" leaves "0500000", so leading zeros are dropped here. An empty or
        // all-zero whole part prints as "0", and a fraction of zeros only prints no comma.
        const size_t first = whole.find_first_not_of('0');
        std::string out = first == std::string::npos ? std::string("0") : whole.substr(first);
        const size_t last = fraction.find_last_not_of('0');
        if (last != std::string::npos)
            out += ',' + fraction.substr(0, last + 1);
        return out;
    }
};

// Without Qt's Unicode option, \d and \s match ASCII only, which fits isDigit and isAsciiSpace
// used on the match later. "12.5 juta rupiah" does not match: the dot starts no group of three,
// and the 5 may not follow a dot.
const QRegularExpression& amountPattern()
{
    // A number that is not the tail of a longer number or word, then "juta
    // rupiah". Dots group thousands ("1.500"), a comma starts the decimals.
    static const QRegularExpression re(
        QStringLiteral("(?<![\\w.,])(satu|\\d{1,3}(?:\\.\\d{3})+(?:,\\d+)?|\\d+(?:,\\d+)?)\\s+juta\\s+rupiah"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The word boundaries keep "meter" from matching inside "kilometer"; the two operators have none
// and match anywhere.
const QRegularExpression& wordPattern()
{
    static const QRegularExpression re(
        QStringLiteral("\\*|/|\\bSama dengan\\b|\\bKilometer\\b|\\bHektometer\\b|\\bDekameter\\b|\\bMeter\\b|"
                       "\\bDesimeter\\b|\\bsentimeter\\b|\\bMilimeter\\b|\\bcentimeter\\b|\\bsatu\\b|\\b1\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString wordReplacement(const QString& lowerMatch)
{
    // The keys are lower case because the caller lower-cases the match. A word added to the
    // pattern needs a row here, or it comes back merely lower-cased.
    static const struct { const char* word; const char* symbol; } table[] = {
        {"*", "x"},           {"/", ":"},           {"sama dengan", "="}, {"kilometer", "km"},
        {"hektometer", "hm"}, {"dekameter", "dam"}, {"meter", "m"},       {"desimeter", "dm"},
        {"sentimeter", "cm"}, {"centimeter", "cm"}, {"milimeter", "mm"},  {"satu", "1"},
        {"1", "1"},
    };
    for (const auto& row : table) {
        if (lowerMatch == QLatin1String(row.word))
            return QString::fromLatin1(row.symbol);
    }
    return lowerMatch; // every match of the pattern has a row
}

// Replaces every match of the pattern, left to right, by what replace gives.
template <class Replace>
QString replaceAll(const QString& text, const QRegularExpression& re, Replace replace)
{
    QString out;
    int last = 0;
    // Matching runs over the original text, so a replacement is never scanned again within the
    // same pass.
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(last, m.capturedStart() - last);
        out += replace(m.captured());
        last = m.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

} // namespace

std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isAsciiSpace(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word.
            // The empty test above makes runs of blanks yield no empty words.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string formatRupiah(const std::string& match)
{
    std::vector<std::string> words = splitWords(toLowerAscii(match));
    if (!words.empty())
        words.pop_back(); // "rupiah"
    Amount amount;
    // Order matters: a number replaces the amount and "juta" scales what came before it. "1.500
    // juta rupiah" goes from "1500" to "1500000000"; with no words at all the result is "Rp0".
    for (const std::string& word : words) {
        if (word == "satu")
            amount = Amount{"1", {}};
        else if (word == "juta")
            amount.timesMillion();
        else
            amount = Amount::fromWord(word);
    }
    return "Rp" + amount.text();
}

std::string normalizeIndonesian(const std::string& utf8)
{
    const QString input = QString::fromStdString(utf8);
    int amounts = 0;
    const QString afterAmounts = replaceAll(input, amountPattern(), [&amounts](const QString& m) {
        ++amounts;
        return QString::fromStdString(formatRupiah(m.toStdString()));
    });
    qDebug() << "Indonesian amounts:" << amounts << "length before" << input.size() << "after"
             << afterAmounts.size();

    int words = 0;
    // Amounts from the first pass survive this one: in "Rp1000000" no word boundary separates the
    // letters from the digits.
    const QString result = replaceAll(afterAmounts, wordPattern(), [&words](const QString& m) {
        ++words;
        return wordReplacement(m.toLower());
    });
    qDebug() << "Indonesian words replaced:" << words << "length before" << afterAmounts.size() << "after"
             << result.size();
    return result.toStdString();
}
