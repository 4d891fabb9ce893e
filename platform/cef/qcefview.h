#pragma once
#include "platform/cef/qcefdownloaditem.h"
#include "platform/cef/qcefevent.h"
#include "platform/cef/qcefquery.h"
#include "platform/cef/qcefsetting.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QSharedPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

class QWebEnginePage;
namespace CefBridge { class Host; }
namespace CefEngine { class Download; class Page; enum class Navigation; }

// A widget that shows a web page and links it with the program: the page
// calls the program through the bridge object of the configuration
// (window.CallBridge by default) and the program sends it events, answers
// its queries and runs scripts in it. Only pages of allowed origins (see
// QCefConfig::setAllowedOrigins) may call the program or get its events.
//
// Page side:
//   CallBridge.invokeMethod(name, arg...)            -> invokeMethod
//   CallBridge.addEventListener(name, fn(arg...))     <- broadcastEvent
//   CallBridge.removeEventListener(name, fn)
//   CallBridge.query({request, onSuccess(response), onFailure(error, message)})
//                                                     -> cefQueryRequest
// Elements with the CSS "-webkit-app-region: drag" (or the attribute
// data-app-region="drag") make the draggable region; "no-drag" cuts holes.
//
// The browser behind a view starts when the view is first shown (or
// createBrowser() is called): until then navigations are remembered and
// events wait in order, and they reach the page once its bridge is up.
// Pages cannot open the engine's modal alert, confirm or prompt boxes.
class QCefView : public QWidget
{
    Q_OBJECT
public:
    // The page's top frame; the only frame the bridge serves.
    static constexpr qint64 MainFrameID = 0;
    // Error code of a failed load (the engine gives no finer reason).
    static constexpr int LoadFailed = -2;
    // Transition types of loadStart.
    enum TransitionType { TT_LINK = 0, TT_EXPLICIT = 1, TT_FORM_SUBMIT = 7, TT_RELOAD = 8,
                          TT_BACK_FORWARD = 0x01000000, TT_REDIRECT = 0x40000000 };

    QCefView(const QString& url, const QCefSetting* setting, QWidget* parent = nullptr);
    ~QCefView() override;

    int browserId() const { return m_browserId; }

    // Starts the browser of this view now (showing the view does it too).
    void createBrowser();
    bool isBrowserCreated() const { return m_page != nullptr; }
    // The address the view shows or will show once started.
    QString currentUrl() const;

    void navigateToUrl(const QString& url);
    void browserReload();
    void browserStopLoad();
    bool browserCanGoBack() const;
    bool browserCanGoForward() const;
    void browserGoBack();
    void browserGoForward();
    bool browserIsLoading() const { return m_loading; }

    // Sends the event to the page's listeners, shown or hidden. Until the
    // page's bridge is up (browser not started yet, page loading) events
    // wait, in order, and are delivered when it is. False when the page
    // shown may not receive events.
    bool broadcastEvent(const QCefEvent& event);
    // Answers a query of cefQueryRequest; a query is answered once, later
    // answers return false.
    bool responseQCefQuery(const QCefQuery& query);
    // Runs a script in the page; with a result, reportJavascriptResult
    // carries it with the context number.
    bool executeJavascript(qint64 frameId, const QString& code, const QString& url);
    bool executeJavascriptWithResult(qint64 frameId, const QString& code, const QString& url,
                                     qint64 context);

    // The engine's page; starts the browser. Null when the engine cannot be
    // loaded.
    QWebEnginePage* page();

signals:
    void loadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    // httpStatusCode is 0: the engine does not report it.
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void loadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                   const QString& errorMsg, const QString& failedUrl);
    // In view coordinates.
    void draggableRegionChanged(const QRegion& draggableRegion, const QRegion& nonDraggableRegion);
    void invokeMethod(int browserId, qint64 frameId, const QString& method,
                      const QVariantList& arguments);
    void cefQueryRequest(int browserId, qint64 frameId, const QCefQuery& query);
    void reportJavascriptResult(int browserId, qint64 frameId, qint64 context,
                                const QVariant& result);

protected:
    // A new download: call item->start() here to keep it.
    virtual void onNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item,
                                   const QString& suggestedName);
    virtual void onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool pageAllowed(const char* what);
    void onLoadStarted(CefEngine::Navigation how);
    void onLoadFinished(bool ok);
    void onDialogRefused(const char* kind, const QUrl& origin, int textLength);
    void onInvoked(const QString& method, const QVariantList& arguments);
    void onQueried(qint64 pageQueryId, const QString& request);
    void onRegions(const QVariantList& drag, const QVariantList& noDrag);
    void onBridgeReady();
    void deliverEvent(const QCefEvent& event);
    void onDownloadRequested(const std::shared_ptr<CefEngine::Download>& download);
    void updateDownload(int id);

    struct PendingQuery { qint64 pageId; quint64 generation; };

    int m_browserId = 0;
    QColor m_background;
    QString m_pendingUrl;
    bool m_bridgeReady = false;
    QList<QCefEvent> m_waitingEvents;
    bool m_waitingOverflowLogged = false;
    std::unique_ptr<CefEngine::Page> m_page;
    QWidget* m_view = nullptr;   // the page's widget
    CefBridge::Host* m_host = nullptr;
    bool m_loading = false;
    bool m_dialogLogged = false;
    quint64 m_generation = 0;
    qint64 m_nextQueryId = 0;
    QHash<qint64, PendingQuery> m_queries;
    QHash<int, QSharedPointer<QCefDownloadItem>> m_downloads;
    QSet<QString> m_refusalsLogged;
};
