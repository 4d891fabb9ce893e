#include "platform/speechsdk/speechengine.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace SpeechSdk::detail {

namespace {
std::atomic<bool> s_running{false};
} // namespace

EngineThread& EngineThread::instance()
{
    // Never destroyed: recognisers held in static objects are released at
    // exit and still need the thread's answer. Made in the static's own
    // initialisation rather than when the pointer is found empty, since
    // recognisers ask for it from any thread and only that is thread-safe.
    static EngineThread* engine = new EngineThread;
    return *engine;
}

EngineThread::EngineThread()
{
    if (!QCoreApplication::instance()) {
        startOwnApplication();
        return;
    }
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("SpeechSdkEvents"));
    m_context = new QObject;
    m_context->moveToThread(thread);
    s_running = true;
    thread->start();
    // The application object ends the thread before it goes; recognisers
    // released later do their last work on the releasing thread.
    qAddPostRoutine([] {
        EngineThread& self = instance();
        QThread* t = self.m_context->thread();
        s_running = false;
        t->quit();
        t->wait();
    });
}

void EngineThread::startOwnApplication()
{
    std::mutex m;
    std::condition_variable cv;
    bool ready = false;
    std::thread([this, &m, &cv, &ready] {
        static int argc = 1;
        static char name[] = "speechsdk";
        static char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        QObject context;
        {
            std::lock_guard<std::mutex> l(m);
            m_context = &context;
            s_running = true;
            ready = true;
        }
        cv.notify_all();
        app.exec();
    }).detach();
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return ready; });
}

bool EngineThread::onThread() const
{
    return QThread::currentThread() == m_context->thread();
}

void EngineThread::post(std::function<void()> f)
{
    if (!s_running) {
        f();
        return;
    }
    QMetaObject::invokeMethod(m_context, std::move(f), Qt::QueuedConnection);
}

void EngineThread::run(const std::function<void()>& f)
{
    if (!s_running || onThread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(m_context, f, Qt::BlockingQueuedConnection);
}

} // namespace SpeechSdk::detail
