#pragma once
#include "base/appconfig.h"
#include "base/httphelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Where fetched credentials go: one setter per client value, in the order
// they are pushed. A setter left empty (its client does not exist) is skipped.
struct CredentialSetters
{
    using Set = std::function<void(const QString&)>;
    using SetAppInfo = std::function<void(const QString& appId, const QString& apiKey, const QString& apiSecret)>;

    // iFlytek dictation: domestic and international sets.
    Set dictationAppId, dictationApiKey, dictationApiSecret;
    Set dictationIntAppId, dictationIntApiKey, dictationIntApiSecret;
    // OCR and translation clients.
    SetAppInfo msOcrAppInfo, xfOcrAppInfo, msTranslatorAppInfo, xfTranslatorAppInfo;
    // Tencent Cloud recognition.
    Set tencentAppId, tencentSecretKey, tencentSecretId;

    // Binders for the clients' own setters; a null client binds nothing.
    template <class C>
    void bindDictation(C* c)
    {
        if (!c)
            return;
        dictationAppId = [c](const QString& v) { c->setAppId(v); };
        dictationApiKey = [c](const QString& v) { c->setApiKey(v); };
        dictationApiSecret = [c](const QString& v) { c->setApiSecret(v); };
        dictationIntAppId = [c](const QString& v) { c->setIntAppId(v); };
        dictationIntApiKey = [c](const QString& v) { c->setIntApiKey(v); };
        dictationIntApiSecret = [c](const QString& v) { c->setIntApiSecret(v); };
    }
    template <class C>
    void bindTencent(C* c)
    {
        if (!c)
            return;
        tencentAppId = [c](const QString& v) { c->setAppId(v); };
        tencentSecretKey = [c](const QString& v) { c->setSecretKey(v); };
        tencentSecretId = [c](const QString& v) { c->setSecretId(v); };
    }
    // Any client with setAppInfo(appId, apiKey, apiSecret).
    template <class C>
    static SetAppInfo appInfo(C* c)
    {
        if (!c)
            return {};
        return [c](const QString& id, const QString& key, const QString& secret) { c->setAppInfo(id, key, secret); };
    }

    // All six clients at once.
    template <class Dictation, class Tencent, class MsOcr, class XfOcr, class MsTranslator, class XfTranslator>
    static CredentialSetters forClients(Dictation* dictation, Tencent* tencent, MsOcr* msOcr, XfOcr* xfOcr,
                                        MsTranslator* msTranslator, XfTranslator* xfTranslator)
    {
        CredentialSetters s;
        s.bindDictation(dictation);
        s.bindTencent(tencent);
        s.msOcrAppInfo = appInfo(msOcr);
        s.xfOcrAppInfo = appInfo(xfOcr);
        s.msTranslatorAppInfo = appInfo(msTranslator);
        s.xfTranslatorAppInfo = appInfo(xfTranslator);
        return s;
    }
};

// Fetches the cloud-service credentials from the maker's admin server
// (GET maker/adminServer + "/api/system/v3/getKey"), checks and unscrambles
// the payload with the one-byte key of maker/credentialKey, fills the
// credentials record and pushes the values into the clients.
//
// Only values present in the reply replace stored ones, in the record and in
// the clients; a failed fetch changes nothing. The transfer is bounded, so a
// stalled server cannot hold the calling (GUI) thread for long. Neither the
// reply's data nor any credential is ever logged.
class CredentialFetch
{
public:
    // Bounds of the fetch made while the program starts: it runs on the GUI
    // thread before the main window shows, so a stalled server may hold the
    // start for at most four seconds. The refresh button keeps the normal
    // short-request bounds.
    static constexpr HttpLimits kStartupLimits{2000, 4000, 0, 0};

    enum class Result {
        Updated,        // the record and the clients hold the fetched values
        NotConfigured,  // no https admin server or no valid unscramble key in service.ini
        NotJson,        // transfer failed, or the reply is not JSON
        ServiceError,   // errCode is not 0
        BadPayload,     // data too short or wrong check byte
        BadDocument,    // the unscrambled bytes are not a JSON object
    };

    // The bounds of a fetch made because a function needs credentials that
    // are missing: the hold waits for it, its audio kept meanwhile.
    static constexpr HttpLimits kOnDemandLimits{3000, 8000, 0, 0};

    // The exchange with the admin server, without the record and the
    // clients: may run on any thread.
    struct Transfer
    {
        bool configured = false; // an https admin server and a valid key are set
        quint8 key = 0;
        QByteArray body;
        HttpOutcome outcome;
    };
    static Transfer transfer(const HttpLimits& limits);
    // True when service.ini names an https admin server and a valid key.
    static bool isConfigured();

    CredentialFetch(AppConfig& config, CredentialSetters setters);

    void setLimits(const HttpLimits& limits) { m_limits = limits; }

    // transfer() and accept() in one, on the calling thread.
    Result run();
    // Checks the reply of a transfer and, when it carries credentials, puts
    // them into the record and the clients (the thread of the clients).
    Result accept(const Transfer& transfer);

    // Pushes the values the record already holds (the non-empty ones) into
    // the clients: for a client made after the fetch.
    void pushStored() const;

    // Puts the credentials a deployment ships in service.ini into the
    // record: the iFlytek translation and OCR sets (iflytek/otsAppId,
    // otsApiKey, otsApiSecret, ocrAppId, ocrApiKey, ocrApiSecret) and the
    // Azure Translator and Computer Vision keys (azure/translatorKey,
    // azure/visionKey). Values not set leave the record's. Returns the JSON
    // keys of the members taken.
    static QStringList readShipped(AppConfig& config);

    // The address of the credential endpoint; empty when no admin server is set.
    static QString url();
    // The unscramble key of maker/credentialKey: decimal or 0x-prefixed
    // hexadecimal, 0 to 255. False when unset or invalid.
    static bool unscrambleKey(quint8* key);
    // Decoded payload (scrambled document + check byte) to the document
    // bytes; empty when shorter than 2 bytes or when the check byte is wrong.
    static QByteArray unscramble(const QByteArray& payload, quint8 key);
    // The admin server's reply body to the credentials it carries: JSON with
    // errCode 0 and data (hexadecimal payload, unscrambled with key, holding
    // a JSON object). Updated when fetched was filled.
    static Result decodeReply(const QByteArray& body, quint8 key, AppConfig* fetched);

private:
    void push(const QStringList& received) const;

    AppConfig& m_config;
    CredentialSetters m_setters;
    HttpLimits m_limits = kShortRequestLimits;
};
