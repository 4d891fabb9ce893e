// The log upload of the software settings page: a token from the admin
// server, then a multipart upload to object storage, per file.
#include "ui/systemsetting.h"

#include "base/httphelpers.h"
#include "base/logging.h"
#include "base/servicesettings.h"
#include "platform/system/machineid.h"

#include <QDate>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QTemporaryDir>

namespace {

// The first hardware address of a usable network interface, upper-cased.
QString firstHardwareAddress()
{
    // Addresses keep the order in which Qt lists the interfaces. The first that passes the filter
    // is the result; the others appear only in the debug line.
    QStringList addresses;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!i.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString mac = i.hardwareAddress().toUpper();
        if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00"))
            addresses << mac;
    }
    qDebug() << "hardware addresses" << addresses;
    // value(0) gives an empty string when no interface qualified, so deviceIdFor can end with an
    // empty id.
    return addresses.value(0);
}

// The id becomes one folder of the storage path: anything but letters,
// digits, '-', '_' and ':' is replaced.
QString pathSafe(const QString& id)
{
    QString safe = id;
    // Characters are swapped one for one, so the length stays: AB/12.é becomes AB_12__. The limit
    // of 128 matters because isLetterOrNumber also accepts letters and digits of other scripts.
    // With '/' and '.' replaced, an id can neither open a further folder nor spell a parent
    // folder.
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_')
            && c != QLatin1Char(':'))
            c = QLatin1Char('_');
    return safe;
}

// One file: a token for its storage path, then the upload.
int uploadFile(const QString& fileName, const QString& localPath, const QString& deviceId)
{
    const QString admin = ServiceSettings::adminServer();
    const QString storage = ServiceSettings::uploadUrl();
    if (admin.isEmpty() || storage.isEmpty()) {
        qWarning() << "log upload is not configured";
        return SystemSetting::UploadFailed;
    }
    // The local day comes first, then the device, and the closing slash belongs to the value. The
    // upload itself later sends the key from the token reply, not this path.
    const QString path = QStringLiteral("upload/log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QLatin1Char('/') + deviceId + QLatin1Char('/');
    HttpOutcome outcome;
    const std::string tokenReply = httpPostForm((admin + QStringLiteral("/api/package/uploadToken")).toStdString(),
                                                {{"filename", fileName.toStdString()}, {"path", path.toStdString()}},
                                                &outcome);
    // A failed transfer is logged but does not return here; the parse below decides, and an empty
    // body fails it.
    if (!outcome.transferred())
        qWarning() << "upload token request failed:" << QString::fromStdString(outcome.error);
    QJsonParseError err{};
    const QJsonDocument tokenDoc = QJsonDocument::fromJson(QByteArray::fromStdString(tokenReply), &err);
    if (err.error != QJsonParseError::NoError || !tokenDoc.isObject()) {
        qDebug() << "JSON 解析失败";
        return SystemSetting::UploadFailed;
    }
    const QJsonObject tokenObj = tokenDoc.object();
    // code and msg are for the log. What counts is whether data holds a token and a key: a missing
    // data member turns into an empty object and fails the check below.
    qDebug() << "code:" << tokenObj.value(QStringLiteral("code")).toInt();
    qDebug() << "msg:" << tokenObj.value(QStringLiteral("msg")).toString();
    const QJsonObject data = tokenObj.value(QStringLiteral("data")).toObject();
    const QString token = data.value(QStringLiteral("token")).toString();
    const QString key = data.value(QStringLiteral("key")).toString();
    if (token.isEmpty() || key.isEmpty()) {
        qWarning() << "upload token reply without token or key";
        return SystemSetting::UploadFailed;
    }

    qDebug() << "upload file" << QFileInfo(localPath).absoluteFilePath();
    // A vanished file gets its own result, so it can be told from a failed transfer.
    if (!QFile::exists(localPath)) {
        qDebug() << "文件不存在";
        return SystemSetting::NoLogFile;
    }
    const std::string uploadReply = httpPostMultipart(
        storage.toStdString(),
        {{"token", token.toStdString()}, {"file", localPath.toStdString()}, {"key", key.toStdString()}}, {},
        &outcome);
    const QJsonDocument uploadDoc = QJsonDocument::fromJson(QByteArray::fromStdString(uploadReply), &err);
    if (err.error != QJsonParseError::NoError || !uploadDoc.isObject()) {
        qDebug() << "JSON 解析失败" << "status" << outcome.status << QString::fromStdString(outcome.error);
        return SystemSetting::UploadFailed;
    }
    const QJsonObject uploadObj = uploadDoc.object();
    // The storage confirms a stored file by naming both hash and key. Any other JSON object is a
    // refusal, logged up to 512 characters.
    if (!uploadObj.contains(QStringLiteral("hash")) || !uploadObj.contains(QStringLiteral("key"))) {
        qDebug() << "upload rejected:" << QString::fromStdString(uploadReply).left(512);
        return SystemSetting::UploadFailed;
    }
    return SystemSetting::UploadSucceeded;
}

} // namespace

QString SystemSetting::getMachineUuid()
{
    return platform::machineUuid();
}

QString SystemSetting::deviceIdFor(const QString& deviceSerial)
{
    // A disconnected mouse leaves "unknown" as its serial: not an id.
    const QString serial = deviceSerial.trimmed();
    // The serial wins, then the machine's uuid, then a hardware address. A serial such as "
    // Unknown " is trimmed and matched in any case, so it falls through to the uuid.
    if (!serial.isEmpty() && serial.compare(QLatin1String("unknown"), Qt::CaseInsensitive) != 0)
        return pathSafe(serial);
    const QString uuid = getMachineUuid();
    if (!uuid.isEmpty())
        return uuid;
    return pathSafe(firstHardwareAddress());
}

int SystemSetting::logUpload(const QString& deviceSerial, bool withRecording)
{
    qDebug() << "logUpload" << ": 1";
    // A copy taken between two log lines: the file handler keeps writing
    // Log.txt meanwhile and is never switched.
    QTemporaryDir dir;
    // The copy lives in a temporary directory that dir deletes on leaving this function, so its
    // upload has to finish before the return.
    const QString snapshot = dir.filePath(QStringLiteral("Log.txt"));
    if (!dir.isValid() || !copyLogFile(snapshot)) {
        qDebug() << "file is not exist";
        return NoLogFile;
    }
    const QString deviceId = deviceIdFor(deviceSerial);
    // The result of the log alone decides what is returned. The recording is tried only after the
    // log succeeded, under the same device id.
    const int result = uploadFile(QStringLiteral("Log.txt"), snapshot, deviceId);
    if (result != UploadSucceeded)
        return result;

    const QString recording = QStringLiteral("sound.pcm");
    if (withRecording && QFile::exists(recording)) {
        QFile f(recording);
        // Opening is just a test that the file can be read; it is closed again because uploadFile
        // works from the path.
        if (!f.open(QIODevice::ReadOnly)) {
            qDebug() << "无法打开文件！";
        } else {
            f.close();
            // The log is already up: a failure here is only logged.
            if (uploadFile(recording, recording, deviceId) != UploadSucceeded)
                qDebug() << "recording upload failed";
        }
    } else {
        qDebug() << "recording not uploaded" << (withRecording ? "(none)" : "(not agreed)");
    }
    return UploadSucceeded;
}
