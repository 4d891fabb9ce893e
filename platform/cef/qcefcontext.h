#pragma once
#include "platform/cef/qcefconfig.h"

#include <QObject>
#include <QUrl>

class QApplication;
namespace CefEngine { class Engine; }

// The browser context of the process: made once by main, after the
// application object and before the first view, and kept until main ends.
// It turns the configuration into the engine's switches at once (they must
// be set before the engine starts) and, on first use, loads the engine and
// makes the web profile that every view uses: the engine and its helper
// processes start only when the first view shows a page.
class QCefContext : public QObject
{
    Q_OBJECT
public:
    QCefContext(QApplication* app, int argc, char** argv, const QCefConfig* config);
    ~QCefContext() override;

    static QCefContext* instance();

    const QCefConfig* cefConfig() const { return &m_config; }
    // The engine with the profile of every view; the first call loads and
    // starts it. Null when the engine cannot be loaded.
    CefEngine::Engine* startBrowser();
    bool isBrowserStarted() const { return m_started; }

    // Whether a page at this address may use the bridge.
    bool isOriginAllowed(const QUrl& pageUrl) const;

signals:
    // The engine has started (the first startBrowser() call).
    void browserStarted();

private:
    QCefConfig m_config;
    bool m_started = false;
};
