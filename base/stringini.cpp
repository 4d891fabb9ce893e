/*
 * Reads and writes INI text for QSettings through two callbacks, one around parse and one around
 * serialise. Reading cuts the bytes into logical lines, tracks the current section, undoes the
 * escapes of key and value, and files each text under a flat "section/key" name or lists the key
 * as refused. Writing splits those names at their first slash into sections and escapes them
 * again. The two directions must be changed together, since each escape written here has to be
 * understood by the reading half.
 */
#include "base/stringini.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace stringini {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// nextLine passes over whatever is not in this set, and its last branch takes the remaining case
// to be ';'. A character added here needs its own branch there.
bool isSyntax(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only for characters that isHexDigit accepts; anything else falls through to the upper-case
// arithmetic and gives a meaningless number.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// The next logical line of data from pos, as Qt's INI reader cuts them: it
// starts after white space, runs on over line ends inside quotes and after
// a backslash, and ends at a line end or at a ';' outside quotes; a line
// that starts with ';' is a comment. equals: the first '=' outside quotes.
bool nextLine(const QByteArray& data, int& pos, int& start, int& length, int& equals)
{
    const int n = data.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    while (start < n && isBlank(data.at(start)))
        ++start;
    int i = start;
    while (i < n) {
        const char ch = data.at(i++);
        if (!isSyntax(ch))
            continue;
        if (ch == '=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // This happens after a comment, when start sits on the comment's line end. Stepping
            // over it lets the same call go on to the next line instead of returning an empty one.
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // The line end is given back so that it is not counted in length; the next call
                // skips it as white space.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The character after a backslash is passed over unseen, so \" does not switch the
            // quotes and \; does not end the line. A two-character line end counts as one,
            // otherwise its second half would end the continued line.
            if (i < n) {
                const char next = data.at(i++);
                if (i < n) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == start + 1) {
                // The comment is skipped without looking at it, so an '=' or a quote inside it has
                // no effect on the line that follows.
                while (i < n && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                start = i;
            } else if (!inQuotes) {
                // The ';' is left for the next call, which then starts on it and drops the rest as
                // a comment: "a=1 ; note" yields "a=1 " first.
                --i;
                break;
            }
        }
    }
    pos = i;
    // The length is zero only when the data is used up, which is what ends the loop in parse. A
    // quote that is never closed makes the line run to the end of the data.
    length = i - start;
    return length > 0;
}

QString decode(const char* bytes, int size, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes, size) : QString::fromLatin1(bytes, size);
}

// A key or section name: %XX and %UXXXX are characters, a backslash is the
// group separator '/'.
QString unescapeKey(const QByteArray& data, int from, int to, bool utf8)
{
    QString out;
    int i = from;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < to) {
            // %41 is read as two digits and gives 'A'; %U4E2D is read as four and gives the
            // character 4E2D. Only a capital U marks the wide form.
            const bool wide = data.at(i + 1) == 'U';
            const int first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            bool ok = first + digits <= to;
            int value = 0;
            for (int k = 0; ok && k < digits; ++k) {
                ok = isHexDigit(data.at(first + k));
                if (ok)
                    value = value * 16 + hexValue(data.at(first + k));
            }
            if (ok) {
                out += QChar(ushort(value));
                i = first + digits;
                continue;
            }
        }
        // Reached by ordinary text and by a '%' without enough hex digits, which stays as it is:
        // "100%" is unchanged. Starting at i + 1 guarantees progress. The run is decoded in one
        // piece so that a multi-byte UTF-8 character is not split.
        int j = i + 1;
        while (j < to && data.at(j) != '\\' && data.at(j) != '%')
            ++j;
        out += decode(data.constData() + i, j - i, utf8);
        i = j;
    }
    return out;
}

