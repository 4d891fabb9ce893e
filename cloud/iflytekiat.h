#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The date form of RFC 1123 ("Tue, 05 Mar 2024 08:09:10 GMT") that the
// iFlytek web services sign; English names whatever the locale.
QByteArray rfc1123Date();
QByteArray rfc1123Date(const QDateTime& time);

// Request signing and message formats of the iFlytek streaming dictation
// service ("/v2/iat"), as pure functions.
namespace IflytekIat {

inline constexpr char kPath[] = "/v2/iat";

// The three service hosts, from service.ini.
struct Hosts
{
    QString domestic;      // Chinese and English dictation
    QString minorLanguage; // other languages of the domestic service
    QString international;
    static Hosts fromSettings();
};

// "wss://" + host + "/v2/iat" for the region and language of a start:
// region "cn" uses the domestic service (the minor-language host when the
// language contains neither "zh" nor "en"), any other region the
// international one.
QString endpointFor(const Hosts& hosts, const QString& region, const QString& language);
bool usesInternationalService(const QString& region);

// The text the signature is computed over: host line (the whole endpoint
// URL), date line and request line.
QByteArray signatureOrigin(const QString& endpoint, const QByteArray& date);
QByteArray signature(const QByteArray& origin, const QString& apiSecret);
QByteArray authorization(const QString& apiKey, const QByteArray& signature);
// endpoint?authorization=..&date=..&host=.. (host: the whole endpoint URL),
// as sent on the wire.
QString signedUrl(const QString& endpoint, const QString& apiKey, const QString& apiSecret,
                  const QByteArray& date);

// Business parameters of the first frame for the language of a start.
struct Dialect
{
    QString language; // language sent
    QString accent;
    QString rlang;
    bool dynamicCorrection = false; // "dwa": "wpgs"
};
Dialect dialectFor(const QString& language);

enum FrameStatus { FirstFrame = 0, MiddleFrame = 1, LastFrame = 2 };

QJsonObject firstFrame(const QString& appId, const Dialect& dialect, int ptt, const QByteArray& pcm);
QJsonObject middleFrame(const QByteArray& pcm);
QJsonObject lastFrame();
// Indented JSON with keys in ascending order, as sent on the wire.
QByteArray serialise(const QJsonObject& frame);

// The fields of one reply of the service.
struct Reply
{
    bool valid = false; // a JSON object
    int code = 0;
    int status = 0;
    QString text;       // concatenation of the first candidate of every word
    bool ls = false;
    int sn = 0;
    bool hasPgs = false;
    QString pgs;        // "apd" or "rpl"
    int rgFirst = 0, rgLast = 0;
    bool hasRange = false;
};
Reply parseReply(const QByteArray& utf8);

} // namespace IflytekIat
