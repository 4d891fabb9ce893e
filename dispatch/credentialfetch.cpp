/*
 * Obtains service credentials from an https endpoint or from local settings, merges the non-empty
 * ones into a shared record and hands them to the clients through setters. A fetch has two halves:
 * transfer() touches neither record nor clients, while accept() decodes the reply and updates
 * both. Decoding runs from JSON reply through hexadecimal text, check byte and XOR to an inner
 * JSON document, and the first step that fails returns its own result with the record unchanged.
 * The record is held by reference, so it must outlive this object.
 */
#include "dispatch/credentialfetch.h"

#include "base/servicesettings.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

const char kKeyPath[] = "/api/system/v3/getKey";

// The credentials a deployment may ship in service.ini, with the record's
// key of each.
const struct
{
    const char* setting;
    const char* key;
} kShipped[] = {
    {"iflytek/otsAppId", "ots_appid"},
    {"iflytek/otsApiKey", "ots_appkey"},
    {"iflytek/otsApiSecret", "ots_appsecret"},
    {"iflytek/ocrAppId", "ocr_appid"},
    {"iflytek/ocrApiKey", "ocr_appkey"},
    {"iflytek/ocrApiSecret", "ocr_appsecret"},
    {"azure/translatorKey", "azure_translate_key"},
    {"azure/visionKey", "azure_ocr_key"},
};

} // namespace

CredentialFetch::CredentialFetch(AppConfig& config, CredentialSetters setters)
    : m_config(config), m_setters(std::move(setters))
{
}

QString CredentialFetch::url()
{
    QString base = ServiceSettings::adminServer();
    // Returned without the path, because callers take an empty address to mean that no server is
    // set.
    if (base.isEmpty())
        return base;
    // kKeyPath begins with a slash, so one left on the base would be doubled.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(kKeyPath);
}

bool CredentialFetch::unscrambleKey(quint8* key)
{
    const QString text = ServiceSettings::value(QStringLiteral("maker/credentialKey"));
    if (text.isEmpty())
        return false;
    bool ok = false;
    // The prefix alone selects the base: "0x10" is 16, "10" is ten, and "1F" without the prefix is
    // rejected.
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                               : text.toUInt(&ok, 10);
    // Without the range check the cast would wrap, turning 256 into 0. The output is written only
    // on success.
    if (!ok || v > 255)
        return false;
    *key = quint8(v);
    return true;
}

QByteArray CredentialFetch::unscramble(const QByteArray& payload, quint8 key)
{
    const int n = payload.size();
    // The shortest payload is one document byte followed by the check byte.
    if (n < 2)
        return {};
    // The sum covers the bytes while still scrambled, modulo 256: F0 and 20 add up to 110, so the
    // check byte must be 10 (all hexadecimal). A wrong key therefore passes here and can only show
    // up when the document is parsed.
    quint8 sum = 0;
    for (int i = 0; i < n - 1; ++i)
        sum = quint8(sum + quint8(payload[i]));
    if (sum != quint8(payload[n - 1]))
        return {};
    QByteArray document(n - 1, Qt::Uninitialized);
    // XOR with the same byte undoes itself: with key 0x10, 0x6B becomes 0x7B, an opening brace.
    // The loop fills each byte of the uninitialized array.
    for (int i = 0; i < n - 1; ++i)
        document[i] = char(quint8(payload[i]) ^ key);
    return document;
}

namespace {

// The admin server's address when it may be asked (https, with a key), else
// empty with the reason logged when `why` is set.
QString usableAddress(quint8* key, bool why)
{
    // The checks run in the order address, scheme, key, so the log names the first obstacle only.
    // The key is written by the last check, hence valid only when the returned address is not
    // empty.
    const QString address = CredentialFetch::url();
    if (address.isEmpty()) {
        if (why)
            qWarning() << "credential fetch: maker/adminServer is not configured";
        return QString();
    }
    // The credentials travel only over verified TLS.
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        if (why)
            qWarning() << "credential fetch: maker/adminServer is not an https address";
        return QString();
    }
    if (!CredentialFetch::unscrambleKey(key)) {
        if (why)
            qWarning() << "credential fetch: maker/credentialKey is not configured or not a byte";
        return QString();
    }
    return address;
}

} // namespace

bool CredentialFetch::isConfigured()
{
    quint8 key = 0;
    // Asks silently, since an unconfigured server is a normal answer here; transfer() logs the
    // reason.
    return !usableAddress(&key, false).isEmpty();
}

CredentialFetch::Transfer CredentialFetch::transfer(const HttpLimits& limits)
{
    Transfer t;
    const QString address = usableAddress(&t.key, true);
    if (address.isEmpty())
        return t;
    // Set before the request, so that a network failure is not reported as NotConfigured.
    t.configured = true;
    // A failed transfer leaves libcurl's error text in the body, which is not JSON.
    t.body = QByteArray::fromStdString(httpGet(address.toStdString(), &t.outcome, limits));
    return t;
}

CredentialFetch::Result CredentialFetch::run()
{
    return accept(transfer(m_limits));
}

