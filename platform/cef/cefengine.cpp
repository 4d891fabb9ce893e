#include "platform/cef/cefengine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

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

// Beside the program (installed), or in the build tree's lib folder next
// to the folder of the executable (bin, tests, bench).
QStringList moduleCandidates()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString file = QString::fromLatin1(kModuleFile);
    return {dir + QLatin1Char('/') + file, dir + QStringLiteral("/../lib/") + file};
}

} // namespace

Engine* engine()
{
    if (s_tried)
        return s_engine;
    s_tried = true;
    QStringList errors;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        makeSharedGlContext();
        QLibrary module(path);
        auto entry = reinterpret_cast<EntryPoint>(module.resolve(kEntryPoint));
        if (entry) {
            s_engine = entry();
            qDebug() << "web engine loaded";
            return s_engine;
        }
        errors << module.errorString();
    }
    qWarning().noquote() << "web engine unavailable:"
                         << (errors.isEmpty() ? QStringLiteral("%1 not found").arg(QLatin1String(kModuleFile))
                                              : errors.join(QStringLiteral("; ")));
    return nullptr;
}

bool isLoaded()
{
    return s_engine != nullptr;
}

} // namespace CefEngine
