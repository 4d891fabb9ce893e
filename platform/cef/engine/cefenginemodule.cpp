// The engine-facing part of the browser views (see cefengine.h): Qt
// WebEngine pages, their web channel and downloads behind the interfaces
// of CefEngine. Built as the module libtavrik-cefengine.so and loaded when
// the first view starts its browser.
#include "platform/cef/cefengine.h"

#include <QDir>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineDownloadItem>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

using CefEngine::Navigation;

// A type without a case of its own becomes Other.
Navigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return Navigation::Link;
    case QWebEnginePage::NavigationTypeTyped: return Navigation::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return Navigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return Navigation::BackForward;
    case QWebEnginePage::NavigationTypeReload: return Navigation::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return Navigation::Redirect;
    default: return Navigation::Other;
    }
}

// Wraps a download that the engine owns and may delete first. The id, address, suggested name and
// type are copied at construction and so outlive it; state, sizes and target are read from the
// item while it exists and then fall back to fixed values.
class Download : public QObject, public CefEngine::Download
{
public:
    explicit Download(QWebEngineDownloadItem* item) : m_item(item)
    {
        m_id = item->id();
        m_url = item->url().toString();
        m_suggestedName = item->suggestedFileName();
        m_mimeType = item->mimeType();
        connect(item, &QWebEngineDownloadItem::downloadProgress, this, [this] { changed(); });
        connect(item, &QWebEngineDownloadItem::stateChanged, this, [this] { changed(); });
    }

    quint32 id() const override { return m_id; }
    State state() const override
    {
        // The QPointer turns null by itself when the engine deletes the item.
        if (!m_item)
            return Gone;
        switch (m_item->state()) {
        case QWebEngineDownloadItem::DownloadRequested: return Requested;
        case QWebEngineDownloadItem::DownloadInProgress: return InProgress;
        case QWebEngineDownloadItem::DownloadCompleted: return Completed;
        case QWebEngineDownloadItem::DownloadCancelled: return Cancelled;
        case QWebEngineDownloadItem::DownloadInterrupted: return Interrupted;
        }
        return Gone;
    }
    QString url() const override { return m_url; }
    QString suggestedFileName() const override { return m_suggestedName; }
    QString mimeType() const override { return m_mimeType; }
    QString downloadDirectory() const override { return m_item ? m_item->downloadDirectory() : QString(); }
    QString downloadFileName() const override { return m_item ? m_item->downloadFileName() : QString(); }
    qint64 totalBytes() const override { return m_item ? m_item->totalBytes() : -1; }
    qint64 receivedBytes() const override { return m_item ? m_item->receivedBytes() : 0; }
    void setDownloadDirectory(const QString& directory) override
    {
        // On a download that is gone, this and the other requests do nothing.
        if (m_item)
            m_item->setDownloadDirectory(directory);
    }
    void setDownloadFileName(const QString& name) override
    {
        if (m_item)
            m_item->setDownloadFileName(name);
    }
    void accept() override
    {
        if (m_item)
            m_item->accept();
    }
    void cancel() override
    {
        if (m_item)
            m_item->cancel();
    }
    void setChangeHandler(std::function<void()> handler) override { m_changed = std::move(handler); }

private:
    // Runs a copy of the handler, since destroying this object also destroys m_changed, and a
    // function must not vanish while it runs. No member may be used after the call.
    void changed()
    {
        // The handler may drop the last reference to this download.
        const std::function<void()> handler = m_changed;
        if (handler)
            handler();
    }

    QPointer<QWebEngineDownloadItem> m_item;
    quint32 m_id = 0;
    QString m_url;
    QString m_suggestedName;
    QString m_mimeType;
    std::function<void()> m_changed;
};

// Remembers how the next main-frame load was started, and keeps the
// engine's modal boxes (alert, confirm, prompt) away from pages: a page
// could otherwise open them in a loop.
class EnginePage : public QWebEnginePage
{
public:
    EnginePage(QWebEngineProfile* profile, QObject* parent, const CefEngine::PageEvents& events)
        : QWebEnginePage(profile, parent), m_events(events)
    {
    }
    // Gives the recorded start and sets it back to Typed, so each value serves one load: after a
    // link click the first call returns Link and a second one, with no request in between, returns
    // Typed.
    Navigation takeNavigation()
    {
        const Navigation how = m_next;
        m_next = Navigation::Typed;
        return how;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Requests of sub-frames are left out, as an iframe's navigation would otherwise overwrite
        // how the page itself is loading.
        if (isMainFrame)
            m_next = navigationOf(type);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    void javaScriptAlert(const QUrl& origin, const QString& text) override { refuse("alert", origin, text); }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        refuse("confirm", origin, text);
        return false;
    }
    // The page gets null, as if the user had canceled; the default text and the result pointer
    // stay unused.
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString&, QString*) override
    {
        refuse("prompt", origin, text);
        return false;
    }

private:
    // Passes on the length of the text and not the text itself: "Leave?" is reported as 6.
    void refuse(const char* kind, const QUrl& origin, const QString& text)
    {
        if (m_events.dialogRefused)
            m_events.dialogRefused(kind, origin, text.size());
    }

    CefEngine::PageEvents m_events;
    Navigation m_next = Navigation::Typed;
};

