/*
 * Shows a web page inside a widget and carries calls, queries, events, scripts and downloads
 * between that page and the program. Construction only prepares the widget; createBrowser builds
 * the bridge host and then the page, and until then navigation is remembered and events wait. Page
 * messages arrive through the host, pass the origin check in pageAllowed and leave as signals,
 * while program events and query answers go back through the same host. Each load start resets the
 * state tied to the previous document: bridge readiness, open queries and the once-per-load log
 * marks.
 */
#include "platform/cef/qcefview.h"

#include "platform/cef/cefbridge.h"
#include "platform/cef/cefengine.h"
#include "platform/cef/qcefcontext.h"

#include <QChildEvent>
#include <QDebug>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Incremented before use, so the first view gets number 1 and no view carries 0.
int s_nextBrowserId = 0;

const QCefConfig& activeConfig()
{
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no context.
    static const QCefConfig fallback;
    const QCefContext* context = QCefContext::instance();
    return context ? *context->cefConfig() : fallback;
}

// The engine with the context's profile (without a context: the engine's
// default profile).
CefEngine::Engine* activeEngine()
{
    // Can be null; createBrowser then leaves the view without a page.
    QCefContext* context = QCefContext::instance();
    return context ? context->startBrowser() : CefEngine::engine();
}

// Without a context the address is judged against an empty list of allowed origins.
bool originAllowed(const QUrl& url)
{
    const QCefContext* context = QCefContext::instance();
    return context ? context->isOriginAllowed(url) : CefBridge::isOriginAllowed(url, {});
}

// Kinds without a case of their own count as explicit navigation.
int transitionFor(CefEngine::Navigation how)
{
    using CefEngine::Navigation;
    switch (how) {
    case Navigation::Link: return QCefView::TT_LINK;
    case Navigation::FormSubmitted: return QCefView::TT_FORM_SUBMIT;
    case Navigation::BackForward: return QCefView::TT_BACK_FORWARD;
    case Navigation::Reload: return QCefView::TT_RELOAD;
    case Navigation::Redirect: return QCefView::TT_REDIRECT;
    default: return QCefView::TT_EXPLICIT;
    }
}

// A page rectangle [x, y, width, height] in CSS pixels, as view pixels.
// Anything else from the page gives an empty rectangle.
QRect viewRect(const QVariant& value, double zoom)
{
    // The value comes from the page, so its shape and each number are checked before use. The
    // limit of 1e6 also keeps the conversions to int in range at ordinary zoom factors.
    const QVariantList r = value.toList();
    if (r.size() != 4)
        return {};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = r.at(i).toDouble(&ok);
        if (!ok || !std::isfinite(v[i]) || std::fabs(v[i]) > 1e6)
            return {};
    }
    // Edges round outwards so that partly covered pixels belong to the rectangle. With [10.2, 0,
    // 20, 5] at zoom 1.5 the edges 15.3, 0, 45.3 and 7.5 become 15, 0, 46 and 8.
    const int left = int(std::floor(v[0] * zoom));
    const int top = int(std::floor(v[1] * zoom));
    const int right = int(std::ceil((v[0] + v[2]) * zoom));
    const int bottom = int(std::ceil((v[1] + v[3]) * zoom));
    // QRect's corner points are inclusive, hence the -1: the example runs from (15, 0) to (45, 7),
    // 31 by 8 pixels.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Only the first 1000 entries count, which bounds the work a page can cause. Malformed entries and
// those without area are skipped, not treated as errors.
QRegion viewRegion(const QVariantList& rects, double zoom)
{
    QRegion region;
    for (const QVariant& r : rects.mid(0, 1000)) {
        const QRect rect = viewRect(r, zoom);
        if (rect.isValid())
            region += rect;
    }
    return region;
}

} // namespace

// No engine is touched here; the address waits in m_pendingUrl until createBrowser.
QCefView::QCefView(const QString& url, const QCefSetting* setting, QWidget* parent)
    : QWidget(parent), m_browserId(++s_nextBrowserId), m_pendingUrl(url)
{
    // Queued connections can only carry a QCefQuery argument once its type is registered.
    qRegisterMetaType<QCefQuery>("QCefQuery");
    QColor background = setting ? setting->backgroundColor() : QColor();
    // A missing setting or an invalid colour in it falls back to the configuration's colour; if
    // that is invalid too, the palette stays as it is.
    if (!background.isValid())
        background = activeConfig().backgroundColor();
    m_background = background;
    // The view's colour until the page paints.
    if (m_background.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, m_background);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Runs on every show, but createBrowser returns at once when the page exists.
void QCefView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    createBrowser();
}

