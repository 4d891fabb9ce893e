/*
 * Directs a recogniser's start, audio and end to either the live or the transcription calls of one
 * MicrosoftSpeech client. The way is chosen at the start and remembered, so later audio and the
 * end reach what the start opened even if the option changes meanwhile. Results come back as
 * client signals, forwarded as this object's own.
 */
#include "dispatch/azurespeechrecogniser.h"

#include "base/options.h"
#include "cloud/microsoftspeech.h"
#include "dispatch/funcontrolcenter.h"
#include "platform/system/windowsversion.h"

#include <QDebug>

AzureSpeechRecogniser::AzureSpeechRecogniser(QObject* parent)
    : SpeechRecogniser(parent),
      m_client(new MicrosoftSpeech(this))
{
    connect(m_client, &MicrosoftSpeech::asrResult, this, &SpeechRecogniser::result);
    connect(m_client, &MicrosoftSpeech::previousUtteranceEnded, this, &SpeechRecogniser::previousUtteranceEnded);
}

bool AzureSpeechRecogniser::keepsPreviousUtterance() const
{
    // False before the first start as well, since m_way is then None.
    return m_way == Way::Live && m_client->keepsPreviousUtterance();
}

bool AzureSpeechRecogniser::startService(const QString& language, SENCE_TYPE scene)
{
    const QString msLanguage = Options::get(OptionKey::msCognition);
    const QString locale = msLanguage.isEmpty() ? language : msLanguage.trimmed();
    trace(QStringLiteral("azure.setLanguage ") + locale);
    m_client->setLanguage(locale);
    // Stored before the client is started because feed() and endService() branch on it.
    m_way = chosenWay();
    if (m_way == Way::Live) {
        // The scene matters to live recognition alone; the transcription ways ignore it.
        const QString mode = scene == MEETING ? QStringLiteral("Transcript") : QString();
        trace(QStringLiteral("azure.startRecognition ") + mode);
        return m_client->startRecognition(mode);
    }
    const bool multi = m_way == Way::Multi;
    trace(QStringLiteral("azure.startTranscription ") + (multi ? "Multi" : "Single"));
    m_client->startTranscription(locale, multi ? MicrosoftSpeech::TranscriptionMode::Multi
                                               : MicrosoftSpeech::TranscriptionMode::Single);
    // Nothing from the transcription start is checked here, so this way always counts as started.
    return true;
}

AzureSpeechRecogniser::Way AzureSpeechRecogniser::chosenWay()
{
    if (platform::isWindows10OrLater())
        return Way::Live;
    // Anything but exactly "Multi", an empty option included, means Single.
    return Options::asrMode() == QLatin1String("Multi") ? Way::Multi : Way::Single;
}

void AzureSpeechRecogniser::feed(const QByteArray& pcm)
{
    if (m_way == Way::Live)
        m_client->receiveAudio(pcm);
    else
        m_client->feedTranscriptionAudio(pcm);
}

void AzureSpeechRecogniser::endService()
{
    // The way of the start; without one, the way the options choose now.
    const Way way = m_way == Way::None ? chosenWay() : m_way;
    // m_way is not reset at the end, so it still names the last start's way for
    // keepsPreviousUtterance().
    if (way == Way::Live) {
        trace(QStringLiteral("azure.recognitionEnd"));
        m_client->recognitionEnd();
    } else {
        // "Single" transcribes the whole recording now, "Multi" sends the rest.
        trace(way == Way::Single ? QStringLiteral("azure.transcribeRecording")
                                 : QStringLiteral("azure.endTranscription"));
        m_client->endTranscription();
    }
}
