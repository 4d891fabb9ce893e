/*
 * Runs an OCR request from the image file to a signal with the recognised text. prepare() checks
 * the settings and loads the image, post() sends what the caller built, and onOcrFinished passes a
 * successful reply on to the parser. The parser tells the two services' replies apart by their
 * top-level keys and returns a status, which parseOcrResponse turns into signals. The static
 * parsing functions use no member state, so they can be called without a client or a network.
 */
#include "cloud/ocrclient.h"

#include "base/servicesettings.h"
#include "cloud/servicefailure.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {
// Shared by all clients and read in post(): a new value applies to the next request sent, not to
// one already on its way.
int g_transferTimeoutMs = OcrClient::kTransferTimeoutMs;
}

void OcrClient::setDefaultTransferTimeout(int ms)
{
    g_transferTimeoutMs = ms;
}

OcrClient::OcrClient(QObject* parent)
    : QObject(parent)
{
}

void OcrClient::setAppInfo(const QString& appId, const QString& apiKey, const QString& apiSecret)
{
    this->appId = appId;
    this->apiKey = apiKey;
    this->apiSecret = apiSecret;
}

void OcrClient::setFilePath(const QString& path)
{
    qDebug().noquote() << "filePath: " << path;
    filePath = path;
}

// `image` is written only on success. An empty file that can be opened also counts as success and
// gives an empty array. `openWarning` is log text only; the user reads the translated sentence.
bool OcrClient::prepare(bool credentialsSet, QByteArray* image, const char* openWarning)
{
    if (!credentialsSet || filePath.isEmpty()) {
        qWarning().noquote() << "App info or image file path is not set.";
        failLater(tr("文字识别服务未配置"));
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QString::fromLatin1(openWarning).trimmed() << filePath;
        failLater(tr("无法读取图片文件"));
        return false;
    }
    *image = file.readAll();
    file.close();
    return true;
}

// Changes the caller's request: the TLS configuration and the time bound are set here, so values
// the caller set for them are overwritten. URL and headers must be complete before the call.
void OcrClient::post(QNetworkRequest& request, const QByteArray& body)
{
    // TLS 1.2 or later, the peer verified against the system's CAs (and the
    // extra CA of service.ini).
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    request.setTransferTimeout(g_transferTimeoutMs);
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        connect(manager, &QNetworkAccessManager::finished, this, &OcrClient::onOcrFinished);
    }
    manager->post(request, body);
}

// Called directly once a reply has arrived, since the event loop is already running then. Failures
// found before sending go through failLater instead.
void OcrClient::fail(const QString& message)
{
    emit ocrError(message);
    emit ocrFinished(QString());
}

void OcrClient::failLater(const QString& message)
{
    // Always answer through the event loop, as a sent request would.
    QPointer<OcrClient> self(this);
    // With `this` as the context object, Qt drops the call if the client is destroyed first. The
    // message is captured by value because the caller's string may be gone by then.
    QTimer::singleShot(0, this, [self, message] {
        if (self)
            self->fail(message);
    });
}

void OcrClient::onOcrFinished(QNetworkReply* reply)
{
    // Deletion waits for the event loop, so the reply can still be read below, and every return
    // path is covered.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // The error string would name the signed URL: log codes and lengths.
        qWarning().noquote() << "OCR request failed: body length" << reply->readAll().size();
        fail(servicefailure::reportReply("OCR", reply));
        return;
    }
    parseOcrResponse(reply);
}

