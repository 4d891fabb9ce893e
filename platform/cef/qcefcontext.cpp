/*
 * Prepares the process for Qt WebEngine in two steps. The constructor copies the configuration and
 * writes the engine's switches to the environment; startBrowser() later loads the engine, gives it
 * a profile and emits browserStarted(). Both steps and the origin check read that same copy, so
 * later changes to the caller's object have no effect.
 */
#include "platform/cef/qcefcontext.h"

#include "platform/cef/cefbridge.h"
#include "platform/cef/cefengine.h"

#include <QApplication>
#include <QDebug>
#include <QDir>

#include <unistd.h>

namespace {

QCefContext* s_instance = nullptr;

bool gpuPresent()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    // Device nodes are listed only with QDir::System; a filter for plain files would find none.
    return !QDir(QStringLiteral("/dev/dri"))
                .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System)
                .isEmpty();
}

// Adds the switches to QTWEBENGINE_CHROMIUM_FLAGS, keeping what the
// environment already holds. The engine reads it once, when it starts.
void addEngineSwitches(const QStringList& switches)
{
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Whole flags are compared: with "--x=1" present, a second "--x=1" is skipped but "--x=2" is
    // still added.
    for (const QString& s : switches)
        if (!flags.contains(s))
            flags << s;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
}

} // namespace

QCefContext::QCefContext(QApplication* app, int argc, char** argv, const QCefConfig* config)
    : QObject(app)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    if (config)
        m_config = *config;
    if (s_instance)
        qWarning() << "QCefContext: a second browser context replaces the first";
    s_instance = this;

    const bool root = geteuid() == 0;
    if (root)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const bool gpu = gpuPresent();
    addEngineSwitches(CefBridge::engineSwitches(m_config, root, gpu));
    qDebug() << "QCefContext: sandbox" << (root ? "off (running as root)" : "on")
             << ", gpu" << (gpu ? "on" : "off");
}

QCefContext::~QCefContext()
{
    // A later context may have taken over s_instance, and then it must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

CefEngine::Engine* QCefContext::startBrowser()
{
    // Set only after setProfile(), so the profile is made and the signal sent once; a failed load
    // leaves it false.
    if (m_started)
        return CefEngine::engine();
    qDebug() << "QCefContext: starting the browser";
    CefEngine::Engine* engine = CefEngine::engine();
    if (!engine)
        return nullptr;
    CefEngine::ProfileOptions profile;
    profile.useDefault = false;
    profile.owner = this;
    profile.cachePath = m_config.cachePath();
    profile.userAgent = m_config.userAgent();
    profile.acceptLanguages = CefBridge::languageTags(
        m_config.acceptLanguageList().isEmpty() ? m_config.locale() : m_config.acceptLanguageList());
    engine->setProfile(profile);
    m_started = true;
    emit browserStarted();
    return engine;
}

QCefContext* QCefContext::instance()
{
    return s_instance;
}

bool QCefContext::isOriginAllowed(const QUrl& pageUrl) const
{
    return CefBridge::isOriginAllowed(pageUrl, m_config.allowedOrigins());
}
