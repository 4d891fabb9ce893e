#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

class QCefConfig;

// The pieces behind the page bridge that need no browser: origin checks,
// engine switches, language tags and the page script.
namespace CefBridge {

// True for local pages (file:, qrc:, http(s) on a loopback host) and for
// pages whose scheme, host and port equal those of one of the addresses.
bool isOriginAllowed(const QUrl& pageUrl, const QStringList& allowedAddresses);
// "scheme://host:port" of a page, for log lines (no path or query).
QString originText(const QUrl& pageUrl);

// "zh_CN, en_US" as "zh-CN,en-US".
QString languageTags(const QString& list);

// Engine switches for the configuration: its own switches, and no sandbox
// when running as root, no GPU where there is none.
QStringList engineSwitches(const QCefConfig& config, bool runningAsRoot, bool gpuPresent);

// The script every page of a view gets: it defines window.<bridgeName>.
QString pageScript(const QString& bridgeName);

// The object a view registers on its page's web channel. The page script
// wraps it; calls from the page arrive on the GUI thread.
class Host : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void invoke(const QString& method, const QVariantList& arguments) { emit invoked(method, arguments); }
    void query(double id, const QString& request) { emit queried(qint64(id), request); }
    void regions(const QVariantList& drag, const QVariantList& noDrag) { emit regionsReported(drag, noDrag); }
    // The page listens for events now.
    void ready() { emit bridgeReady(); }

signals:
    // To the page.
    void eventRaised(const QString& name, const QVariantList& arguments);
    void queryAnswered(double id, bool success, const QString& response, int error);
    // To the view.
    void invoked(const QString& method, const QVariantList& arguments);
    void queried(qint64 id, const QString& request);
    void regionsReported(const QVariantList& drag, const QVariantList& noDrag);
    void bridgeReady();
};

} // namespace CefBridge