// Ties a view, its page and the web channel together and forwards engine signals to the PageEvents
// handlers. The view is a child of the parent widget, yet this object deletes it itself, so it has
// to be destroyed before that parent.
class Page : public QObject, public CefEngine::Page
{
public:
    Page(QWebEngineProfile* profile, QWidget* parent, const CefEngine::PageOptions& options,
         CefEngine::PageEvents events)
        : m_events(std::move(events))
    {
        m_view = new QWebEngineView(parent);
        m_page = new EnginePage(profile, m_view, m_events);
        m_view->setPage(m_page);
        if (options.background.isValid())
            m_page->setBackgroundColor(options.background);

        // The bridge: the host object on the page's channel under its name,
        // and the script that wraps it in every document of the top frame.
        m_channel.reset(new QWebChannel);
        // Registered before the channel is given to the page, so the object is there when the page
        // script first connects. Without a host the channel stays empty.
        if (options.bridgeHost)
            m_channel->registerObject(options.bridgeName, options.bridgeHost);
        m_page->setWebChannel(m_channel.get(), QWebEngineScript::MainWorld);
        QWebEngineScript script;
        script.setName(QStringLiteral("tavrik-bridge"));
        script.setSourceCode(options.bridgeScript);
        // Document creation comes before the page's own scripts, which can therefore find what
        // this script defines from their first line.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The page's scripts run in the main world; from an isolated world the object defined here
        // would be invisible to them.
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        m_page->scripts().insert(script);

        // The start is taken even without a handler, or an old value would label a later load.
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            const Navigation how = m_page->takeNavigation();
            if (m_events.loadStarted)
                m_events.loadStarted(how);
        });
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (m_events.loadFinished)
                m_events.loadFinished(ok);
        });
        // The signal belongs to the profile, which several pages may share, so a Page also hears
        // of downloads that are not its own and must pick out its own. The wrapper lives on only
        // if the handler keeps the pointer.
        connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadItem* item) {
                    if (item && item->page() == m_page && m_events.downloadRequested)
                        m_events.downloadRequested(std::make_shared<Download>(item));
                });
    }
    // Deleting the view deletes the page, its child; m_channel is a member and is destroyed only
    // after this body.
    ~Page() override
    {
        // The page goes before the channel it uses.
        delete m_view;
    }

    QWidget* widget() const override { return m_view; }
    QWebEnginePage* page() const override { return m_page; }
    void load(const QUrl& url) override { m_page->load(url); }
    void trigger(Action action) override
    {
        switch (action) {
        case Back: m_page->triggerAction(QWebEnginePage::Back); break;
        case Forward: m_page->triggerAction(QWebEnginePage::Forward); break;
        case Reload: m_page->triggerAction(QWebEnginePage::Reload); break;
        case Stop: m_page->triggerAction(QWebEnginePage::Stop); break;
        }
    }
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page->history()->canGoForward(); }
    QUrl url() const override { return m_page->url(); }
    QUrl requestedUrl() const override { return m_page->requestedUrl(); }
    double zoomFactor() const override { return m_page->zoomFactor(); }
    void runJavaScript(const QString& code, std::function<void(const QVariant&)> result) override
    {
        // An empty std::function throws when called, so without a result handler the overload that
        // reports nothing is used.
        if (result)
            m_page->runJavaScript(code, QWebEngineScript::MainWorld, [result](const QVariant& v) { result(v); });
        else
            m_page->runJavaScript(code, QWebEngineScript::MainWorld);
    }

private:
    CefEngine::PageEvents m_events;
    QWebEngineView* m_view = nullptr;
    EnginePage* m_page = nullptr;
    std::unique_ptr<QWebChannel> m_channel;
};

// Holds the profile that new pages get. A page keeps the one it was made with, so a later
// setProfile() does not move it.
class Engine : public CefEngine::Engine
{
public:
    // Starts from no profile, which createPage() reads as the engine's default. The earlier
    // profile is not deleted here; it stays with its owner.
    void setProfile(const CefEngine::ProfileOptions& options) override
    {
        m_profile = nullptr;
        if (options.useDefault)
            return;
        if (options.cachePath.isEmpty()) {
            m_profile = new QWebEngineProfile(options.owner); // off the record
        } else {
            // A name makes the profile store data on disk, unlike the constructor above. A
            // cachePath of "/tmp/web" gives "/tmp/web/storage" and "/tmp/web/cache".
            m_profile = new QWebEngineProfile(QStringLiteral("tavrik"), options.owner);
            const QString storage = options.cachePath + QStringLiteral("/storage");
            const QString cache = options.cachePath + QStringLiteral("/cache");
            QDir().mkpath(storage);
            QDir().mkpath(cache);
            m_profile->setPersistentStoragePath(storage);
            m_profile->setCachePath(cache);
        }
        if (!options.userAgent.isEmpty())
            m_profile->setHttpUserAgent(options.userAgent);
        if (!options.acceptLanguages.isEmpty())
            m_profile->setHttpAcceptLanguage(options.acceptLanguages);
    }

    std::unique_ptr<CefEngine::Page> createPage(QWidget* parent, const CefEngine::PageOptions& options,
                                                CefEngine::PageEvents events) override
    {
        QWebEngineProfile* profile = m_profile ? m_profile.data() : QWebEngineProfile::defaultProfile();
        return std::make_unique<Page>(profile, parent, options, std::move(events));
    }

private:
    // Owned by options.owner; turns null when that owner deletes it, and createPage() then falls
    // back to the default profile.
    QPointer<QWebEngineProfile> m_profile;
};

} // namespace

// The C linkage keeps the symbol name equal to kEntryPoint, by which the program looks it up. The
// static object belongs to the module, so callers must not delete it.
extern "C" Q_DECL_EXPORT CefEngine::Engine* tavrikCefEngine()
{
    static Engine engine;
    return &engine;
}
