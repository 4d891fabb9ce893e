#include "platform/cef/qcefview.h"

#include "platform/cef/cefbridge.h"
#include "platform/cef/qcefcontext.h"

#include <QChildEvent>
#include <QDebug>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadItem>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <cmath>

namespace {

int s_nextBrowserId = 0;

const QCefConfig& activeConfig()
{
    static const QCefConfig fallback;
    const QCefContext* context = QCefContext::instance();
    return context ? *context->cefConfig() : fallback;
}

QWebEngineProfile* activeProfile()
{
    QCefContext* context = QCefContext::instance();
    return context ? context->profile() : QWebEngineProfile::defaultProfile();
}

bool originAllowed(const QUrl& url)
{
    const QCefContext* context = QCefContext::instance();
    return context ? context->isOriginAllowed(url) : CefBridge::isOriginAllowed(url, {});
}

int transitionFor(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return QCefView::TT_LINK;
    case QWebEnginePage::NavigationTypeFormSubmitted: return QCefView::TT_FORM_SUBMIT;
    case QWebEnginePage::NavigationTypeBackForward: return QCefView::TT_BACK_FORWARD;
    case QWebEnginePage::NavigationTypeReload: return QCefView::TT_RELOAD;
    case QWebEnginePage::NavigationTypeRedirect: return QCefView::TT_REDIRECT;
    default: return QCefView::TT_EXPLICIT;
    }
}

// A page rectangle [x, y, width, height] in CSS pixels, as view pixels.
// Anything else from the page gives an empty rectangle.
QRect viewRect(const QVariant& value, double zoom)
{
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
    const int left = int(std::floor(v[0] * zoom));
    const int top = int(std::floor(v[1] * zoom));
    const int right = int(std::ceil((v[0] + v[2]) * zoom));
    const int bottom = int(std::ceil((v[1] + v[3]) * zoom));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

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

// Remembers how the next main-frame load was started, and keeps the
// engine's modal boxes (alert, confirm, prompt) away from pages: a page
// could otherwise open them in a loop.
class QCefView::Page : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    int nextTransition = TT_EXPLICIT;
    bool dialogLogged = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame)
            nextTransition = transitionFor(type);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        refuseDialog(origin, "alert", text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        refuseDialog(origin, "confirm", text);
        return false;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString&, QString*) override
    {
        refuseDialog(origin, "prompt", text);
        return false;
    }

private:
    void refuseDialog(const QUrl& origin, const char* kind, const QString& text)
    {
        if (dialogLogged)
            return;
        dialogLogged = true;
        qInfo().noquote() << QStringLiteral("QCefView: no %1 box for page %2 (text length %3)")
                                 .arg(QLatin1String(kind), CefBridge::originText(origin))
                                 .arg(text.size());
    }
};

QCefView::QCefView(const QString& url, const QCefSetting* setting, QWidget* parent)
    : QWidget(parent), m_browserId(++s_nextBrowserId), m_pendingUrl(url)
{
    qRegisterMetaType<QCefQuery>("QCefQuery");
    QColor background = setting ? setting->backgroundColor() : QColor();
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

void QCefView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    createBrowser();
}

QString QCefView::currentUrl() const
{
    if (!m_page)
        return m_pendingUrl.isEmpty() ? QString() : QUrl::fromUserInput(m_pendingUrl).toString();
    return m_page->requestedUrl().isEmpty() ? m_page->url().toString() : m_page->requestedUrl().toString();
}

void QCefView::createBrowser()
{
    if (m_page)
        return;
    const QCefConfig& config = activeConfig();

    m_view = new QWebEngineView(this);
    m_page = new Page(activeProfile(), m_view);
    m_view->setPage(m_page);
    if (m_background.isValid())
        m_page->setBackgroundColor(m_background);
    layout()->addWidget(m_view);
    m_view->installEventFilter(this);

    // The bridge: a channel object under the configured name, and the
    // script that wraps it in every document of the top frame.
    const QString bridgeName = config.bridgeObjectName().isEmpty()
        ? QStringLiteral("CallBridge") : config.bridgeObjectName();
    m_host = new CefBridge::Host(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(bridgeName, m_host);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("tavrik-bridge"));
    script.setSourceCode(CefBridge::pageScript(bridgeName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);

    connect(m_host, &CefBridge::Host::invoked, this, &QCefView::onInvoked);
    connect(m_host, &CefBridge::Host::queried, this, &QCefView::onQueried);
    connect(m_host, &CefBridge::Host::regionsReported, this, &QCefView::onRegions);
    connect(m_host, &CefBridge::Host::bridgeReady, this, &QCefView::onBridgeReady);

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        ++m_generation;
        m_queries.clear();
        m_refusalsLogged.clear();
        m_bridgeReady = false;
        m_page->dialogLogged = false;
        m_loading = true;
        emit loadingStateChanged(m_browserId, true, browserCanGoBack(), browserCanGoForward());
        emit loadStart(m_browserId, MainFrameID, true, m_page->nextTransition);
        m_page->nextTransition = TT_EXPLICIT;
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        if (ok) {
            emit loadEnd(m_browserId, MainFrameID, true, 0);
        } else {
            const QString failed = m_page->requestedUrl().toString();
            qDebug() << "QCefView: load failed," << CefBridge::originText(m_page->requestedUrl());
            emit loadError(m_browserId, MainFrameID, true, LoadFailed,
                           QStringLiteral("net::ERR_FAILED"), failed);
        }
        emit loadingStateChanged(m_browserId, false, browserCanGoBack(), browserCanGoForward());
    });
    connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
            &QCefView::onDownloadRequested);

    const QString url = m_pendingUrl;
    m_pendingUrl.clear();
    if (!url.isEmpty())
        navigateToUrl(url);
}

