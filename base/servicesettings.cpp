#include "base/servicesettings.h"

#include "base/appdir.h"
#include "base/stringini.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QSslCertificate>

namespace ServiceSettings {

QString filePath()
{
    return appDir() + QStringLiteral("/service.ini");
}

QString value(const QString& key, const QString& defaultValue)
{
    QSettings s(filePath(), stringini::format());
    const QString v = s.value(key).toString().trimmed();
    return v.isEmpty() ? defaultValue : v;
}

QString adminServer() { return value(QStringLiteral("maker/adminServer")); }
QString contentServer() { return value(QStringLiteral("maker/contentServer")); }
QString uploadUrl() { return value(QStringLiteral("maker/uploadUrl")); }
QString helpSite() { return value(QStringLiteral("maker/helpSite")); }
QString aiWebApp() { return value(QStringLiteral("maker/aiWebApp")); }
QString aiNavPage() { return value(QStringLiteral("maker/aiNavPage")); }
QString meetingSite() { return value(QStringLiteral("maker/meetingSite")); }
QString cloudSite() { return value(QStringLiteral("maker/cloudSite")); }
QString updateProductKey() { return value(QStringLiteral("maker/updateProductKey")); }
QString imageHost() { return value(QStringLiteral("capture/imageHost"), QStringLiteral("127.0.0.1:36677")); }

namespace {
QString filePathValue(const QString& key)
{
    const QString f = value(key);
    if (f.isEmpty())
        return f;
    return QFileInfo(f).isRelative() ? QDir(appDir()).absoluteFilePath(f) : f;
}
} // namespace

QString updatePublisher() { return value(QStringLiteral("update/publisher")); }
QString updateCaFile() { return filePathValue(QStringLiteral("update/caFile")); }

QString caFile()
{
    return filePathValue(QStringLiteral("tls/caFile"));
}

namespace {
// The system's CAs plus the extra CA file's certificates. Reading and parsing
// the system's CAs takes a good part of a second's CPU on a slow machine, and
// every connection asks for the configuration (a voice hold opens one on the
// GUI thread), so the list is made once and again only when the extra file
// changes. Empty when the file holds no certificate.
QList<QSslCertificate> caCertificatesWith(const QString& extraPath)
{
    struct Cache {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QList<QSslCertificate> certificates;
    };
    static QMutex mutex;
    static Cache cache;

    const QFileInfo info(extraPath);
    QMutexLocker lock(&mutex);
    if (cache.path == extraPath && cache.modified == info.lastModified() && cache.size == info.size())
        return cache.certificates;
    cache = Cache{extraPath, info.lastModified(), info.size(), {}};
    const auto extra = QSslCertificate::fromPath(extraPath, QSsl::Pem);
    if (extra.isEmpty())
        return {};
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    cache.certificates = system + extra;
    return cache.certificates;
}
} // namespace

QSslConfiguration sslConfiguration()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString ca = caFile();
    if (!ca.isEmpty()) {
        const auto cas = caCertificatesWith(ca);
        if (!cas.isEmpty())
            conf.setCaCertificates(cas);
    }
    return conf;
}

void applyTlsDefaults()
{
    QSslConfiguration::setDefaultConfiguration(sslConfiguration());
}

} // namespace ServiceSettings
