#pragma once
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QWebEnginePage;
class QWidget;

// The part of the browser views that uses Qt WebEngine is a module of its
// own (libtavrik-cefengine.so), loaded when the first view starts its
// browser. Linked into the program, the engine would be loaded with it and
// would make its shared OpenGL context while the application object is
// constructed, before any page is wanted. These interfaces are all the
// rest of the program sees of the engine.
namespace CefEngine {

// How a main-frame load was started.
enum class Navigation { Link, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

// A download of a page. The values stay readable after the engine has let
// go of the download (state Gone).
class Download
{
public:
    enum State { Requested, InProgress, Completed, Cancelled, Interrupted, Gone };
    virtual ~Download() = default;
    virtual quint32 id() const = 0;
    virtual State state() const = 0;
    virtual QString url() const = 0;
    virtual QString suggestedFileName() const = 0;
    virtual QString mimeType() const = 0;
    virtual QString downloadDirectory() const = 0;
    virtual QString downloadFileName() const = 0;
    virtual qint64 totalBytes() const = 0;
    virtual qint64 receivedBytes() const = 0;
    virtual void setDownloadDirectory(const QString& directory) = 0;
    virtual void setDownloadFileName(const QString& name) = 0;
    virtual void accept() = 0;
    virtual void cancel() = 0;
    // Called on the GUI thread at each change of progress or state.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

// What a page tells its view; every handler is called on the GUI thread.
struct PageEvents
{
    std::function<void(Navigation how)> loadStarted;
    std::function<void(bool ok)> loadFinished;
    // The page asked for an alert, confirm or prompt box; none is shown.
    std::function<void(const char* kind, const QUrl& origin, int textLength)> dialogRefused;
    // A download of this page; it is canceled unless accepted at once.
    std::function<void(const std::shared_ptr<Download>& download)> downloadRequested;
};

struct PageOptions
{
    QColor background;           // invalid: the engine's own
    QObject* bridgeHost = nullptr;
    QString bridgeName;          // the host's name on the page's web channel
    QString bridgeScript;        // runs at document creation of the top frame
};

// One page and the widget that shows it.
class Page
{
public:
    enum Action { Back, Forward, Reload, Stop };
    // Deletes the widget and the page.
    virtual ~Page() = default;
    virtual QWidget* widget() const = 0;
    virtual QWebEnginePage* page() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void trigger(Action action) = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual QUrl requestedUrl() const = 0;
    virtual double zoomFactor() const = 0;
    // Runs the script in the page's main world; result may be empty.
    virtual void runJavaScript(const QString& code, std::function<void(const QVariant&)> result) = 0;
};

struct ProfileOptions
{
    bool useDefault = true;      // the engine's default profile; else the ones below
    QObject* owner = nullptr;    // the profile ends with it
    QString cachePath;           // empty: off the record
    QString userAgent;
    QString acceptLanguages;     // "zh-CN,en-US"
};

class Engine
{
public:
    virtual ~Engine() = default;
    // The profile of the pages made after the call (default: the engine's;
    // the engine's too once the owner of the profile has ended).
    virtual void setProfile(const ProfileOptions& options) = 0;
    // A page with its widget under parent; the engine starts with the first.
    virtual std::unique_ptr<Page> createPage(QWidget* parent, const PageOptions& options, PageEvents events) = 0;
};

// The module's file name and its one exported function (extern "C"),
// which gives the engine, made on the first call.
inline constexpr char kModuleFile[] = "libtavrik-cefengine.so";
inline constexpr char kEntryPoint[] = "tavrikCefEngine";
using EntryPoint = Engine* (*)();

// The engine, its module loaded on the first call (with the shared OpenGL
// context the engine needs made first). Null, and said once in the log,
// when the module cannot be loaded.
Engine* engine();
// Whether the module has been loaded, without loading it.
bool isLoaded();

} // namespace CefEngine
