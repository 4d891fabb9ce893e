// Live recognition of MicrosoftSpeech over the speech SDK.
#include "cloud/microsoftspeech.h"

#include "base/servicesettings.h"
#include "cloud/indonesiannormalizer.h"
#include "platform/speechsdk/speechapi.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>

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
    bool blanks = true;       // sentences are joined with a blank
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
        QString text = sentences.join(blanks ? QStringLiteral(" ") : QString());
        if (!partial.isEmpty() && !text.isEmpty() && blanks)
            text += QLatin1Char(' ');
        return text + partial;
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
        const bool first = s->sentences.isEmpty();
        s->sentences << sentence;
        s->post(s->running(), QZASRResultType::ShowText);
        s->post(first || !s->blanks ? sentence : QLatin1Char(' ') + sentence, QZASRResultType::Confirm);
    });
    recognizer.Canceled.Connect([weak](const CanceledEventArgs& e) {
        const auto s = weak.lock();
        if (!s)
            return;
        QMutexLocker l(&s->mutex);
        if (e.Reason == CancellationReason::Error) {
            const QString text = QStringLiteral("CANCELED: ErrorCode=%1CANCELED: ErrorDetails=%2")
                                     .arg(int(e.ErrorCode))
                                     .arg(QString::fromStdString(e.ErrorDetails));
            qWarning().noquote() << "[MS]" << text;
            s->finish(text, QZASRResultType::Error);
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

bool ready(const std::future<void>& f, int ms)
{
    return f.valid() && f.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

} // namespace

MicrosoftSpeech::~MicrosoftSpeech()
{
    qInfo() << "Microsoft";
    releaseLive();
    qInfo() << "End Microsoft";
}

void MicrosoftSpeech::setLiveWaitLimits(int startMs, int endMs, int stopMs)
{
    m_startWaitMs = startMs;
    m_endWaitMs = endMs;
    m_stopWaitMs = stopMs;
}

// Detaches the last session from this object and lets the SDK objects go.
void MicrosoftSpeech::releaseLive()
{
    if (m_lastSession) {
        QMutexLocker l(&m_lastSession->mutex);
        m_lastSession->owner = nullptr;
    }
    if (m_recognizer)
        m_recognizer->DisconnectAllEvents();
    m_live.reset();
    m_lastSession.reset();
    m_recognizer.reset();
    m_speechConfig.reset();
    m_audioConfig.reset();
    m_pushStream.reset();
}

bool MicrosoftSpeech::startRecognition(const QString& mode)
{
    const bool transcript = mode == QLatin1String("Transcript");
    if (transcript)
        qInfo() << "[MS-Transcript] region:" << m_region << ", locale:" << m_language;
    if (m_live) {
        qWarning() << "[MS] a recognition still runs; it is replaced";
        if (m_pushStream)
            m_pushStream->Close();
    }
    releaseLive();
    m_writeFailed = false;

    auto session = std::make_shared<LiveSession>();
    session->owner = this;
    session->id = ++m_liveSerial;
    session->language = m_language;
    session->transcript = transcript;
    session->blanks = writtenWithBlanks(m_language);
    m_lastSession = session;

    QString failure;
    try {
        m_pushStream = AudioInputStream::CreatePushStream(AudioStreamFormat::GetWaveFormatPCM(16000, 16, 1));
        m_audioConfig = AudioConfig::FromStreamInput(m_pushStream);
        m_speechConfig = speechConfigFor(m_subscriptionKey, m_region);
        m_recognizer = SpeechRecognizer::FromConfig(
            m_speechConfig, SourceLanguageConfig::FromLanguage(m_language.toStdString()), m_audioConfig);
        connectHandlers(*m_recognizer, session);
        if (!ready(m_recognizer->StartContinuousRecognitionAsync(), m_startWaitMs))
            failure = QStringLiteral("the start was not confirmed in %1 ms").arg(m_startWaitMs);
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
        releaseLive();
        // The caller learns of a failed start before the call returns.
        emit asrResult(true, tr("无法连接语音识别服务"), QZASRResultType::Error);
        return false;
    }
    // Only a started recognition has an end to wait for.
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

void MicrosoftSpeech::recognitionEnd()
{
    if (!m_live)
        return;
    const std::shared_ptr<LiveSession> session = m_live;
    m_live.reset();
    try {
        m_pushStream->Close();
        if (session->endFuture.wait_for(std::chrono::milliseconds(m_endWaitMs)) != std::future_status::ready) {
            qWarning() << "[MS] the session did not end in" << m_endWaitMs << "ms";
            QMutexLocker l(&session->mutex);
            if (session->transcript || session->sentences.isEmpty())
                session->finish(tr("语音识别服务没有响应"), QZASRResultType::Error);
            else
                session->finishUtterance();
        }
        if (!ready(m_recognizer->StopContinuousRecognitionAsync(), m_stopWaitMs))
            qWarning() << "[MS] the stop was not confirmed in" << m_stopWaitMs << "ms";
    } catch (const std::exception& e) {
        qWarning() << "[MS] exception in recognitionEnd:" << e.what();
    } catch (...) {
        qWarning() << "[MS] unknown exception in recognitionEnd";
    }
}

void MicrosoftSpeech::deliverLive(quint64 session, const QString& text, QZASRResultType type)
{
    if (session != m_liveSerial)
        return; // a result of a recognition that was replaced
    emit asrResult(true, text, type);
}
