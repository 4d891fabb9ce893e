#include "platform/cef/cefbridge.h"

#include "platform/cef/qcefconfig.h"

#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

// The page script is a resource of this static library: registering it
// here keeps it from being dropped by the linker. (Not inside a namespace.)
static void initCefResources()
{
    Q_INIT_RESOURCE(cef);
}

namespace CefBridge {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl addressUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed);
    if (url.scheme().isEmpty() || url.host().isEmpty())
        url = QUrl(QStringLiteral("https://") + trimmed);
    return url;
}

} // namespace

bool isOriginAllowed(const QUrl& pageUrl, const QStringList& allowedAddresses)
{
    if (!pageUrl.isValid())
        return false;
    const QString scheme = pageUrl.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (pageUrl.host().isEmpty())
        return false;
    if (isLoopbackHost(pageUrl.host()))
        return true;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    for (const QString& address : allowedAddresses) {
        const QUrl allowed = addressUrl(address);
        if (!allowed.isValid() || allowed.host().isEmpty())
            continue;
        const QString allowedScheme = allowed.scheme().toLower();
        const int allowedDefault = allowedScheme == QLatin1String("https") ? 443 : 80;
        if (allowedScheme == scheme
            && allowed.host().compare(pageUrl.host(), Qt::CaseInsensitive) == 0
            && allowed.port(allowedDefault) == pageUrl.port(defaultPort))
            return true;
    }
    return false;
}

QString originText(const QUrl& pageUrl)
{
    if (pageUrl.host().isEmpty())
        return pageUrl.scheme() + QLatin1Char(':');
    return pageUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                            | QUrl::RemoveUserInfo)
        .toString();
}

QString languageTags(const QString& list)
{
    QStringList tags;
    for (QString part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        const int q = part.indexOf(QLatin1Char(';'));
        const QString weight = q >= 0 ? part.mid(q) : QString();
        QString tag = (q >= 0 ? part.left(q) : part).replace(QLatin1Char('_'), QLatin1Char('-'));
        if (!tag.isEmpty())
            tags << tag + weight;
    }
    return tags.join(QLatin1Char(','));
}

QStringList engineSwitches(const QCefConfig& config, bool runningAsRoot, bool gpuPresent)
{
    QStringList out;
    for (const auto& s : config.commandLineSwitches()) {
        if (s.first.isEmpty())
            continue;
        out << (s.second.isEmpty() ? QStringLiteral("--%1").arg(s.first)
                                   : QStringLiteral("--%1=%2").arg(s.first, s.second));
    }
    if (runningAsRoot)
        out << QStringLiteral("--no-sandbox");
    if (!gpuPresent)
        out << QStringLiteral("--disable-gpu");
    return out;
}

QString pageScript(const QString& bridgeName)
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString channel;
    if (channelScript.open(QIODevice::ReadOnly))
        channel = QString::fromUtf8(channelScript.readAll());

    // Calls made before the channel is up wait in a list. Draggable areas
    // are elements whose -webkit-app-region (or data-app-region) is "drag";
    // "no-drag" areas inside them are cut out. They are reported in CSS
    // pixels relative to the viewport whenever they change.
    initCefResources();
    QFile shimFile(QStringLiteral(":/platform/cef/callbridge.js"));
    QString shim;
    if (shimFile.open(QIODevice::ReadOnly))
        shim = QString::fromUtf8(shimFile.readAll());
    else
        qWarning() << "CallBridge: page script missing";
    // The name is written as a JSON string so no name can break the script.
    const QByteArray quoted = QJsonDocument(QJsonArray{bridgeName}).toJson(QJsonDocument::Compact);
    const QString nameLiteral = QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QStringLiteral("(function () {\n%1\n%2\n})();\n")
        .arg(channel, shim.replace(QStringLiteral("/*BRIDGE_NAME*/null"), nameLiteral));
}

} // namespace CefBridge