void OcrClient::parseOcrResponse(QNetworkReply* reply)
{
    const QByteArray body = reply->readAll();
    qDebug().noquote() << "OCR Response: length" << body.size();
    const Parsed parsed = parseOcrBody(body);
    switch (parsed.status) {
    case Parsed::Ok:
        // An empty text is also a success here: no ocrError is emitted for an image without words.
        emit ocrFinished(parsed.text);
        return;
    case Parsed::NotJson:
        qWarning().noquote() << "JSON parse error:" << parsed.message;
        fail(servicefailure::report("OCR", servicefailure::Kind::ServiceError, QStringLiteral("reply not JSON")));
        return;
    case Parsed::HeaderError:
        // The service's message is cut to 200 characters for the log and is not shown to the user.
        qWarning().noquote() << "Header error: code =" << parsed.code << ", message =" << parsed.message.left(200);
        fail(servicefailure::report("OCR", servicefailure::ofIflytekCode(parsed.code), QStringLiteral("code %1").arg(parsed.code)));
        return;
    case Parsed::BadPayload:
        qWarning().noquote() << "Failed to parse decoded text:" << parsed.message;
        fail(servicefailure::report("OCR", servicefailure::Kind::ServiceError, QStringLiteral("payload not JSON")));
        return;
    }
}

// Accepts both reply shapes: "header" with "payload", or "regions". JSON with neither key, or
// whose top level is not an object, gives Ok with an empty text.
OcrClient::Parsed OcrClient::parseOcrBody(const QByteArray& body)
{
    Parsed result;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError) {
        result.status = Parsed::NotJson;
        result.message = err.errorString();
        return result;
    }
    const QJsonObject root = doc.object();
    if (root.contains(QLatin1String("header"))) {
        const QJsonObject header = root.value(QLatin1String("header")).toObject();
        const int code = header.value(QLatin1String("code")).toInt();
        const QString message = header.value(QLatin1String("message")).toString();
        // Both fields must say success. A missing code reads as 0 and a missing message as an
        // empty string, so a header without a message is an error with code 0.
        if (code != 0 || message != QLatin1String("success")) {
            result.status = Parsed::HeaderError;
            result.code = code;
            result.message = message;
            return result;
        }
        if (root.contains(QLatin1String("payload"))) {
            bool ok = true;
            result.text = decodeWholeText(root.value(QLatin1String("payload")).toObject(), &ok);
            if (!ok) {
                result.status = Parsed::BadPayload;
                result.message = QStringLiteral("decoded text is not JSON");
                return result;
            }
        }
    }
    if (root.contains(QLatin1String("regions")))
        result.text += joinRegionWords(root.value(QLatin1String("regions")).toArray());
    return result;
}

// A payload without "text", or decoded JSON without "whole_text", gives an empty string and leaves
// `ok` true.
QString OcrClient::decodeWholeText(const QJsonObject& payload, bool* ok)
{
    if (ok)
        *ok = true;
    const QJsonObject res = payload.value(QLatin1String("recognizeDocumentRes")).toObject();
    if (!res.contains(QLatin1String("text")))
        return QString();
    // fromBase64 skips characters that are not Base64 instead of failing, so damaged data shows up
    // only in the JSON parse below.
    const QByteArray decoded = QByteArray::fromBase64(res.value(QLatin1String("text")).toString().toUtf8());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(decoded, &err);
    if (err.error != QJsonParseError::NoError) {
        if (ok)
            *ok = false;
        return QString();
    }
    return doc.object().value(QLatin1String("whole_text")).toString();
}

// Line and region breaks become blanks: the words "Hello", "world" on one line and "again" on the
// next give "Hello world again". Entries without "lines" or "words" are skipped.
QString OcrClient::joinRegionWords(const QJsonArray& regions)
{
    QString text;
    for (const QJsonValue& region : regions) {
        const QJsonObject r = region.toObject();
        if (!r.contains(QLatin1String("lines")))
            continue;
        for (const QJsonValue& line : r.value(QLatin1String("lines")).toArray()) {
            const QJsonObject l = line.toObject();
            if (!l.contains(QLatin1String("words")))
                continue;
            for (const QJsonValue& word : l.value(QLatin1String("words")).toArray())
                text += word.toObject().value(QLatin1String("text")).toString() + QLatin1Char(' ');
        }
    }
    // Each word was added with a blank after it; this removes the last one.
    return text.trimmed();
}