QString QCefView::currentUrl() const
{
    // Before the start this gives the remembered address, completed the way navigateToUrl will
    // complete it. Afterwards the requested address wins over the page's own, so a load under way
    // or failed still shows its target.
    if (!m_page)
        return m_pendingUrl.isEmpty() ? QString() : QUrl::fromUserInput(m_pendingUrl).toString();
    return m_page->requestedUrl().isEmpty() ? m_page->url().toString() : m_page->requestedUrl().toString();
}

// Safe to repeat: an existing page is kept. When no engine is available nothing has changed yet,
// m_pendingUrl included, so a later call can try again.
void QCefView::createBrowser()
{
    if (m_page)
        return;
    CefEngine::Engine* engine = activeEngine();
    if (!engine)
        return;
    const QCefConfig& config = activeConfig();

    // The bridge: a channel object under the configured name, and the
    // script that wraps it in every document of the top frame.
    CefEngine::PageOptions options;
    options.background = m_background;
    options.bridgeName = config.bridgeObjectName().isEmpty() ? QStringLiteral("CallBridge")
                                                             : config.bridgeObjectName();
    options.bridgeScript = CefBridge::pageScript(options.bridgeName);
    // A child of the view, so it lives until the base class destructor, after the destructor body
    // has ended the page. It is connected before the page exists, so no early message is missed.
    m_host = new CefBridge::Host(this);
    options.bridgeHost = m_host;
    connect(m_host, &CefBridge::Host::invoked, this, &QCefView::onInvoked);
    connect(m_host, &CefBridge::Host::queried, this, &QCefView::onQueried);
    connect(m_host, &CefBridge::Host::regionsReported, this, &QCefView::onRegions);
    connect(m_host, &CefBridge::Host::bridgeReady, this, &QCefView::onBridgeReady);

    // The page ends in the destructor, before anything its handlers use.
    CefEngine::PageEvents events;
    events.loadStarted = [this](CefEngine::Navigation how) { onLoadStarted(how); };
    events.loadFinished = [this](bool ok) { onLoadFinished(ok); };
    events.dialogRefused = [this](const char* kind, const QUrl& origin, int textLength) {
        onDialogRefused(kind, origin, textLength);
    };
    events.downloadRequested = [this](const std::shared_ptr<CefEngine::Download>& download) {
        onDownloadRequested(download);
    };
    m_page = engine->createPage(this, options, std::move(events));
    m_view = m_page->widget();
    layout()->addWidget(m_view);
    // Lets eventFilter notice the child widgets the engine adds to the page's widget.
    m_view->installEventFilter(this);

    // m_page is set by now, so navigateToUrl loads the address instead of storing it again.
    // Clearing the member first leaves the page as the single source for currentUrl.
    const QString url = m_pendingUrl;
    m_pendingUrl.clear();
    if (!url.isEmpty())
        navigateToUrl(url);
}

// All state is reset before the signals go out, so a slot that asks the view sees the new load.
// m_waitingEvents is deliberately not cleared: those events are meant for the page now coming up.
void QCefView::onLoadStarted(CefEngine::Navigation how)
{
    // Marks queries of earlier documents as outdated. m_nextQueryId keeps counting, so an old id
    // cannot match a new query.
    ++m_generation;
    m_queries.clear();
    m_refusalsLogged.clear();
    m_bridgeReady = false;
    m_dialogLogged = false;
    m_loading = true;
    emit loadingStateChanged(m_browserId, true, browserCanGoBack(), browserCanGoForward());
    emit loadStart(m_browserId, MainFrameID, true, transitionFor(how));
}

// The loading flag drops before the signals, and loadingStateChanged comes after loadEnd or
// loadError.
void QCefView::onLoadFinished(bool ok)
{
    m_loading = false;
    if (ok) {
        emit loadEnd(m_browserId, MainFrameID, true, 0);
    } else {
        const QString failed = m_page->requestedUrl().toString();
        // The log gets only the origin, while the signal carries the full address.
        qDebug() << "QCefView: load failed," << CefBridge::originText(m_page->requestedUrl());
        emit loadError(m_browserId, MainFrameID, true, LoadFailed, QStringLiteral("net::ERR_FAILED"), failed);
    }
    emit loadingStateChanged(m_browserId, false, browserCanGoBack(), browserCanGoForward());
}

// One line per page load, with the length of the text but not the text itself.
void QCefView::onDialogRefused(const char* kind, const QUrl& origin, int textLength)
{
    if (m_dialogLogged)
        return;
    m_dialogLogged = true;
    qInfo().noquote() << QStringLiteral("QCefView: no %1 box for page %2 (text length %3)")
                             .arg(QLatin1String(kind), CefBridge::originText(origin))
                             .arg(textLength);
}

QCefView::~QCefView()
{
    // The page goes before the host it uses.
    m_page.reset();
    m_view = nullptr;
}

