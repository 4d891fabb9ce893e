// Live recognition of MicrosoftSpeech over the speech SDK.
#include "cloud/microsoftspeech.h"

#include "base/servicesettings.h"
#include "cloud/indonesiannormalizer.h"
#include "cloud/streamingsession.h"
#include "platform/speechsdk/speechapi.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <future>

// One live recognition as the SDK's event threads see it. Everything here
// is read and written under the mutex; the owner is cleared when the object
// goes or starts another recognition, so events of an old session reach
// nobody.
struct LiveSession
{
    QMutex mutex;
    MicrosoftSpeech* owner = nullptr;
    quint64 id = 0;
    QString language;
    bool transcript = false;  // the meeting mode
    QStringList sentences;
    bool ended = false;       // the task's last result has been made
    bool endNotified = false;
    std::promise<void> endPromise;
    std::shared_future<void> endFuture = endPromise.get_future().share();

    // Under the mutex. Queues a result to the owner's thread.
    void post(const QString& text, QZASRResultType type)
    {
        if (!owner || ended)
            return;
        MicrosoftSpeech* o = owner;
        const quint64 session = id;
        QMetaObject::invokeMethod(
            o, [o, session, text, type] { o->deliverLive(session, text, type); }, Qt::QueuedConnection);
    }
    // Under the mutex. The task's last result; later ones are dropped.
    void finish(const QString& text, QZASRResultType type)
    {
        post(text, type);
        ended = true;
    }
    // Under the mutex. The end is signalled once per start.
    void notifyEnd(const char* why)
    {
        if (endNotified) {
            qWarning() << "[MS] recognitionEnd already notified:" << why;
            return;
        }
        endNotified = true;
        endPromise.set_value();
    }
    QString running(const QString& partial = QString()) const
    {
        QStringList all = sentences;
        all << partial;
        return streaming::joinSentences(all);
    }
    // Under the mutex. The whole utterance, or nothing recognised.
    void finishUtterance()
    {
        if (sentences.isEmpty())
            finish(QString(), QZASRResultType::ShowTextEmpty);
        else
            finish(running(), QZASRResultType::Finish);
    }
    QString normalised(const std::string& utf8) const
    {
        if (language == QLatin1String("id-ID"))
            return QString::fromStdString(normalizeIndonesian(utf8));
        return QString::fromStdString(utf8);
    }
};