// A value: C-like escapes, double quotes around text that keeps its blanks,
// commas that make a list (outside quotes). Blanks around unquoted items
// are dropped, as Qt drops them.
QStringList unescapeValue(const QByteArray& data, int from, int to, bool utf8, bool* isList)
{
    QStringList items;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    bool chopAtEnd = true;
    *isList = false;
    int i = from;
    // Length of current up to which blanks are protected, because they came from an escape or from
    // quotes. In "x\t " the escape sets it to 2, so the final space goes and the tab stays.
    int chopLimit = 0;

    const auto skipBlanks = [&] {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
        chopLimit = current.size();
    };
    const auto chopBlanks = [&] {
        int k = current.size();
        while (k > chopLimit && (current.at(k - 1) == QLatin1Char(' ') || current.at(k - 1) == QLatin1Char('\t')))
            --k;
        current.truncate(k);
    };

    skipBlanks();
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            ++i;
            // A lone backslash at the very end is dropped, and the blanks in front of it are kept.
            if (i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = data.at(i++);
            static const char simple[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& s : simple) {
                if (e == s[0]) {
                    current += QLatin1Char(s[1]);
                    done = true;
                    break;
                }
            }
            if (!done && e == 'x' && i < to && isHexDigit(data.at(i))) {
                // Takes as many hex digits as follow, not a fixed number, and keeps the low 16
                // bits: \x4e2d is one character, and \x12345 becomes 2345. This is why escapeText
                // has to escape a hex digit that comes right after such an escape.
                uint value = 0;
                while (i < to && isHexDigit(data.at(i)))
                    value = (value << 4) + uint(hexValue(data.at(i++)));
                current += QChar(ushort(value & 0xffff));
                if (i >= to)
                    chopAtEnd = false;
            } else if (!done && e >= '0' && e <= '7') {
                // Octal digits are also taken for as long as they last: \101 goes 1, 8, 65 and
                // gives 'A', and \0 gives a NUL.
                uint value = uint(e - '0');
                while (i < to && data.at(i) >= '0' && data.at(i) <= '7')
                    value = (value << 3) + uint(data.at(i++) - '0');
                current += QChar(ushort(value & 0xffff));
                if (i >= to)
                    chopAtEnd = false;
            } else if (!done && (e == '\n' || e == '\r')) {
                // A line continued on the next: the line end is no text.
                if (i < to && (data.at(i) == '\n' || data.at(i) == '\r') && data.at(i) != e)
                    ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks between the closing quote and what follows are dropped, while the quoted text
            // falls under the new chopLimit.
            if (!inQuotes)
                skipBlanks();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            *isList = true;
            // Empty items are kept, so "a,,b" gives three items and parse can join them back to
            // the same text.
            items.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // A comma inside quotes arrives here as the first character; beginning the search at i
            // + 1 takes it as text.
            int j = i + 1;
            while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
                ++j;
            current += decode(data.constData() + i, j - i, utf8);
            i = j;
        }
    }
    if (chopAtEnd && !quoted)
        chopBlanks();
    // The last item is added even when empty, so the list has at least one item and "key=" reads
    // as an empty text.
    items.append(current);
    return items;
}

// Qt's INI format writes values of other types than text in these forms;
// such a value is no text of this program. (Text holding a NUL character
// Qt writes as @String(...): that is text.)
bool isTypedValue(const QString& s)
{
    // A doubled '@' is the written form of text that starts with '@', so it is never a typed
    // value.
    if (!s.startsWith(QLatin1Char('@')) || s.startsWith(QLatin1String("@@")))
        return false;
    if (s == QLatin1String("@Invalid()"))
        return true;
    if (!s.endsWith(QLatin1Char(')')))
        return false;
    for (const char* form : {"@ByteArray(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
        if (s.startsWith(QLatin1String(form)))
            return true;
    return false;
}

// As QSettings looks keys up: no empty groups, no slash at either end. A
// first group named "general" in any case is the one written [%General].
QString normalisedKey(const QString& key)
{
    // "//a//b/" becomes "a/b", and "GENERAL/x" becomes "General/x". A key that is just "general",
    // without a group, keeps its case.
    QStringList parts = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1 && parts.first().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        parts.first() = QStringLiteral("General");
    return parts.join(QLatin1Char('/'));
}

bool isUtf8(const QByteArray& data)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    if (!codec)
        return false;
    QTextCodec::ConverterState state;
    codec->toUnicode(data.constData(), data.size(), &state);
    // remainingChars counts the bytes of a character cut off at the end of the data. Without that
    // test a file ending in the middle of a character would pass as UTF-8.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

const char kHex[] = "0123456789ABCDEF";

// The inverse of unescapeKey: a space becomes %20, '%' itself %25, and the character 4E2D becomes
// %U4E2D. Appends to out, which may already hold text.
void escapeKey(const QString& key, QByteArray& out)
{
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xff) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(ch >> shift) & 0xf];
        }
    }
}

// As Qt's INI format writes text: C escapes, \x for what is not printable
// ASCII, quotes when the text holds ';', ',' or '=' or starts or ends with
// a blank, and a doubled '@' in front of text that starts with one.
void escapeText(const QString& value, QByteArray& out)
{
    // parse takes one '@' off again. Without the doubling, a text such as "@Size(1 2)" would be
    // refused when read back.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    // out already holds the earlier lines and the key, so the quotes have to go in from this
    // position.
    const int startPos = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const ushort ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The flag stays set through a run of hex digits, because each new \x escape would swallow
        // the next digit in turn: "é12" is written \xe9\x31\x32.
        if (escapeNextIfDigit && ch < 0x80 && isHexDigit(char(ch))) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            // Works on UTF-16 units, so a character outside the basic plane becomes two \x
            // escapes, which unescapeValue appends one after the other.
            if (ch <= 0x1f || ch >= 0x7f) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                out += char(ch);
            }
        }
    }
    // The size test keeps an empty text from looking at bytes that belong to the key; it is
    // written as nothing after the '='. Only spaces need checking at the ends, since a tab has
    // already become \t.
    if (needsQuotes || (startPos < out.size() && (out.at(startPos) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(startPos, '"');
        out += '"';
    }
}

// Refused keys are logged by name, cut to 64 characters, without their value. The result is true
// even then, so QSettings does not treat the whole file as malformed and the other keys stay
// usable.
bool readFile(QIODevice& device, QSettings::SettingsMap& map)
{
    const Parsed parsed = parse(device.readAll());
    map = parsed.values;
    if (!parsed.refused.isEmpty()) {
        const auto* file = qobject_cast<QFile*>(&device);
        const QString name = file ? QFileInfo(file->fileName()).fileName() : QStringLiteral("settings");
        for (const QString& key : parsed.refused)
            qWarning().noquote() << QStringLiteral("%1: the value of %2 is not text; it is ignored")
                                        .arg(name, key.left(64));
    }
    return true;
}

// write() returns -1 on an error; zero bytes, as for an empty map, count as success.
bool writeFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    return device.write(serialise(map)) >= 0;
}

} // namespace

