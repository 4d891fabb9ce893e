#pragma once
#include "platform/cef/qcefconfig.h"

#include <QObject>
#include <QUrl>

class QApplication;
class QWebEngineProfile;

// The browser context of the process: made once by main, after the
// application object and before the first view, and kept until main ends.
// It turns the configuration into the engine's switches at once (they must
// be set before the engine starts) and makes the web profile that every
// view uses on first use: the engine and its helper processes start only
// when the first view shows a page.
class QCefContext : public QObject
{
    Q_OBJECT
public:
    QCefContext(QApplication* app, int argc, char** argv, const QCefConfig* config);
    ~QCefContext() override;

    static QCefContext* instance();

    const QCefConfig* cefConfig() const { return &m_config; }
    // The profile of every view; the first call starts the engine.
    QWebEngineProfile* profile();
    bool isBrowserStarted() const { return m_profile != nullptr; }

    // Whether a page at this address may use the bridge.
    bool isOriginAllowed(const QUrl& pageUrl) const;

signals:
    // The engine has started (the first profile() call).
    void browserStarted();

private:
    QCefConfig m_config;
    QWebEngineProfile* m_profile = nullptr;
};