namespace {

using namespace SpeechSdk;

// What a cancellation by error is to the user.
servicefailure::Kind cancellationKind(CancellationErrorCode code)
{
    using servicefailure::Kind;
    switch (code) {
    case CancellationErrorCode::AuthenticationFailure:
    case CancellationErrorCode::Forbidden:
        return Kind::KeyRefused;
    case CancellationErrorCode::ConnectionFailure:
    case CancellationErrorCode::ServiceUnavailable:
        return Kind::Unreachable;
    case CancellationErrorCode::ServiceTimeout:
        return Kind::NoAnswer;
    default:
        return Kind::ServiceError;
    }
}

void connectHandlers(SpeechRecognizer& recognizer, const std::shared_ptr<LiveSession>& session)
{
    std::weak_ptr<LiveSession> weak = session;
    recognizer.Recognizing.Connect([weak](const RecognitionEventArgs& e) {
        const auto s = weak.lock();
        if (!s || !e.Result)
            return;
        QMutexLocker l(&s->mutex);
        const QString partial = s->normalised(e.Result->Text);
        s->post(s->transcript ? partial : s->running(partial), QZASRResultType::ShowText);
    });
    recognizer.Recognized.Connect([weak](const RecognitionEventArgs& e) {
        const auto s = weak.lock();
        if (!s || !e.Result)
            return;
        QMutexLocker l(&s->mutex);
        if (e.Result->Reason == ResultReason::NoMatch) {
            qInfo() << "NOMATCH: Speech could not be recognized.";
            return;
        }
        if (e.Result->Reason != ResultReason::RecognizedSpeech)
            return;
        const QString sentence = s->normalised(e.Result->Text).trimmed();
        // The text itself stays out of the log.
        qInfo().noquote() << QStringLiteral("RECOGNIZED: Text length=%1  Offset=%2  Duration=%3")
                                 .arg(sentence.size())
                                 .arg(e.Result->Offset())
                                 .arg(e.Result->Duration());
        if (sentence.isEmpty())
            return;
        if (s->transcript) {
            s->post(sentence, QZASRResultType::ShowText);
            s->post(sentence, QZASRResultType::Confirm);
            s->post(sentence, QZASRResultType::Finish);
            return;
        }
        // The sentence as it joins the text before it.
        const QString before = s->running();
        s->sentences << sentence;
        s->post(s->running(), QZASRResultType::ShowText);
        s->post(streaming::joinedTail(before, sentence), QZASRResultType::Confirm);
    });
    recognizer.Canceled.Connect([weak](const CanceledEventArgs& e) {
        const auto s = weak.lock();
        if (!s)
            return;
        QMutexLocker l(&s->mutex);
        if (e.Reason == CancellationReason::Error) {
            // The SDK's text goes to the log; the user reads what kind of
            // failure it was.
            const QString detail = QStringLiteral("CANCELED: ErrorCode=%1CANCELED: ErrorDetails=%2")
                                       .arg(int(e.ErrorCode))
                                       .arg(QString::fromStdString(e.ErrorDetails));
            s->finish(servicefailure::report("Azure speech", cancellationKind(e.ErrorCode), detail),
                      QZASRResultType::Error);
            s->notifyEnd("canceled");
        } else if (e.Reason == CancellationReason::EndOfStream) {
            qInfo() << "CANCELED: Reach the end of the file.";
        } else {
            qInfo() << "unknown reason ?!";
        }
    });
    recognizer.SessionStarted.Connect([](const SessionEventArgs&) { qInfo() << "Session started."; });
    recognizer.SessionStopped.Connect([weak](const SessionEventArgs&) {
        const auto s = weak.lock();
        if (!s)
            return;
        QMutexLocker l(&s->mutex);
        qInfo() << "Session stopped.";
        if (s->transcript)
            s->finish(QString(), QZASRResultType::EndOfAudio);
        else
            s->finishUtterance();
        s->notifyEnd("session stopped");
    });
}

std::shared_ptr<SpeechConfig> speechConfigFor(const QString& key, const QString& region)
{
    const QString endpoint = ServiceSettings::value(QStringLiteral("azure/speechEndpoint"));
    std::shared_ptr<SpeechConfig> config;
    if (!endpoint.isEmpty()) {
        config = SpeechConfig::FromEndpoint(endpoint.toStdString(), key.toStdString());
    } else {
        config = SpeechConfig::FromSubscription(key.toStdString(), region.toStdString());
        config->SetProperty(HostSuffixProperty,
                            ServiceSettings::value(QStringLiteral("azure/speechLiveHostSuffix"),
                                                   QStringLiteral(".stt.speech.microsoft.com"))
                                .toStdString());
    }
    const QString ca = ServiceSettings::caFile();
    if (!ca.isEmpty())
        config->SetProperty(TrustedCaFileProperty, ca.toStdString());
    config->SetProperty(PropertyId::RequestDetailedResults, "true");
    config->SetProperty(PropertyId::RequestWordLevelTimestamps, "true");
    return config;
}

// Waits up to ms for f, in short slices so that an owner going away is not
// kept waiting.
template <typename Future>
bool ready(const Future& f, int ms, const std::atomic<bool>& abandoned)
{
    if (!f.valid())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!abandoned) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        if (f.wait_for(std::chrono::milliseconds(qMin<qint64>(left, 50))) == std::future_status::ready)
            return true;
    }
    return false;
}

} // namespace

MicrosoftSpeech::~MicrosoftSpeech()
{
    qInfo() << "Microsoft";
    // Waits on the engine end early; what they hold is released there.
    *m_abandoned = true;
    m_handover.reset();
    releaseLive();
    m_waits->waitForDone(3000);
    qInfo() << "End Microsoft";
}

void MicrosoftSpeech::setLiveWaitLimits(int startMs, int endMs, int stopMs)
{
    m_startWaitMs = startMs;
    m_endWaitMs = endMs;
    m_stopWaitMs = stopMs;
}

void MicrosoftSpeech::setFinishingGrace(int ms)
{
    m_handover.setBound(ms);
}

bool MicrosoftSpeech::keepsPreviousUtterance() const
{
    return m_handover.isActive();
}

