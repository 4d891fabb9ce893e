/*
 * Builds the signed address and the JSON frames of a streaming dictation session and parses its
 * replies, without any socket or state. endpointFor picks the address, and signedUrl chains
 * signatureOrigin, signature and authorization over it. dialectFor turns the start language into
 * the parameters that firstFrame sends; middleFrame and lastFrame carry only audio and a status.
 * Frames become bytes in serialise, and parseReply flattens an answer into a Reply.
 */
#include "cloud/iflytekiat.h"

#include "base/servicesettings.h"
#include "cloud/iflytekauth.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

QByteArray rfc1123Date(const QDateTime& time)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // QDate counts weekdays from 1 (Monday) to 7 and months from 1 to 12, hence the minus one. The
    // time must be valid: an invalid date gives 0 for both, which would index before the arrays.
    return QByteArray(days[d.dayOfWeek() - 1]) + ", "
        + QByteArray::number(d.day()).rightJustified(2, '0') + ' ' + months[d.month() - 1] + ' '
        + QByteArray::number(d.year()).rightJustified(4, '0') + ' '
        + QByteArray::number(t.hour()).rightJustified(2, '0') + ':'
        + QByteArray::number(t.minute()).rightJustified(2, '0') + ':'
        + QByteArray::number(t.second()).rightJustified(2, '0') + " GMT";
}

QByteArray rfc1123Date()
{
    return rfc1123Date(QDateTime::currentDateTimeUtc());
}

namespace IflytekIat {

Hosts Hosts::fromSettings()
{
    return {ServiceSettings::value(QStringLiteral("iflytek/iatHost"), QStringLiteral("iat-api.xfyun.cn")),
            ServiceSettings::value(QStringLiteral("iflytek/iatMinorLanguageHost"),
                                   QStringLiteral("iat-niche-api.xfyun.cn")),
            ServiceSettings::value(QStringLiteral("iflytek/iatInternationalHost"),
                                   QStringLiteral("iat-api-sg.xf-yun.com"))};
}

bool usesInternationalService(const QString& region)
{
    return region != QLatin1String("cn");
}

QString endpointFor(const Hosts& hosts, const QString& region, const QString& language)
{
    QString host;
    // The region is tested first, so the language matters only for "cn". The language tests are
    // case-sensitive substring searches: "zh_cn_lmz" and "en_us" go to the domestic host, "ja_jp"
    // to the minor-language one.
    if (usesInternationalService(region))
        host = hosts.international;
    else if (!language.contains(QLatin1String("zh")) && !language.contains(QLatin1String("en")))
        host = hosts.minorLanguage;
    else
        host = hosts.domestic;
    return QStringLiteral("wss://") + host + QLatin1String(kPath);
}

QByteArray signatureOrigin(const QString& endpoint, const QByteArray& date)
{
    // The three lines are joined by single line feeds with none at the end; any change to these
    // bytes changes the signature. The multi-argument arg() fills all places in one pass, so a
    // percent sign in the endpoint is not taken for another place.
    return QStringLiteral("host: %1\ndate: %2\n%3")
        .arg(endpoint, QString::fromLatin1(date), QStringLiteral("GET /v2/iat HTTP/1.1"))
        .toUtf8();
}

QByteArray signature(const QByteArray& origin, const QString& apiSecret)
{
    return IflytekAuth::hmacSha256Base64(apiSecret.toLatin1(), origin);
}

QByteArray authorization(const QString& apiKey, const QByteArray& signature)
{
    // The list names the signed lines in the order signatureOrigin writes them. The signature is
    // already Base64, and the whole text around it is encoded once more.
    return IflytekAuth::authorizationText(apiKey, QStringLiteral("host date request-line"),
                                          QString::fromLatin1(signature))
        .toLatin1()
        .toBase64();
}

QString signedUrl(const QString& endpoint, const QString& apiKey, const QString& apiSecret,
                  const QByteArray& date)
{
    // The date that is signed must be the one sent in the query, so the caller passes it in once
    // and nothing here reads the clock again. The same holds for the endpoint, which serves as
    // address, signed host line and host parameter.
    const QByteArray auth = authorization(apiKey, signature(signatureOrigin(endpoint, date), apiSecret));
    // The values go in as they are; tolerant parsing percent-encodes the
    // blanks of the date. The authorization's Base64 holds no '+' or '/':
    // in Base64 of 7-bit text those come only from '>', '?', '~' or DEL,
    // which neither the fixed text, a hexadecimal key nor a Base64
    // signature contains.
    const QString text = QStringLiteral("%1?authorization=%2&date=%3&host=%4")
                             .arg(endpoint, QString::fromLatin1(auth), QString::fromLatin1(date), endpoint);
    return QUrl(text, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}

Dialect dialectFor(const QString& language)
{
    Dialect d;
    // Languages without "zh_cn" pass through unchanged, and their rlang stays empty; firstFrame
    // still sends that key, with an empty string.
    if (!language.contains(QLatin1String("zh_cn"))) {
        d.language = language;
        d.accent = QStringLiteral("mandarin");
    } else {
        d.language = QStringLiteral("zh_cn");
        d.rlang = (language == QLatin1String("zh_cn_cantonese_traditional")
                   || language == QLatin1String("zh_cn_taiwan_traditional"))
            ? QStringLiteral("zh-hk")
            : QStringLiteral("zh-cn");
        static const char* const accents[][2] = {
            {"zh_cn_cn_cantonese", "cn_cantonese"},
            {"zh_cn_cn_lmz", "cn_lmz"},
            {"zh_cn_henanese", "henanese"},
            {"zh_cn_cantonese_traditional", "cantonese"},
            {"zh_cn_shanghainese", "shanghainese"},
            {"zh_cn_nanchangnese", "nanchangnese"},
            {"zh_cn_minnanese", "minnanese"},
            {"zh_cn_lmz", "lmz"},
            {"zh_cn_wuhanese", "wuhanese"},
            {"zh_cn_hakkanese", "hakkanese"},
        };
        d.accent = QStringLiteral("mandarin");
        // The accent is looked up separately from rlang, so the two can differ:
        // "zh_cn_taiwan_traditional" matches no row and keeps "mandarin" with "zh-hk", while
        // "zh_cn_cn_cantonese" gives "cn_cantonese" with "zh-cn".
        for (const auto& row : accents) {
            if (language.contains(QLatin1String(row[0]))) {
                d.accent = QLatin1String(row[1]);
                break;
            }
        }
    }
    // This reads the values set above, not the argument, so it must come last. "zh_cn_henanese"
    // gives true; "zh_cn_cn_cantonese" gives false because its accent contains "cantonese";
    // "en_us" gives false for lack of "cn".
    d.dynamicCorrection = d.language.contains(QLatin1String("cn")) && !d.language.contains(QLatin1String("en"))
        && !d.accent.contains(QLatin1String("cantonese"));
    return d;
}

static QJsonObject dataObject(int status, const QByteArray& pcm)
{
    // Declares 16 kHz raw PCM whatever the bytes are, so callers must supply that format. Empty
    // audio becomes an empty string, which lastFrame relies on.
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("format"), QStringLiteral("audio/L16;rate=16000")},
                       {QStringLiteral("encoding"), QStringLiteral("raw")},
                       {QStringLiteral("audio"), QString::fromLatin1(pcm.toBase64())}};
}

