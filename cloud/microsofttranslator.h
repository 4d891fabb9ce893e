#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Azure Translator, REST API 3.0 ("/translate"): one text per request, the
// service detects the source language. Host and resource region come from
// service.ini (azure/translatorHost, azure/translatorRegion).
class MicrosoftTranslator : public QObject
{
    Q_OBJECT
public:
    MicrosoftTranslator(const QString& appId, const QString& apiKey, const QString& apiSecret,
                        QObject* parent = nullptr);

    void setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret);
    bool hasCredentials() const { return !apiKey.isEmpty(); }

    // The service takes at most 50,000 characters per request.
    static constexpr int kMaxTextChars = 50000;

    // Sends one request; `from` is not sent. The answer comes as
    // translationFinished, or errorOccurred for a failed request, a reply
    // that is not JSON or a reply that carries no translation.
    void translate(const QString& text, const QString& from, const QString& to);

    static QString host();
    static QString region();
    // https://<host>/translate?api-version=3.0&to=<to, percent-encoded>
    static QUrl requestUrl(const QString& to);

signals:
    void translationFinished(QString result);
    void errorOccurred(QString error);

private slots:
    void finishedSlot(QNetworkReply* reply);

private:
    QString appId;
    QString apiKey;
    QString apiSecret;
    // Made with the first request (the program's first manager loads Qt's
    // network bearer plugins).
    QNetworkAccessManager* manager = nullptr;
};