// Can start the browser as a side effect, even for a hidden view.
QWebEnginePage* QCefView::page()
{
    createBrowser();
    return m_page ? m_page->page() : nullptr;
}

void QCefView::navigateToUrl(const QString& url)
{
    // Only the latest address is kept: a second call before the start replaces the first.
    if (!m_page) {
        m_pendingUrl = url;
        return;
    }
    m_page->load(QUrl::fromUserInput(url));
}

void QCefView::browserReload()
{
    // Not started yet: the first load is still to come.
    if (m_page)
        m_page->trigger(CefEngine::Page::Reload);
}

// Before the start this does nothing, and the remembered address will still be loaded.
void QCefView::browserStopLoad()
{
    if (m_page)
        m_page->trigger(CefEngine::Page::Stop);
}

bool QCefView::browserCanGoBack() const
{
    return m_page && m_page->canGoBack();
}

bool QCefView::browserCanGoForward() const
{
    return m_page && m_page->canGoForward();
}

void QCefView::browserGoBack()
{
    if (m_page)
        m_page->trigger(CefEngine::Page::Back);
}

void QCefView::browserGoForward()
{
    if (m_page)
        m_page->trigger(CefEngine::Page::Forward);
}

// Checks the page's present address on each call, so a navigation takes effect without any cached
// verdict. The text in what is also the key for logging: ten refused calls and one refused query
// in a load give two warnings.
bool QCefView::pageAllowed(const char* what)
{
    if (!m_page)
        return false;
    if (originAllowed(m_page->url()))
        return true;
    // Logged once per kind and page load, so a page cannot flood the log.
    if (!m_refusalsLogged.contains(QLatin1String(what))) {
        m_refusalsLogged.insert(QLatin1String(what));
        qWarning().noquote() << QStringLiteral("QCefView: refused %1 of page %2")
                                    .arg(QLatin1String(what), CefBridge::originText(m_page->url()));
    }
    return false;
}

// Three outcomes: sent at once when the bridge is up, refused for a page that may not receive
// events, or queued. True therefore means sent or queued, not that a listener has run.
bool QCefView::broadcastEvent(const QCefEvent& event)
{
    if (event.eventName().isEmpty())
        return false;
    if (m_page && m_bridgeReady) {
        if (!pageAllowed("event"))
            return false;
        emit m_host->eventRaised(event.eventName(), event.arguments());
        return true;
    }
    // A page of a refused origin on show gets nothing, not even later.
    if (m_page && !m_page->url().isEmpty() && !m_loading && !pageAllowed("event"))
        return false;
    // Kept in order for the page to come; a page that never comes up
    // cannot make the list grow without end.
    constexpr int kMaxWaiting = 1000;
    // At 1000 waiting events the oldest makes room, so the newest 1000 survive. The warning
    // appears once until the next delivery resets the flag.
    if (m_waitingEvents.size() >= kMaxWaiting) {
        m_waitingEvents.removeFirst();
        if (!m_waitingOverflowLogged) {
            m_waitingOverflowLogged = true;
            qWarning() << "QCefView: page not ready, oldest waiting events dropped";
        }
    }
    m_waitingEvents << event;
    return true;
}

// Called when the page's bridge has come up; from here broadcastEvent sends directly.
void QCefView::onBridgeReady()
{
    m_bridgeReady = true;
    if (m_waitingEvents.isEmpty())
        return;
    // The list is emptied before anything is sent, and the loop runs over a copy, so a slot that
    // calls back into the view cannot disturb it. If the origin is refused, the waiting events are
    // dropped for good.
    const QList<QCefEvent> waiting = m_waitingEvents;
    m_waitingEvents.clear();
    m_waitingOverflowLogged = false;
    if (!pageAllowed("event")) {
        qWarning() << "QCefView:" << waiting.size() << "waiting events not given to the page";
        return;
    }
    for (const QCefEvent& event : waiting)
        emit m_host->eventRaised(event.eventName(), event.arguments());
}

void QCefView::onInvoked(const QString& method, const QVariantList& arguments)
{
    if (!pageAllowed("call"))
        return;
    emit invokeMethod(m_browserId, MainFrameID, method, arguments);
}

// The program sees an id of the view's own, unique across page loads, while the page's number is
// kept for the answer. A refused query is answered at once with error -1, so the page is not left
// waiting.
void QCefView::onQueried(qint64 pageQueryId, const QString& request)
{
    if (!pageAllowed("query")) {
        emit m_host->queryAnswered(double(pageQueryId), false, QStringLiteral("not allowed"), -1);
        return;
    }
    const qint64 id = ++m_nextQueryId;
    // Stored before the signal, because a slot may call responseQCefQuery straight away.
    m_queries.insert(id, {pageQueryId, m_generation});
    emit cefQueryRequest(m_browserId, MainFrameID, QCefQuery(id, request));
}