CredentialFetch::Result CredentialFetch::accept(const Transfer& transfer)
{
    if (!transfer.configured)
        return Result::NotConfigured;
    // Both branches only log. The body goes to the decoder whatever the outcome, which turns
    // libcurl's error text into NotJson and a JSON reply with a non-zero errCode into
    // ServiceError.
    const HttpOutcome& outcome = transfer.outcome;
    if (!outcome.transferred())
        qWarning() << "credential fetch failed:" << QString::fromStdString(outcome.error);
    else if (outcome.status != 200)
        qWarning() << "credential fetch: HTTP status" << outcome.status;

    // Decoding into a scratch record keeps a bad reply from leaving m_config half changed.
    AppConfig fetched;
    const Result decoded = decodeReply(transfer.body, transfer.key, &fetched);
    if (decoded != Result::Updated)
        return decoded;
    // Only the keys taken from this reply are pushed, and the log gets their count, not their
    // values.
    const QStringList received = m_config.mergeNonEmpty(fetched);
    qDebug() << "credentials received:" << received.size() << "of" << AppConfig::keys().size();
    push(received);
    return Result::Updated;
}

CredentialFetch::Result CredentialFetch::decodeReply(const QByteArray& body, quint8 key, AppConfig* fetched)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isNull()) {
        qDebug() << "JSON 解析失败";
        return Result::NotJson;
    }
    const QJsonObject reply = doc.object();
    // A missing or non-numeric errCode reads as 0, so such a reply is judged by its data. A JSON
    // array gives an empty object, whose empty data ends as BadPayload.
    const int code = reply.value(QStringLiteral("errCode")).toInt();
    const QString data = reply.value(QStringLiteral("data")).toString();
    qDebug() << "code:" << code;
    if (code != 0)
        return Result::ServiceError;

    // fromHex() skips characters that are not hexadecimal digits, so damaged text is left for the
    // length and check byte tests to reject.
    const QByteArray document = unscramble(QByteArray::fromHex(data.toLatin1()), key);
    if (document.isEmpty()) {
        qDebug() << "Decoding failed or checksum error";
        return Result::BadPayload;
    }
    if (!fetched->fromJson(document)) {
        qDebug() << "Failed to parse JSON configuration";
        return Result::BadDocument;
    }
    return Result::Updated;
}

void CredentialFetch::pushStored() const
{
    // Covers the whole record, so clients that already had their values are given them again.
    QStringList present;
    for (const QString& key : AppConfig::keys())
        if (!m_config.value(key).isEmpty())
            present << key;
    push(present);
}

// Fills the record only and calls no setter; the clients get these values from a later push such
// as pushStored().
QStringList CredentialFetch::readShipped(AppConfig& config)
{
    QJsonObject values;
    // An empty setting goes in as an empty string, which the merge passes over, so it cannot erase
    // a stored credential.
    for (const auto& s : kShipped)
        values.insert(QLatin1String(s.key), ServiceSettings::value(QLatin1String(s.setting)));
    // The record takes values by their JSON keys.
    AppConfig shipped;
    shipped.fromJson(QJsonDocument(values).toJson(QJsonDocument::Compact));
    return config.mergeNonEmpty(shipped);
}

// The received keys decide which setters run; the values come from the merged record.
void CredentialFetch::push(const QStringList& received) const
{
    const AppConfig& c = m_config;
    const auto any = [&received](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (received.contains(QLatin1String(k)))
                return true;
        return false;
    };
    // The setter is tested first because calling an empty std::function throws.
    const auto set = [&](const CredentialSetters::Set& setter, const char* key, const QString& value) {
        if (setter && any({key}))
            setter(value);
    };
    // One received key is enough to send all three values. If only "ocr_appkey" arrived, the
    // stored id and secret go along with it, so the client never gets blanks for values the record
    // holds.
    const auto setInfo = [&](const CredentialSetters::SetAppInfo& setter, std::initializer_list<const char*> keys,
                             const QString& id, const QString& apiKey, const QString& secret) {
        if (setter && any(keys))
            setter(id, apiKey, secret);
    };
    const CredentialSetters& s = m_setters;
    set(s.dictationAppId, "iat_appid", c.iatAppId());
    set(s.dictationApiKey, "iat_appkey", c.iatAppKey());
    set(s.dictationApiSecret, "iat_appsecret", c.iatAppSecret());
    set(s.dictationIntAppId, "int_iat_appid", c.intIatAppId());
    set(s.dictationIntApiKey, "int_iat_appkey", c.intIatAppKey());
    set(s.dictationIntApiSecret, "int_iat_appsecret", c.intIatAppSecret());
    // This client is given a key alone; the id and secret are passed as null strings.
    setInfo(s.msOcrAppInfo, {"azure_ocr_key"}, QString(), c.azureOcrKey(), QString());
    setInfo(s.xfOcrAppInfo, {"ocr_appid", "ocr_appkey", "ocr_appsecret"}, c.ocrAppId(), c.ocrAppKey(),
            c.ocrAppSecret());
    setInfo(s.msTranslatorAppInfo, {"azure_translate_key"}, QString(), c.azureTranslateKey(), QString());
    setInfo(s.xfTranslatorAppInfo, {"ots_appid", "ots_appkey", "ots_appsecret"}, c.otsAppId(), c.otsAppKey(),
            c.otsAppSecret());
    set(s.tencentAppId, "tencent_asr_appid", c.tencentAsrAppid());
    set(s.tencentSecretKey, "tencent_asr_secretkey", c.tencentAsrSecretkey());
    set(s.tencentSecretId, "tencent_asr_secretid", c.tencentAsrSecretid());
}
