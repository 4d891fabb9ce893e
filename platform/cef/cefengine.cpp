#include "platform/cef/cefengine.h"

#include "platform/system/programmodule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QOpenGLContext>

// Qt WebEngine draws with OpenGL contexts that share with the process-wide
// one. Qt makes that one while the application object is constructed when
// Qt::AA_ShareOpenGLContexts is set; the program does not set it (the
// context costs start-up time and memory before any page is wanted), so
// the context is made here, before the engine is loaded. The setter is
// Qt GUI's, the one the engine itself uses.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace CefEngine {

namespace {

Engine* s_engine = nullptr;
bool s_tried = false;

void makeSharedGlContext()
{
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        qWarning() << "web engine: no shared OpenGL context, pages are drawn without it";
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

} // namespace

Engine* engine()
{
    if (s_tried)
        return s_engine;
    s_tried = true;
    makeSharedGlContext();
    QString error;
    if (auto entry = reinterpret_cast<EntryPoint>(resolveProgramModule(kModuleFile, kEntryPoint, &error))) {
        s_engine = entry();
        qDebug() << "web engine loaded";
    } else {
        qWarning().noquote() << "web engine unavailable:" << error;
    }
    return s_engine;
}

bool isLoaded()
{
    return s_engine != nullptr;
}

} // namespace CefEngine