// The SDK objects of the last start, for a task that ends them off this
// thread (releasing a recogniser waits on the speech engine's thread).
struct LiveObjects
{
    std::shared_ptr<SpeechSdk::PushAudioInputStream> pushStream;
    std::shared_ptr<SpeechSdk::AudioConfig> audioConfig;
    std::shared_ptr<SpeechSdk::SpeechConfig> speechConfig;
    std::shared_ptr<SpeechSdk::SpeechRecognizer> recognizer;
};

LiveObjects MicrosoftSpeech::takeLiveObjects()
{
    LiveObjects objects{std::move(m_pushStream), std::move(m_audioConfig), std::move(m_speechConfig),
                        std::move(m_recognizer)};
    m_pushStream.reset();
    m_audioConfig.reset();
    m_speechConfig.reset();
    m_recognizer.reset();
    return objects;
}

// Detaches the last session from this object and lets the SDK objects go.
void MicrosoftSpeech::releaseLive()
{
    // Neither the last session nor one still ending reaches this object now.
    for (const std::shared_ptr<LiveSession>& session : {m_lastSession, m_ending.lock()}) {
        if (!session)
            continue;
        QMutexLocker l(&session->mutex);
        session->owner = nullptr;
    }
    if (m_recognizer)
        m_recognizer->DisconnectAllEvents();
    m_live.reset();
    m_lastSession.reset();
    LiveObjects objects = takeLiveObjects();
    Q_UNUSED(objects) // released here, at the end of the object
}

bool MicrosoftSpeech::startRecognition(const QString& mode)
{
    const bool transcript = mode == QLatin1String("Transcript");
    if (transcript)
        qInfo() << "[MS-Transcript] region:" << m_region << ", locale:" << m_language;
    if (m_live) {
        qWarning() << "[MS] a recognition still runs: its audio ends here";
        recognitionEnd();
    }
    // The previous utterance has not delivered its last result yet: it keeps
    // delivering, and this one's results wait behind it.
    const std::shared_ptr<LiveSession> previous = m_ending.lock();
    if (m_endingId != 0 && previous && !transcript && !previous->transcript) {
        // One still finishing before it is given up first.
        m_handover.begin([this, previous] {
            // The bound passed: what was recognised of it is still the
            // user's text; anything it posts later is dropped.
            QString text;
            {
                QMutexLocker l(&previous->mutex);
                previous->ended = true;
                text = previous->running();
            }
            m_finishingId = 0;
            if (!text.isEmpty())
                m_handover.deliverPrevious(text, QZASRResultType::Finish);
        });
        m_finishingId = m_endingId;
    } else if (!m_handover.isActive() || transcript) {
        // Whatever is held or finishing belongs to nobody now.
        m_handover.reset();
        m_finishingId = 0;
    }
    m_endingId = 0;
    if (m_lastSession && m_lastSession->id != m_finishingId) {
        QMutexLocker l(&m_lastSession->mutex);
        m_lastSession->owner = nullptr;
    }
    m_writeFailed = false;

    auto session = std::make_shared<LiveSession>();
    session->owner = this;
    session->id = ++m_liveSerial;
    session->language = m_language;
    session->transcript = transcript;
    m_lastSession = session;

    QString failure;
    std::future<void> started;
    try {
        m_pushStream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000, 16, 1));
        m_audioConfig = AudioConfig::FromStreamInput(m_pushStream);
        m_speechConfig = speechConfigFor(m_subscriptionKey, m_region);
        m_recognizer = SpeechRecognizer::FromConfig(
            m_speechConfig, SourceLanguageConfig::FromLanguage(m_language.toStdString()), m_audioConfig);
        connectHandlers(*m_recognizer, session);
        // The engine starts it on its own thread; nothing waits here.
        started = m_recognizer->StartContinuousRecognitionAsync();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown");
    }
    if (!failure.isEmpty()) {
        qWarning().noquote() << (transcript ? "[MS] exception in transcription:"
                                            : "[MS] exception in leastVersionWin10Recognition:")
                             << failure;
        {
            QMutexLocker l(&session->mutex);
            session->ended = true;
        }
        if (m_recognizer)
            m_recognizer->DisconnectAllEvents();
        auto objects = std::make_shared<LiveObjects>(takeLiveObjects());
        m_waits->start([objects] { objects->recognizer.reset(); });
        // The caller learns of a failed start before the call returns.
        m_handover.deliver(servicefailure::text(servicefailure::Kind::Unreachable), QZASRResultType::Error);
        return false;
    }
    // A start the engine does not confirm within the bound ends the task
    // with one error; the audio meanwhile waits in the push stream.
    const int waitMs = m_startWaitMs;
    const auto abandoned = m_abandoned;
    auto confirmation = std::make_shared<std::future<void>>(std::move(started));
    m_waits->start([session, confirmation, waitMs, abandoned] {
        if (ready(*confirmation, waitMs, *abandoned) || *abandoned)
            return;
        qWarning() << "[MS] the start was not confirmed in" << waitMs << "ms";
        QMutexLocker l(&session->mutex);
        session->finish(servicefailure::text(servicefailure::Kind::Unreachable), QZASRResultType::Error);
        session->notifyEnd("the start was not confirmed");
    });
    m_live = session;
    return true;
}

