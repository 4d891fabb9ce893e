/*
 * Opens a path either through an installed handler function or by running xdg-open as a child
 * process, and reports the outcome through a callback. The handler path queues its answer to the
 * context's event loop. The process path waits for three events, the exit, a failed start and a
 * timer, which share one flag so that only the first of them reports.
 */
#include "platform/system/shellopen.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace platform {

namespace {
QMutex g_mutex;
ShellOpenHandler g_handler;
} // namespace

void shellOpen(const QString& path, const QString& workingDir, QObject* context, ShellOpenDone done, int boundMs)
{
    // The handler is copied under the lock and called after the lock is released, so it may itself
    // call setShellOpenHandler() without a deadlock, and replacing it does not destroy the copy
    // that runs.
    ShellOpenHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_handler;
    }
    const QPointer<QObject> guard(context);
    if (handler) {
        const bool started = handler(path, workingDir);
        // Queued, so that done runs after shellOpen() has returned, as a caller of an asynchronous
        // function expects.
        QMetaObject::invokeMethod(
            context,
            [guard, done, started] {
                if (guard)
                    done(started, started ? QString() : QStringLiteral("the launcher refused the file"));
            },
            Qt::QueuedConnection);
        return;
    }

    // No parent, and no pipes: once xdg-open runs the handler it must
    // outlive the program (a QProcess that is deleted kills its process, and
    // a handler writing to a pipe nobody reads any more would die of it).
    // The object is deleted when xdg-open ends while the program runs.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({path});
    process->setWorkingDirectory(workingDir);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared on the heap because each connection below holds its own copy of report, and the
    // copies must see the same flag.
    auto reported = std::make_shared<bool>(false);
    const auto report = [guard, done, reported](bool started, const QString& detail) {
        if (*reported)
            return;
        *reported = true;
        if (guard)
            done(started, detail);
    };
    // A child of the process object, so deleting that object also ends the timer and no late
    // timeout can arrive.
    auto* bound = new QTimer(process);
    bound->setSingleShot(true);
    QObject::connect(bound, &QTimer::timeout, process, [report] {
        // xdg-open waits for the handler it started.
        report(true, QStringLiteral("xdg-open still runs"));
    });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, report, reported](int code, QProcess::ExitStatus status) {
                         const bool ok = status == QProcess::NormalExit && code == 0;
                         // Read before report() sets the flag: true here means the timer has
                         // already reported a start, so a late failure can only be logged.
                         if (*reported && !ok)
                             qWarning() << "xdg-open ended with status" << code << "after the handler ran";
                         report(ok, ok ? QString()
                                       : status == QProcess::NormalExit
                                           ? QStringLiteral("xdg-open ended with status %1").arg(code)
                                           : QStringLiteral("xdg-open crashed"));
                         // Deferred, because the object is still emitting the signal that led
                         // here.
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        // A crash also raises finished(), which reports it with its status. A failed start raises
        // no finished(), so it must report and delete the object here.
        if (error != QProcess::FailedToStart)
            return;
        report(false, QStringLiteral("xdg-open cannot be run: ") + process->errorString());
        process->deleteLater();
    });
    process->start();
    // A start that failed inside start() has already reported, so it needs no timer.
    if (process->state() != QProcess::NotRunning)
        bound->start(boundMs);
}

void setShellOpenHandler(ShellOpenHandler handler)
{
    QMutexLocker lock(&g_mutex);
    g_handler = std::move(handler);
}

} // namespace platform
