#pragma once
#include "platform/cef/qcefconfig.h"

#include <QObject>
#include <QUrl>

class QApplication;
class QWebEngineProfile;

// The browser context of the process: made once by main, after the
// application object and before the first view, and kept until main ends.
// It turns the configuration into the engine's switches (set before the
// engine starts) and a web profile that every view uses.
class QCefContext : public QObject
{
    Q_OBJECT
public:
    QCefContext(QApplication* app, int argc, char** argv, const QCefConfig* config);
    ~QCefContext() override;

    static QCefContext* instance();

    const QCefConfig* cefConfig() const { return &m_config; }
    QWebEngineProfile* profile() const { return m_profile; }

    // Whether a page at this address may use the bridge.
    bool isOriginAllowed(const QUrl& pageUrl) const;

private:
    QCefConfig m_config;
    QWebEngineProfile* m_profile = nullptr;
};
