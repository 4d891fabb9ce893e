#pragma once
// The speech engine's own thread: every service connection lives on it and
// every recogniser event is delivered from it. A program without a Qt
// application object gets one on this thread.
#include <QByteArray>

#include <functional>
#include <mutex>

class QObject;

namespace SpeechSdk::detail {

class EngineThread
{
public:
    static EngineThread& instance();
    // An object living on the engine thread (the context of queued calls).
    QObject* context() const { return m_context; }
    bool onThread() const;
    void post(std::function<void()> f);
    // Runs f on the engine thread and returns when it has run; runs it at
    // once when called on that thread or after the thread has ended.
    void run(const std::function<void()>& f);

private:
    EngineThread();
    void startOwnApplication();
    QObject* m_context = nullptr;
};

// Bytes of a push stream between the writing thread and the engine.
struct StreamBuffer
{
    std::mutex mutex;
    QByteArray pending;
    bool closed = false;
    std::function<void()> notify; // set by the connection reading the stream

    void wake()
    {
        std::function<void()> n;
        {
            std::lock_guard<std::mutex> l(mutex);
            n = notify;
        }
        if (n)
            n();
    }
};

} // namespace SpeechSdk::detail
