#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The cloud-service credentials and service addresses handed out by the
// maker's web service: 27 strings, all empty after construction. The
// dispatcher's record starts with the translation and OCR credentials a
// deployment ships in service.ini; a credential fetch fills it. The values
// are secrets: never write them to a file or to the log.
class AppConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString iatAppId READ iatAppId CONSTANT)
    Q_PROPERTY(QString iatAppKey READ iatAppKey CONSTANT)
    Q_PROPERTY(QString iatAppSecret READ iatAppSecret CONSTANT)
    Q_PROPERTY(QString otsAppId READ otsAppId CONSTANT)
    Q_PROPERTY(QString otsAppKey READ otsAppKey CONSTANT)
    Q_PROPERTY(QString otsAppSecret READ otsAppSecret CONSTANT)
    Q_PROPERTY(QString ocrAppId READ ocrAppId CONSTANT)
    Q_PROPERTY(QString ocrAppKey READ ocrAppKey CONSTANT)
    Q_PROPERTY(QString ocrAppSecret READ ocrAppSecret CONSTANT)
    Q_PROPERTY(QString cnUrlStr READ cnUrlStr CONSTANT)
    Q_PROPERTY(QString intIatAppId READ intIatAppId CONSTANT)
    Q_PROPERTY(QString intIatAppKey READ intIatAppKey CONSTANT)
    Q_PROPERTY(QString intIatAppSecret READ intIatAppSecret CONSTANT)
    Q_PROPERTY(QString intOtsAppId READ intOtsAppId CONSTANT)
    Q_PROPERTY(QString intOtsAppKey READ intOtsAppKey CONSTANT)
    Q_PROPERTY(QString intOtsAppSecret READ intOtsAppSecret CONSTANT)
    Q_PROPERTY(QString intOcrAppId READ intOcrAppId CONSTANT)
    Q_PROPERTY(QString intOcrAppKey READ intOcrAppKey CONSTANT)
    Q_PROPERTY(QString intOcrAppSecret READ intOcrAppSecret CONSTANT)
    Q_PROPERTY(QString intUrlStr READ intUrlStr CONSTANT)
    Q_PROPERTY(QString azureTranslateKey READ azureTranslateKey CONSTANT)
    Q_PROPERTY(QString azureTranslateUrl READ azureTranslateUrl CONSTANT)
    Q_PROPERTY(QString azureOcrKey READ azureOcrKey CONSTANT)
    Q_PROPERTY(QString azureOcrUrl READ azureOcrUrl CONSTANT)
    Q_PROPERTY(QString tencentAsrSecretid READ tencentAsrSecretid CONSTANT)

public:
    explicit AppConfig(QObject* parent = nullptr);

    // Parses json. A text that is not a JSON object returns false and leaves
    // every member as it was. Otherwise every member takes the string value
    // of its key (empty when the key is missing or not a string) and the
    // call returns true.
    bool fromJson(const QByteArray& json);

    // Takes over every non-empty member of other and keeps the others, so
    // that a reply lacking some values does not wipe credentials that work.
    // Returns the JSON keys of the members taken over.
    QStringList mergeNonEmpty(const AppConfig& other);

    // The 27 JSON keys, in member order.
    static const QStringList& keys();
    // The member of a JSON key; empty for a key that is not one of them.
    QString value(const QString& key) const;

    QString iatAppId() const { return iat_appid; }
    QString iatAppKey() const { return iat_appkey; }
    QString iatAppSecret() const { return iat_appsecret; }
    QString otsAppId() const { return ots_appid; }
    QString otsAppKey() const { return ots_appkey; }
    QString otsAppSecret() const { return ots_appsecret; }
    QString ocrAppId() const { return ocr_appid; }
    QString ocrAppKey() const { return ocr_appkey; }
    QString ocrAppSecret() const { return ocr_appsecret; }
    QString cnUrlStr() const { return cn_urlstr; }
    QString intIatAppId() const { return int_iat_appid; }
    QString intIatAppKey() const { return int_iat_appkey; }
    QString intIatAppSecret() const { return int_iat_appsecret; }
    QString intOtsAppId() const { return int_ots_appid; }
    QString intOtsAppKey() const { return int_ots_appkey; }
    QString intOtsAppSecret() const { return int_ots_appsecret; }
    QString intOcrAppId() const { return int_ocr_appid; }
    QString intOcrAppKey() const { return int_ocr_appkey; }
    QString intOcrAppSecret() const { return int_ocr_appsecret; }
    QString intUrlStr() const { return int_urlstr; }
    QString azureTranslateKey() const { return azure_translate_key; }
    QString azureTranslateUrl() const { return azure_translate_url; }
    QString azureOcrKey() const { return azure_ocr_key; }
    QString azureOcrUrl() const { return azure_ocr_url; }
    QString tencentAsrSecretid() const { return tencent_asr_secretid; }
    QString tencentAsrAppid() const { return tencent_asr_appid; }
    QString tencentAsrSecretkey() const { return tencent_asr_secretkey; }

private:
    QString iat_appid;
    QString iat_appkey;
    QString iat_appsecret;
    QString ots_appid;
    QString ots_appkey;
    QString ots_appsecret;
    QString ocr_appid;
    QString ocr_appkey;
    QString ocr_appsecret;
    QString cn_urlstr;
    QString int_iat_appid;
    QString int_iat_appkey;
    QString int_iat_appsecret;
    QString int_ots_appid;
    QString int_ots_appkey;
    QString int_ots_appsecret;
    QString int_ocr_appid;
    QString int_ocr_appkey;
    QString int_ocr_appsecret;
    QString int_urlstr;
    QString azure_translate_key;
    QString azure_translate_url;
    QString azure_ocr_key;
    QString azure_ocr_url;
    QString tencent_asr_secretid;
    QString tencent_asr_appid;
    QString tencent_asr_secretkey;

    friend struct AppConfigMembers;
};
