/*
 * Builds and parses the speech service's text and binary messages, and reads recognition JSON into
 * ServiceResult. Both builders share headerBlock and both parsers share parseHeaders, so the two
 * forms differ only in how the end of the headers is marked. No state is kept between calls.
 */
#include "platform/speechsdk/speechwire.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtEndian>

namespace SpeechWire {

// Each line ends in CRLF but no empty line follows: textMessage adds one, while binaryMessage
// relies on its length prefix.
QByteArray headerBlock(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType)
{
    QByteArray h = "Path: " + path + "\r\nX-RequestId: " + requestId + "\r\nX-Timestamp: "
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + "\r\n";
    if (!contentType.isEmpty())
        h += "Content-Type: " + contentType + "\r\n";
    return h;
}

QByteArray textMessage(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType,
                       const QByteArray& body)
{
    return headerBlock(path, requestId, contentType) + "\r\n" + body;
}

QByteArray binaryMessage(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType,
                         const QByteArray& payload)
{
    const QByteArray h = headerBlock(path, requestId, contentType);
    QByteArray out(2, '\0');
    // The prefix counts the header bytes only, not itself or the payload: 300 bytes of headers
    // give 0x01 0x2C.
    qToBigEndian<quint16>(quint16(h.size()), out.data());
    return out + h + payload;
}

static void parseHeaders(const QByteArray& block, Message* out)
{
    // Splitting at LF and trimming accepts both CRLF and bare LF.
    for (const QByteArray& raw : block.split('\n')) {
        const QByteArray line = raw.trimmed();
        const int colon = line.indexOf(':');
        // Only the first colon separates, so a time such as 12:30:00 stays whole in the value.
        // Lines without a name are skipped, and a repeated name keeps its last value.
        if (colon > 0)
            out->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
}

bool parseText(const QByteArray& text, Message* out)
{
    *out = Message();
    const int split = text.indexOf("\r\n\r\n");
    // Without an empty line the whole text is read as headers and the body stays empty.
    parseHeaders(split < 0 ? text : text.left(split), out);
    if (split >= 0)
        out->body = text.mid(split + 4);
    return !out->headers.isEmpty();
}

bool parseBinary(const QByteArray& data, Message* out)
{
    *out = Message();
    if (data.size() < 2)
        return false;
    const int len = qFromBigEndian<quint16>(data.constData());
    // A length of 10 needs at least 12 bytes of data; a payload of zero bytes is accepted.
    if (data.size() < 2 + len)
        return false;
    parseHeaders(data.mid(2, len), out);
    out->body = data.mid(2 + len);
    return !out->headers.isEmpty();
}

QByteArray wavHeader(uint32_t rate, uint8_t bits, uint8_t channels)
{
    char p[44] = {};
    // Bytes per sample frame: 16 bits and 2 channels give 4, so a rate of 16000 gives 64000 bytes
    // per second below.
    const uint16_t blockAlign = uint16_t(channels * bits / 8);
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(0, p + 4); // length unknown: a stream
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20); // PCM
    qToLittleEndian<quint16>(channels, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    qToLittleEndian<quint32>(rate * blockAlign, p + 28);
    qToLittleEndian<quint16>(blockAlign, p + 32);
    qToLittleEndian<quint16>(bits, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(0, p + 40);
    return QByteArray(p, sizeof p);
}

QByteArray newId()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128);
}

static uint64_t ticks(const QJsonValue& v)
{
    // Offsets beyond what 64 bits hold are clamped: converting them is undefined.
    const double d = v.toDouble(0);
    // Written as a negation so that NaN also gives 0, along with negative values.
    if (!(d > 0))
        return 0;
    // As a double the literal rounds to 2^64, the first value that no longer fits.
    return d >= 18446744073709551615.0 ? UINT64_MAX : uint64_t(d);
}

static ServiceResult common(const QJsonObject& o)
{
    ServiceResult r;
    r.offset = ticks(o.value("Offset"));
    r.duration = ticks(o.value("Duration"));
    r.speakerId = o.value("SpeakerId").toString().toStdString();
    return r;
}

ServiceResult parseHypothesis(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    ServiceResult r = common(o);
    r.text = o.value("Text").toString().toStdString();
    r.valid = true;
    return r;
}

ServiceResult parsePhrase(const QByteArray& json, bool detailed)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    ServiceResult r = common(o);
    const QJsonValue status = o.value("RecognitionStatus");
    // The status may come as a number or as text; numbers are mapped to names so callers compare
    // one form.
    if (status.isDouble()) {
        static const char* names[] = {"Success", "NoMatch", "InitialSilenceTimeout", "BabbleTimeout", "Error",
                                      "EndOfDictation", "TooManyRequests", "BadRequest", "Forbidden"};
        const int n = status.toInt(-1);
        // 1 becomes "NoMatch", while 9, -1 or a fraction gives an empty status, which is refused
        // below.
        r.status = n >= 0 && n < int(sizeof names / sizeof *names) ? QString::fromLatin1(names[n]) : QString();
    } else {
        r.status = status.toString();
    }
    if (r.status.isEmpty())
        return {};
    const QJsonArray nbest = o.value("NBest").toArray();
    // A detailed reply without alternatives falls back to DisplayText.
    if (detailed && !nbest.isEmpty())
        r.text = nbest.first().toObject().value("Display").toString().toStdString();
    else
        r.text = o.value("DisplayText").toString().toStdString();
    // Valid means the body was readable, not that speech was recognised; that is told by status.
    r.valid = true;
    return r;
}

} // namespace SpeechWire
