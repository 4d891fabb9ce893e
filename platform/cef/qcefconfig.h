#pragma once
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Process-wide browser configuration, filled by main before the context is
// made. Values that mean nothing to Qt WebEngine (log level, windowless
// rendering) are kept only so the caller can read them back.
class QCefConfig
{
public:
    void setUserAgent(const QString& agent) { m_userAgent = agent; }
    QString userAgent() const { return m_userAgent; }

    void setLogLevel(int level) { m_logLevel = level; }
    int logLevel() const { return m_logLevel; }

    // Name of the object pages reach the program through (window.<name>).
    void setBridgeObjectName(const QString& name) { m_bridgeName = name; }
    QString bridgeObjectName() const { return m_bridgeName; }

    void setBackgroundColor(const QColor& color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }

    void setWindowlessRenderingEnabled(bool enabled) { m_windowless = enabled; }
    bool windowlessRenderingEnabled() const { return m_windowless; }

    // Browser switches, given without the leading "--". They are passed to
    // the engine, which ignores those it does not know.
    void addCommandLineSwitch(const QString& name);
    void addCommandLineSwitchWithValue(const QString& name, const QString& value);
    QList<QPair<QString, QString>> commandLineSwitches() const { return m_switches; }

    void setCachePath(const QString& path) { m_cachePath = path; }
    QString cachePath() const { return m_cachePath; }

    void setLocale(const QString& locale) { m_locale = locale; }
    QString locale() const { return m_locale; }

    // Comma-separated language names (zh_CN or zh-CN); sent to sites as
    // language tags.
    void setAcceptLanguageList(const QString& list) { m_acceptLanguages = list; }
    QString acceptLanguageList() const { return m_acceptLanguages; }

    // Sites whose pages may call the program through the bridge and receive
    // its events: addresses such as "https://ai.example.com/id", compared by
    // scheme, host and port. Local pages (file:, qrc:, loopback hosts) are
    // always allowed.
    void setAllowedOrigins(const QStringList& addresses) { m_allowedOrigins = addresses; }
    void addAllowedOrigin(const QString& address) { m_allowedOrigins << address; }
    QStringList allowedOrigins() const { return m_allowedOrigins; }

private:
    QString m_userAgent;
    int m_logLevel = 0;
    QString m_bridgeName = QStringLiteral("CallBridge");
    QColor m_background = Qt::white;
    bool m_windowless = false;
    QList<QPair<QString, QString>> m_switches;
    QString m_cachePath;
    QString m_locale;
    QString m_acceptLanguages;
    QStringList m_allowedOrigins;
};
