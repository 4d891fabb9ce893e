/*
 * Asks an image host over HTTP to upload and turns its JSON answer into one of two signals.
 * upload() posts the request and starts the time-out; after that either onFinished() or
 * onTimeout() clears m_reply, so a request ends in at most one signal. A set m_reply is what marks
 * the uploader busy, and takeReply() is the shared way to drop a request for both abort() and the
 * time-out.
 */
#include "capture/picgouploader.h"

#include "base/servicesettings.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

PicGoReply parsePicGoReply(const QByteArray& body)
{
    PicGoReply reply;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "failed upload" << "reply of" << body.size() << "bytes";
        return reply;
    }
    const QJsonObject object = doc.object();
    // Read before the success test, so a refusal still carries the host's reason.
    reply.message = object.value(QStringLiteral("message")).toString();
    if (!object.value(QStringLiteral("success")).toBool()) {
        qWarning() << "上传失败";
        return reply;
    }
    // An empty or missing array yields an empty string here, since QJsonArray::at() gives an
    // undefined value out of range, and that counts as a failure.
    reply.link = object.value(QStringLiteral("result")).toArray().at(0).toString();
    reply.success = !reply.link.isEmpty();
    if (!reply.success)
        qWarning() << "上传失败" << "no address in the reply";
    return reply;
}

PicGoUploader::PicGoUploader(QObject* parent)
    : QObject(parent), m_url(defaultUrl()), m_manager(new QNetworkAccessManager(this)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PicGoUploader::onTimeout);
}

PicGoUploader::~PicGoUploader()
{
    abort();
}

QUrl PicGoUploader::defaultUrl()
{
    return QUrl(QStringLiteral("http://") + ServiceSettings::imageHost() + QStringLiteral("/upload"));
}

bool PicGoUploader::upload()
{
    if (m_reply)
        return false;
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->post(request, QByteArray());
    connect(m_reply, &QNetworkReply::finished, this, &PicGoUploader::onFinished);
    m_timer->start(m_timeoutMs);
    qInfo() << "upload to the image host started";
    return true;
}

void PicGoUploader::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_timer->stop();
    // Cleared before any signal, so a slot may start the next upload at once.
    m_reply = nullptr;
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    // Only an error without a body is reported as a failed connection; an error status with a body
    // is still parsed, so its message can be shown.
    if (body.isEmpty() && reply->error() != QNetworkReply::NoError) {
        qWarning() << "failed upload" << reply->error();
        emit failed(tr("无法连接图床，请确认 PicGo 正在运行"));
        return;
    }
    const PicGoReply parsed = parsePicGoReply(body);
    if (!parsed.success) {
        emit failed(parsed.message.isEmpty() ? tr("上传失败") : tr("上传失败：%1").arg(parsed.message.left(200)));
        return;
    }
    qInfo() << "upload finished, address of" << parsed.link.size() << "characters";
    emit uploaded(parsed.link);
}

// The running request, stopped and detached from this uploader.
QNetworkReply* PicGoUploader::takeReply()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return nullptr;
    m_timer->stop();
    m_reply = nullptr;
    // Disconnected first, because abort() makes the reply emit finished(), which would call back
    // into onFinished().
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    return reply;
}

void PicGoUploader::abort()
{
    if (takeReply())
        qInfo() << "upload to the image host abandoned";
}

void PicGoUploader::onTimeout()
{
    if (!takeReply())
        return;
    qWarning() << "failed upload: no answer within" << m_timeoutMs << "ms";
    emit failed(tr("图床没有响应"));
}