// False for an unknown id, a query already answered, or one whose document has been replaced. A
// query handed back without setResponseResult counts as a failure with an empty response and error
// 0.
bool QCefView::responseQCefQuery(const QCefQuery& query)
{
    const auto it = m_queries.constFind(query.id());
    if (it == m_queries.constEnd())
        return false;
    const PendingQuery pending = *it;
    // Removed before the answer is sent, so a repeated answer finds nothing.
    m_queries.erase(it);
    if (pending.generation != m_generation)
        return false;
    emit m_host->queryAnswered(double(pending.pageId), query.result(), query.response(),
                               query.error());
    return true;
}

// True means that the script was handed to the page, not that it ran without error.
bool QCefView::executeJavascript(qint64 frameId, const QString& code, const QString& url)
{
    Q_UNUSED(url)
    if (!m_page || frameId != MainFrameID || code.isEmpty())
        return false;
    m_page->runJavaScript(code, nullptr);
    return true;
}

bool QCefView::executeJavascriptWithResult(qint64 frameId, const QString& code, const QString& url,
                                           qint64 context)
{
    Q_UNUSED(url)
    if (!m_page || frameId != MainFrameID || code.isEmpty())
        return false;
    // The result may arrive after the view is gone; the guarded pointer then turns the callback
    // into a no-op.
    QPointer<QCefView> self(this);
    m_page->runJavaScript(code, [self, frameId, context](const QVariant& result) {
        if (self)
            emit self->reportJavascriptResult(self->m_browserId, frameId, context, result);
    });
    return true;
}

void QCefView::onRegions(const QVariantList& drag, const QVariantList& noDrag)
{
    if (!pageAllowed("drag regions"))
        return;
    // The page reports CSS pixels, so both lists are scaled by the current zoom. Where the two
    // overlap, no-drag wins.
    const double zoom = m_page->zoomFactor();
    const QRegion noDragRegion = viewRegion(noDrag, zoom);
    emit draggableRegionChanged(viewRegion(drag, zoom) - noDragRegion, noDragRegion);
}

// The default does not start the item, so onDownloadRequested cancels it.
void QCefView::onNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item,
                                 const QString& suggestedName)
{
    Q_UNUSED(item)
    Q_UNUSED(suggestedName)
}

void QCefView::onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item)
{
    Q_UNUSED(item)
}

void QCefView::onDownloadRequested(const std::shared_ptr<CefEngine::Download>& download)
{
    if (!download)
        return;
    const int id = int(download->id());
    QSharedPointer<QCefDownloadItem> item(new QCefDownloadItem(download, id));
    // Stored before the change handler and the virtual hook, so an update raised while the item is
    // being started already finds it.
    m_downloads.insert(id, item);
    // Downloads may outlive the view (the download manager keeps them).
    QPointer<QCefView> self(this);
    download->setChangeHandler([self, id] {
        if (self)
            self->updateDownload(id);
    });
    onNewDownloadItem(item, download->suggestedFileName());
    // The hook has had its chance to call start(); a state still at Requested means that it did
    // not.
    if (download->state() == CefEngine::Download::Requested) {
        // Not started: the engine drops it once this handler returns.
        item->cancel();
        // Reports the cancellation to the subclass. If the change handler has already done so, the
        // item is out of m_downloads and this call does nothing.
        updateDownload(id);
    }
}

// The local pointer keeps the item alive through the last notification, after a finished or
// cancelled download has left m_downloads. The refresh comes first because both tests read the
// item's state.
void QCefView::updateDownload(int id)
{
    const QSharedPointer<QCefDownloadItem> item = m_downloads.value(id);
    if (!item)
        return;
    item->refresh();
    if (item->isCanceled() || item->isComplete())
        m_downloads.remove(id);
    onUpdateDownloadItem(item);
}

bool QCefView::eventFilter(QObject* watched, QEvent* event)
{
    // The engine draws into a child widget of the view that it creates
    // itself; its presses are shown to mousePressEvent too, and still
    // reach the page.
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        // Children that are not widgets give null here and are left alone.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    } else if (event->type() == QEvent::MouseButtonPress && watched != m_view
               && watched->parent() == m_view) {
        auto* press = static_cast<QMouseEvent*>(event);
        auto* child = static_cast<QWidget*>(watched);
        // A copy with the position moved into the view's coordinates: a press at (10, 5) in a
        // child offset by (0, 20) becomes (10, 25). Accepting the copy leaves the original event
        // untouched.
        QMouseEvent mine(QEvent::MouseButtonPress, child->mapTo(this, press->localPos().toPoint()),
                         press->windowPos(), press->screenPos(), press->button(), press->buttons(),
                         press->modifiers());
        mousePressEvent(&mine);
    }
    return QWidget::eventFilter(watched, event);
}
