#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// What the two OCR clients share: credentials, the image path, the network
// manager, the reply handling and the parser that reads both services'
// replies. Each request ends with exactly one ocrFinished; a request that
// fails (not configured, unreadable image, failed request, reply that is not
// JSON or reports an error) first emits ocrError with a message for the
// user, then ocrFinished with an empty text, so that nobody waits for ever.
class OcrClient : public QObject
{
    Q_OBJECT
public:
    void setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret);
    void setFilePath(const QString& path);
    // The credentials this service needs are set.
    virtual bool hasCredentials() const = 0;

    // A request that has not finished after this long (no answer, or one
    // that stops coming) is aborted and ends with an error. 15 s; tests set
    // a shorter bound for the clients made after the call.
    static constexpr int kTransferTimeoutMs = 15000;
    static void setDefaultTransferTimeout(int ms);

    // The outcome of reading one reply body.
    struct Parsed
    {
        enum Status { Ok, NotJson, HeaderError, BadPayload };
        Status status = Ok;
        QString text;     // recognised text (Ok), possibly empty
        int code = 0;     // the service's code (HeaderError)
        QString message;  // the service's message (HeaderError) or the parser's error
    };
    static Parsed parseOcrBody(const QByteArray& body);

    // iFlytek: payload.recognizeDocumentRes.text is Base64 of a JSON object
    // whose "whole_text" is the recognised text. `ok` is false when that
    // decoded text is not JSON.
    static QString decodeWholeText(const QJsonObject& payload, bool* ok = nullptr);
    // Azure: the words of all lines of all regions, joined by single blanks.
    static QString joinRegionWords(const QJsonArray& regions);

signals:
    void ocrFinished(QString result);
    void ocrError(QString message);

protected:
    explicit OcrClient(QObject* parent);

    // Checks that the credentials named and the image path are set, then
    // reads the image; on failure the request ends with an error (later,
    // through the event loop) and false is returned.
    bool prepare(bool credentialsSet, QByteArray* image, const char* openWarning);
    void post(QNetworkRequest& request, const QByteArray& body);
    // Ends the request with an error, through the event loop as a sent
    // request would.
    void failLater(const QString& message);

    QString appId;
    QString apiKey;
    QString apiSecret;
    QString filePath;
    // Made with the first request (the program's first manager loads Qt's
    // network bearer plugins).
    QNetworkAccessManager* manager = nullptr;

private slots:
    void onOcrFinished(QNetworkReply* reply);

private:
    void parseOcrResponse(QNetworkReply* reply);
    void fail(const QString& message);
};
