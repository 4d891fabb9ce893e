#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QNetworkReply>

class QNetworkAccessManager;

class QTimer;

// What the image host's reply to an upload says.
struct PicGoReply
{
    bool success = false;
    QString link;     // the first uploaded address
    QString message;  // the host's own reason for a failure, when it gives one
};
// {"success": true, "result": ["<address>", ...]} is a success; a reply that
// is not a JSON object, says success false, or gives no address is a failure.
PicGoReply parsePicGoReply(const QByteArray& body);

// Asks the local image host (the PicGo desktop server) to upload the image
// that is on the clipboard: a POST with an empty body to "/upload". One
// request at a time, ended by the reply, an error or the time-out.
class PicGoUploader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit PicGoUploader(QObject* parent = nullptr);
    ~PicGoUploader() override;

    // http://<service.ini capture/imageHost>/upload
    static QUrl defaultUrl();
    void setUrl(const QUrl& url) { m_url = url; }
    QUrl url() const { return m_url; }
    void setTimeout(int ms) { m_timeoutMs = ms; }
    bool isBusy() const { return m_reply != nullptr; }

    // Starts the request; false while one is running.
    bool upload();
    // Abandons a running request without a signal.
    void abort();

signals:
    void uploaded(const QString& link);
    void failed(const QString& reason);

private:
    void onFinished();
    void onTimeout();
    QNetworkReply* takeReply();

    QUrl m_url;
    int m_timeoutMs = kDefaultTimeoutMs;
    QNetworkAccessManager* m_manager;
    QTimer* m_timer;
    QPointer<QNetworkReply> m_reply;
};