QCefView::~QCefView()
{
    // The page goes before the channel and the host it uses.
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
}

QWebEnginePage* QCefView::page()
{
    createBrowser();
    return m_page;
}

void QCefView::navigateToUrl(const QString& url)
{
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
        m_page->triggerAction(QWebEnginePage::Reload);
}

void QCefView::browserStopLoad()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

bool QCefView::browserCanGoBack() const
{
    return m_page && m_page->history()->canGoBack();
}

bool QCefView::browserCanGoForward() const
{
    return m_page && m_page->history()->canGoForward();
}

void QCefView::browserGoBack()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Back);
}

void QCefView::browserGoForward()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Forward);
}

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

void QCefView::onBridgeReady()
{
    m_bridgeReady = true;
    if (m_waitingEvents.isEmpty())
        return;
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

void QCefView::onQueried(qint64 pageQueryId, const QString& request)
{
    if (!pageAllowed("query")) {
        emit m_host->queryAnswered(double(pageQueryId), false, QStringLiteral("not allowed"), -1);
        return;
    }
    const qint64 id = ++m_nextQueryId;
    m_queries.insert(id, {pageQueryId, m_generation});
    emit cefQueryRequest(m_browserId, MainFrameID, QCefQuery(id, request));
}

bool QCefView::responseQCefQuery(const QCefQuery& query)
{
    const auto it = m_queries.constFind(query.id());
    if (it == m_queries.constEnd())
        return false;
    const PendingQuery pending = *it;
    m_queries.erase(it);
    if (pending.generation != m_generation)
        return false;
    emit m_host->queryAnswered(double(pending.pageId), query.result(), query.response(),
                               query.error());
    return true;
}

bool QCefView::executeJavascript(qint64 frameId, const QString& code, const QString& url)
{
    Q_UNUSED(url)
    if (!m_page || frameId != MainFrameID || code.isEmpty())
        return false;
    m_page->runJavaScript(code, QWebEngineScript::MainWorld);
    return true;
}

bool QCefView::executeJavascriptWithResult(qint64 frameId, const QString& code, const QString& url,
                                           qint64 context)
{
    Q_UNUSED(url)
    if (!m_page || frameId != MainFrameID || code.isEmpty())
        return false;
    QPointer<QCefView> self(this);
    m_page->runJavaScript(code, QWebEngineScript::MainWorld, [self, frameId, context](const QVariant& result) {
        if (self)
            emit self->reportJavascriptResult(self->m_browserId, frameId, context, result);
    });
    return true;
}

void QCefView::onRegions(const QVariantList& drag, const QVariantList& noDrag)
{
    if (!pageAllowed("drag regions"))
        return;
    const double zoom = m_page->zoomFactor();
    const QRegion noDragRegion = viewRegion(noDrag, zoom);
    emit draggableRegionChanged(viewRegion(drag, zoom) - noDragRegion, noDragRegion);
}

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

void QCefView::onDownloadRequested(QWebEngineDownloadItem* download)
{
    if (!download || download->page() != m_page)
        return;
    const int id = int(download->id());
    QSharedPointer<QCefDownloadItem> item(new QCefDownloadItem(download, id));
    m_downloads.insert(id, item);
    connect(download, &QWebEngineDownloadItem::downloadProgress, this, [this, id] { updateDownload(id); });
    connect(download, &QWebEngineDownloadItem::stateChanged, this, [this, id] { updateDownload(id); });
    onNewDownloadItem(item, download->suggestedFileName());
    if (download->state() == QWebEngineDownloadItem::DownloadRequested) {
        // Not started: the engine drops it once this handler returns.
        item->cancel();
        updateDownload(id);
    }
}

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
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    } else if (event->type() == QEvent::MouseButtonPress && watched != m_view
               && watched->parent() == m_view) {
        auto* press = static_cast<QMouseEvent*>(event);
        auto* child = static_cast<QWidget*>(watched);
        QMouseEvent mine(QEvent::MouseButtonPress, child->mapTo(this, press->localPos().toPoint()),
                         press->windowPos(), press->screenPos(), press->button(), press->buttons(),
                         press->modifiers());
        mousePressEvent(&mine);
    }
    return QWidget::eventFilter(watched, event);
}