QJsonObject firstFrame(const QString& appId, const Dialect& dialect, int ptt, const QByteArray& pcm)
{
    QJsonObject business{{QStringLiteral("language"), dialect.language},
                         {QStringLiteral("domain"), QStringLiteral("iat")},
                         {QStringLiteral("accent"), dialect.accent},
                         {QStringLiteral("vad_eos"), 10000},
                         {QStringLiteral("ptt"), ptt},
                         {QStringLiteral("rlang"), dialect.rlang},
                         {QStringLiteral("nunum"), 1}};
    // Without dynamic correction the key is left out altogether rather than sent empty.
    if (dialect.dynamicCorrection)
        business.insert(QStringLiteral("dwa"), QStringLiteral("wpgs"));
    return QJsonObject{{QStringLiteral("common"), QJsonObject{{QStringLiteral("app_id"), appId}}},
                       {QStringLiteral("business"), business},
                       {QStringLiteral("data"), dataObject(FirstFrame, pcm)}};
}

QJsonObject middleFrame(const QByteArray& pcm)
{
    return QJsonObject{{QStringLiteral("data"), dataObject(MiddleFrame, pcm)}};
}

QJsonObject lastFrame()
{
    return QJsonObject{{QStringLiteral("data"), dataObject(LastFrame, QByteArray())}};
}

QByteArray serialise(const QJsonObject& frame)
{
    return QJsonDocument(frame).toJson(QJsonDocument::Indented);
}

Reply parseReply(const QByteArray& utf8)
{
    Reply r;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    if (!doc.isObject())
        return r;
    // Callers must test valid before code: text that is not a JSON object returns the defaults,
    // whose code 0 looks the same as a reply with code 0.
    r.valid = true;
    const QJsonObject obj = doc.object();
    r.code = obj.value(QStringLiteral("code")).toInt();
    // A missing key or a wrong type turns into an empty object, 0 or an empty string, so the chain
    // needs no checks and a reply without a result simply has no text.
    const QJsonObject data = obj.value(QStringLiteral("data")).toObject();
    r.status = data.value(QStringLiteral("status")).toInt();
    const QJsonObject result = data.value(QStringLiteral("result")).toObject();
    // Candidates after the first are ignored, and a word without candidates adds nothing: words
    // with the candidates ("ab", "x"), none and ("c") give "abc".
    for (const QJsonValue& word : result.value(QStringLiteral("ws")).toArray()) {
        const QJsonArray cw = word.toObject().value(QStringLiteral("cw")).toArray();
        if (!cw.isEmpty())
            r.text += cw.first().toObject().value(QStringLiteral("w")).toString();
    }
    r.ls = result.value(QStringLiteral("ls")).toBool();
    r.sn = result.value(QStringLiteral("sn")).toInt();
    // Kept apart from the value because toString() gives an empty string both for an absent key
    // and for one that is not a string.
    r.hasPgs = result.contains(QStringLiteral("pgs"));
    r.pgs = result.value(QStringLiteral("pgs")).toString();
    const QJsonArray rg = result.value(QStringLiteral("rg")).toArray();
    // A shorter array leaves hasRange false and both ends 0, so the ends mean something only when
    // hasRange is true.
    if (rg.size() >= 2) {
        r.hasRange = true;
        r.rgFirst = rg.at(0).toInt();
        r.rgLast = rg.at(1).toInt();
    }
    return r;
}

} // namespace IflytekIat