QSettings::Format format()
{
    // Each registerFormat call takes another of Qt's limited custom formats, so the result is
    // kept. Keys that differ only in case are separate keys.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), readFile, writeFile, Qt::CaseSensitive);
    return registered;
}

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    int pos = 0;
    if (bytes.startsWith("\xef\xbb\xbf"))
        pos = 3;
    const QByteArray& data = bytes;
    // Decided once for all the bytes after the byte order mark, so a single invalid sequence makes
    // every key and value read as Latin-1.
    const bool utf8 = isUtf8(data.mid(pos));
    QString section;
    int start = 0;
    int length = 0;
    int equals = -1;
    while (nextLine(data, pos, start, length, equals)) {
        const int end = start + length;
        if (data.at(start) == '[') {
            const int close = data.indexOf(']', start);
            // The search for ']' runs over all the data, so a bracket found beyond this line does
            // not count; the name then goes up to the line's end.
            const int nameEnd = close == -1 || close >= end ? end : close;
            const QByteArray name = data.mid(start + 1, nameEnd - start - 1).trimmed();
            // [General] in any case stands for keys without a section, while [%General] is a real
            // section named General. A header stays in force until the next one.
            if (qstricmp(name.constData(), "general") == 0) {
                section.clear();
                continue;
            }
            section = qstricmp(name.constData(), "%general") == 0 ? QStringLiteral("General")
                                                                   : unescapeKey(name, 0, name.size(), utf8);
            section += QLatin1Char('/');
            continue;
        }
        if (equals == -1)
            continue; // a comment, or a line without a value
        int keyEnd = equals;
        while (keyEnd > start && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t'))
            --keyEnd;
        const QString key = normalisedKey(section + unescapeKey(data, start, keyEnd, utf8));
        if (key.isEmpty())
            continue;
        bool isList = false;
        QStringList items = unescapeValue(data, equals + 1, end, utf8, &isList);
        bool typed = false;
        for (QString& item : items) {
            // "@@x" loses one '@'. For "@String(abc)", 8 is the length of the opening part and 9
            // adds the closing bracket, so 12 - 9 = 3 characters remain. One typed item refuses
            // the whole list.
            if (isTypedValue(item))
                typed = true;
            else if (item.startsWith(QLatin1String("@@")))
                item.remove(0, 1);
            else if (item.startsWith(QLatin1String("@String(")) && item.endsWith(QLatin1Char(')')))
                item = item.mid(8, item.size() - 9);
        }
        // The last line for a key wins: a typed value removes an earlier text, and a later text
        // takes the key off the refused list, so a key is in one of the two but not both.
        if (typed) {
            parsed.values.remove(key);
            if (!parsed.refused.contains(key))
                parsed.refused << key;
            continue;
        }
        // A list written by hand (an unquoted comma) reads as its text.
        parsed.values.insert(key, isList ? items.join(QLatin1Char(',')) : items.value(0));
        parsed.refused.removeAll(key);
    }
    return parsed;
}

QByteArray serialise(const QSettings::SettingsMap& values)
{
    // Sections in order, the keys without a section first (as [General]).
    QMap<QString, QSettings::SettingsMap> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Only the first slash separates the section: "a/b/c" goes to section a as key "b/c",
        // which escapeKey writes as b\c.
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray out;
    bool first = true;
    for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
        QByteArray header;
        // QMap sorts by name, so the empty section comes first. A section really named General
        // gets the '%' form, otherwise parse would read its keys as having no section.
        escapeKey(s.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (!first)
            out += '\n';
        first = false;
        out += header + '\n';
        for (auto k = s.value().constBegin(); k != s.value().constEnd(); ++k) {
            escapeKey(k.key(), out);
            out += '=';
            // Values are written through toString(), so the number 5 is stored as the text 5 and
            // comes back as text.
            escapeText(k.value().toString(), out);
            out += '\n';
        }
    }
    return out;
}

} // namespace stringini
