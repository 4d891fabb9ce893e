/*
 * Fills and reads the credential record through two parallel tables: the JSON keys and pointers to
 * the matching members. Parsing, merging and lookup all use one index for both, so a new value
 * needs an entry at the same position in each table.
 */
#include "base/appconfig.h"

#include <QJsonDocument>
#include <QJsonObject>

// The members in the order of keys().
struct AppConfigMembers
{
    // Nested in a friend struct because the members are private. An entry out of step with keys()
    // would store a value under the wrong name without any error.
    static constexpr QString AppConfig::*list[] = {
    &AppConfig::iat_appid,
    &AppConfig::iat_appkey,
    &AppConfig::iat_appsecret,
    &AppConfig::ots_appid,
    &AppConfig::ots_appkey,
    &AppConfig::ots_appsecret,
    &AppConfig::ocr_appid,
    &AppConfig::ocr_appkey,
    &AppConfig::ocr_appsecret,
    &AppConfig::cn_urlstr,
    &AppConfig::int_iat_appid,
    &AppConfig::int_iat_appkey,
    &AppConfig::int_iat_appsecret,
    &AppConfig::int_ots_appid,
    &AppConfig::int_ots_appkey,
    &AppConfig::int_ots_appsecret,
    &AppConfig::int_ocr_appid,
    &AppConfig::int_ocr_appkey,
    &AppConfig::int_ocr_appsecret,
    &AppConfig::int_urlstr,
    &AppConfig::azure_translate_key,
    &AppConfig::azure_translate_url,
    &AppConfig::azure_ocr_key,
    &AppConfig::azure_ocr_url,
    &AppConfig::tencent_asr_secretid,
    &AppConfig::tencent_asr_appid,
    &AppConfig::tencent_asr_secretkey,
    };
};

namespace {

// Taken from the member table, so the loops follow its length; keys() must have at least as many
// entries.
constexpr int kMemberCount = int(sizeof(AppConfigMembers::list) / sizeof(AppConfigMembers::list[0]));

} // namespace

AppConfig::AppConfig(QObject* parent)
    : QObject(parent)
{
}

const QStringList& AppConfig::keys()
{
    static const QStringList list = {
        QStringLiteral("iat_appid"),
        QStringLiteral("iat_appkey"),
        QStringLiteral("iat_appsecret"),
        QStringLiteral("ots_appid"),
        QStringLiteral("ots_appkey"),
        QStringLiteral("ots_appsecret"),
        QStringLiteral("ocr_appid"),
        QStringLiteral("ocr_appkey"),
        QStringLiteral("ocr_appsecret"),
        QStringLiteral("cn_urlstr"),
        QStringLiteral("int_iat_appid"),
        QStringLiteral("int_iat_appkey"),
        QStringLiteral("int_iat_appsecret"),
        QStringLiteral("int_ots_appid"),
        QStringLiteral("int_ots_appkey"),
        QStringLiteral("int_ots_appsecret"),
        QStringLiteral("int_ocr_appid"),
        QStringLiteral("int_ocr_appkey"),
        QStringLiteral("int_ocr_appsecret"),
        QStringLiteral("int_urlstr"),
        QStringLiteral("azure_translate_key"),
        QStringLiteral("azure_translate_url"),
        QStringLiteral("azure_ocr_key"),
        QStringLiteral("azure_ocr_url"),
        QStringLiteral("tencent_asr_secretid"),
        QStringLiteral("tencent_asr_appid"),
        QStringLiteral("tencent_asr_secretkey"),
    };
    return list;
}

bool AppConfig::fromJson(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Checked before the first assignment, so a parse error or a top-level array changes nothing.
    if (!doc.isObject())
        return false;
    const QJsonObject obj = doc.object();
    const QStringList& names = keys();
    // A missing key yields an undefined value whose toString() is empty, so this overwrites old
    // values too; mergeNonEmpty is the way to keep them.
    for (int i = 0; i < kMemberCount; ++i)
        this->*AppConfigMembers::list[i] = obj.value(names[i]).toString();
    return true;
}

QStringList AppConfig::mergeNonEmpty(const AppConfig& other)
{
    QStringList taken;
    const QStringList& names = keys();
    for (int i = 0; i < kMemberCount; ++i) {
        const QString& v = other.*AppConfigMembers::list[i];
        if (v.isEmpty())
            continue;
        this->*AppConfigMembers::list[i] = v;
        // Only the key name is reported, not the value, which is a secret.
        taken << names[i];
    }
    return taken;
}

QString AppConfig::value(const QString& key) const
{
    // The match is exact and case-sensitive: "iat_appkey" is found at index 1 and reads the second
    // member, while an unknown key gives -1.
    const int i = keys().indexOf(key);
    return i < 0 ? QString() : this->*AppConfigMembers::list[i];
}