void MicrosoftSpeech::receiveAudio(const QByteArray& pcm)
{
    if (!m_live || !m_pushStream || pcm.isEmpty())
        return;
    try {
        m_pushStream->Write(reinterpret_cast<const uint8_t*>(pcm.constData()), uint32_t(pcm.size()));
    } catch (const std::exception& e) {
        if (!m_writeFailed)
            qWarning() << "[MS] audio not written:" << e.what();
        m_writeFailed = true;
    }
}

// The audio has ended: the stream is closed here; the wait for the session's
// end, the stop and the release of the SDK objects run on a thread of their
// own, bounded as before, so that the next hold is recorded meanwhile.
void MicrosoftSpeech::recognitionEnd()
{
    if (!m_live)
        return;
    const std::shared_ptr<LiveSession> session = m_live;
    m_live.reset();
    m_ending = session;
    // Unless its last result has already come (a failure ended it early).
    m_endingId = m_lastDelivered == session->id ? 0 : session->id;
    auto objects = std::make_shared<LiveObjects>(takeLiveObjects());
    try {
        if (objects->pushStream)
            objects->pushStream->Close();
    } catch (const std::exception& e) {
        qWarning() << "[MS] exception in recognitionEnd:" << e.what();
    } catch (...) {
        qWarning() << "[MS] unknown exception in recognitionEnd";
    }
    const int endMs = m_endWaitMs, stopMs = m_stopWaitMs;
    const auto abandoned = m_abandoned;
    m_waits->start([session, objects, endMs, stopMs, abandoned] {
        try {
            if (!ready(session->endFuture, endMs, *abandoned) && !*abandoned) {
                qWarning() << "[MS] the session did not end in" << endMs << "ms";
                QMutexLocker l(&session->mutex);
                if (session->transcript || session->sentences.isEmpty())
                    session->finish(servicefailure::text(servicefailure::Kind::NoAnswer), QZASRResultType::Error);
                else
                    session->finishUtterance();
            }
            if (objects->recognizer
                && !ready(objects->recognizer->StopContinuousRecognitionAsync(), stopMs, *abandoned))
                qWarning() << "[MS] the stop was not confirmed in" << stopMs << "ms";
            if (objects->recognizer)
                objects->recognizer->DisconnectAllEvents();
        } catch (const std::exception& e) {
            qWarning() << "[MS] exception in recognitionEnd:" << e.what();
        } catch (...) {
            qWarning() << "[MS] unknown exception in recognitionEnd";
        }
        // The SDK objects go here, off the GUI thread.
        objects->recognizer.reset();
    });
}

void MicrosoftSpeech::deliverLive(quint64 session, const QString& text, QZASRResultType type)
{
    const bool last = type == QZASRResultType::Finish || type == QZASRResultType::ShowTextEmpty
        || type == QZASRResultType::Error || type == QZASRResultType::EndOfAudio;
    if (last)
        m_lastDelivered = session;
    if (session != 0 && session == m_finishingId) {
        // The previous utterance, finishing behind a newer one.
        m_handover.deliverPrevious(text, type);
        if (last) {
            m_finishingId = 0;
            m_handover.end();
        }
        return;
    }
    if (session != m_liveSerial)
        return; // a result of a recognition that was given up
    if (last && session == m_endingId)
        m_endingId = 0;
    m_handover.deliver(text, type);
}
