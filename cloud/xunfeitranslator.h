#pragma once
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// iFlytek machine translation ("/v2/ots"). Each request is signed with
// HMAC-SHA256 over the host, the date, the request line and the SHA-256
// digest of the exact body sent. Host from service.ini (iflytek/otsHost).
class XunFeiTranslator : public QObject
{
    Q_OBJECT
public:
    XunFeiTranslator(const QString& appId, const QString& apiKey, const QString& apiSecret,
                     QObject* parent = nullptr);

    void setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret);
    bool hasCredentials() const { return !appId.isEmpty() && !apiKey.isEmpty() && !apiSecret.isEmpty(); }

    // The service takes at most 5000 characters per request.
    static constexpr int kMaxTextChars = 5000;

    // Sends one request. The answer comes as translationFinished, or
    // errorOccurred for a failed request, a reply that is not JSON, a
    // non-zero result code or a reply without a translation. A text longer
    // than kMaxTextChars characters is not sent: errorOccurred says so,
    // through the event loop like any answer.
    void translate(const QString& text, const QString& from, const QString& to);

    // Base64(HMAC-SHA256(apiSecret, "host: H\ndate: D\nPOST /v2/ots HTTP/1.1\ndigest: G")).
    QString buildSignature(const QString& date, const QString& digest) const;

    static QString host();
    // The request body: indented JSON, the text as Base64 of its UTF-8 bytes.
    static QByteArray requestBody(const QString& appId, const QString& text, const QString& from,
                                  const QString& to);

signals:
    void translationFinished(QString result);
    void errorOccurred(QString error);

private:
    void handleTranslationReply(QNetworkReply* reply);

    QString appId;
    QString apiKey;
    QString apiSecret;
    // Made with the first request (the program's first manager loads Qt's
    // network bearer plugins).
    QNetworkAccessManager* manager = nullptr;
};
