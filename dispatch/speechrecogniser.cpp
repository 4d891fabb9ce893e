#include "dispatch/speechrecogniser.h"

#include "cloud/audiosource.h"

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
    hookAudio();
    if (startService(language, scene))
        return true;
    unhookAudio();
    return false;
}

void SpeechRecogniser::end()
{
    unhookAudio();
    endService();
}

// The mouse's audio of now (a device replaced since the last start is no
// longer heard), once.
void SpeechRecogniser::hookAudio()
{
    unhookAudio();
    if (AudioSource* source = m_audio ? m_audio() : nullptr)
        m_hook = connect(source, &AudioSource::onAudioData, this, &SpeechRecogniser::feed);
}

void SpeechRecogniser::unhookAudio()
{
    if (m_hook)
        disconnect(m_hook);
    m_hook = {};
}
