#include "platform/cef/cefbridge.h"

#include "platform/cef/qcefconfig.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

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
    static const char shim[] = R"JS(
  var bridgeName = %1;
  if (window[bridgeName]) return;
  var host = null, waiting = [], listeners = {}, queries = {}, nextQuery = 1;
  function whenReady(fn) { if (host) fn(); else waiting.push(fn); }
  function listFor(name) { return listeners.hasOwnProperty(name) ? listeners[name] : (listeners[name] = []); }
  var bridge = {
    invokeMethod: function (method) {
      var args = Array.prototype.slice.call(arguments, 1);
      whenReady(function () { host.invoke(String(method), args); });
    },
    addEventListener: function (name, listener) {
      if (typeof listener === "function" && listFor(String(name)).indexOf(listener) < 0)
        listFor(String(name)).push(listener);
    },
    removeEventListener: function (name, listener) {
      var list = listFor(String(name)), i = list.indexOf(listener);
      if (i >= 0) list.splice(i, 1);
    },
    query: function (q) {
      q = q || {};
      var id = nextQuery++;
      queries[id] = q;
      whenReady(function () { host.query(id, String(q.request === undefined ? "" : q.request)); });
      return id;
    }
  };
  Object.freeze(bridge);
  Object.defineProperty(window, bridgeName, { value: bridge, writable: false, configurable: false });

  function regionOf(el) {
    var v = "";
    try { v = getComputedStyle(el).getPropertyValue("-webkit-app-region"); } catch (e) {}
    if (!v || v === "none") v = el.getAttribute("data-app-region") || "";
    return v.trim();
  }
  var lastRegions = "";
  function reportRegions() {
    if (!host || !document.body) return;
    var drag = [], noDrag = [];
    var all = document.body.getElementsByTagName("*");
    for (var i = 0; i < all.length; ++i) {
      var kind = regionOf(all[i]);
      if (kind !== "drag" && kind !== "no-drag") continue;
      var r = all[i].getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) continue;
      (kind === "drag" ? drag : noDrag).push([r.left, r.top, r.width, r.height]);
    }
    var text = JSON.stringify([drag, noDrag]);
    if (text === lastRegions) return;
    lastRegions = text;
    host.regions(drag, noDrag);
  }
  var regionTimer = null;
  function scheduleRegions() {
    if (regionTimer !== null) return;
    regionTimer = setTimeout(function () { regionTimer = null; reportRegions(); }, 50);
  }

  function connect() {
    if (!(window.qt && window.qt.webChannelTransport)) { setTimeout(connect, 10); return; }
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      host = channel.objects[bridgeName];
      if (!host) return;
      host.eventRaised.connect(function (name, args) {
        listFor(name).slice().forEach(function (listener) {
          try { listener.apply(window, args || []); } catch (e) { console.error(e); }
        });
      });
      host.queryAnswered.connect(function (id, success, response, error) {
        var q = queries[id];
        if (!q) return;
        delete queries[id];
        try {
          if (success) { if (typeof q.onSuccess === "function") q.onSuccess(response); }
          else if (typeof q.onFailure === "function") q.onFailure(error, response);
        } catch (e) { console.error(e); }
      });
      var now = waiting; waiting = [];
      now.forEach(function (fn) { fn(); });
      scheduleRegions();
      new MutationObserver(scheduleRegions).observe(document, { subtree: true, childList: true, attributes: true });
      window.addEventListener("resize", scheduleRegions);
      window.addEventListener("scroll", scheduleRegions, true);
    });
  }
  connect();
)JS";
    // The name is written as a JSON string so no name can break the script.
    const QByteArray quoted = QJsonDocument(QJsonArray{bridgeName}).toJson(QJsonDocument::Compact);
    const QString nameLiteral = QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QStringLiteral("(function () {\n%1\n%2\n})();\n")
        .arg(channel, QString::fromUtf8(shim).arg(nameLiteral));
}

} // namespace CefBridge
