/*
 * Carries one hold from start to end on behalf of the service adapters, which supply startService,
 * feed and endService. Audio comes from the source's signal into receive, which passes it to feed
 * or, while credentials are awaited, stores it in m_waiting. credentialsArrived then starts the
 * service, replays the stored audio and makes up for an end that came meanwhile.
 */
#include "dispatch/speechrecogniser.h"

#include "cloud/audiosource.h"

#include <QDebug>
#include <QPointer>

SpeechRecogniser::SpeechRecogniser(QObject* parent)
    : QObject(parent)
{
    registerAsrResultType();
}

void SpeechRecogniser::bindCredentials(CredentialSetters&) {}

void SpeechRecogniser::trace(const QString& call) const
{
    if (m_trace)
        m_trace(call);
}

bool SpeechRecogniser::start(const QString& language, SENCE_TYPE scene)
{
    m_holdGaveUp = false;
    // Hooked before the credentials are checked, so that speech during the wait is kept.
    hookAudio();
    if (m_waiting) {
        // Still no credentials for the hold before: this one takes its place.
        qWarning() << "speech: a new start while the credentials were on their way; the earlier hold's"
                   << m_waiting->audio.size() << "bytes of audio are dropped";
        m_waiting.reset();
    }
    if (m_credentialWait && !hasCredentials()) {
        // The number ties a reply to its hold: if hold 2 has replaced hold 1, the late reply to 1
        // no longer matches and is ignored.
        const quint64 hold = ++m_holds;
        QPointer<SpeechRecogniser> self(this);
        const bool asked = m_credentialWait([self, hold](const QString& failure) {
            if (self)
                self->credentialsArrived(hold, failure);
        });
        if (asked) {
            trace(QStringLiteral("credentials.wait"));
            qInfo() << "speech: the credentials are missing; the hold waits for them";
            Waiting w;
            w.hold = hold;
            w.language = language;
            w.scene = scene;
            // Set only after the request has returned, which relies on the reply coming through
            // the event loop; an immediate reply would find no waiting hold.
            m_waiting = w;
            return true;
        }
    }
    if (startService(language, scene))
        return true;
    unhookAudio();
    return false;
}

void SpeechRecogniser::end()
{
    unhookAudio();
    if (m_waiting) {
        // The service starts, and ends, once the credentials are there.
        m_waiting->ended = true;
        return;
    }
    // The service is not running for this hold, so endService must not be called.
    if (m_holdGaveUp) {
        m_holdGaveUp = false;
        return;
    }
    endService();
}

void SpeechRecogniser::receive(const QByteArray& pcm)
{
    if (!m_waiting) {
        feed(pcm);
        return;
    }
    // With 1,918,000 of the 1,920,000 bytes used, a chunk of 3200 adds its first 2000 and the rest
    // is dropped.
    const int room = kHeldAudioBytes - m_waiting->audio.size();
    if (pcm.size() > room && !m_waiting->overflowLogged) {
        m_waiting->overflowLogged = true;
        qWarning() << "speech: more than" << kHeldAudioBytes << "bytes of audio while waiting for the credentials;"
                   << "the rest is dropped";
    }
    if (room > 0)
        m_waiting->audio.append(pcm.left(room));
}

void SpeechRecogniser::credentialsArrived(quint64 hold, const QString& failure)
{
    if (!m_waiting || m_waiting->hold != hold)
        return;
    // Copied and cleared first, so that code reached from the calls below sees no waiting hold.
    const Waiting w = *m_waiting;
    m_waiting.reset();
    if (!failure.isEmpty()) {
        trace(QStringLiteral("credentials.failed"));
        // A hold already released has had its end, so none is left to be swallowed.
        if (!w.ended) {
            unhookAudio();
            m_holdGaveUp = true;
        }
        emit result(true, failure, QZASRResultType::Error);
        return;
    }
    trace(QStringLiteral("credentials.arrived"));
    qInfo() << "speech: the credentials arrived; the service gets" << w.audio.size() << "bytes of audio kept";
    if (!startService(w.language, w.scene)) {
        if (!w.ended) {
            unhookAudio();
            m_holdGaveUp = true;
        }
        return;
    }
    // The kept audio in the pieces the mouse delivers (100 ms), so that each
    // client paces it as it paces live audio.
    constexpr int kPiece = 3200;
    // 8000 bytes go out as 3200, 3200 and 1600.
    for (int i = 0; i < w.audio.size(); i += kPiece)
        feed(w.audio.mid(i, kPiece));
    if (w.ended)
        endService();
}

// The mouse's audio of now (a device replaced since the last start is no
// longer heard), once.
void SpeechRecogniser::hookAudio()
{
    unhookAudio();
    if (AudioSource* source = m_audio ? m_audio() : nullptr)
        m_hook = connect(source, &AudioSource::onAudioData, this, &SpeechRecogniser::receive);
}

void SpeechRecogniser::unhookAudio()
{
    if (m_hook)
        disconnect(m_hook);
    m_hook = {};
}
