/*
 * Adapts XFYunWebApiDomestic to the SpeechRecogniser interface. Starts, audio, stops and
 * credentials are passed down to the client, and its result blocks and utterance ends come back as
 * signals of the base class. The client is made in the constructor without a parent and deleted in
 * the destructor, so the pointer is valid for the recogniser's whole life.
 */
#include "dispatch/dictationrecogniser.h"

#include "cloud/xfyunwebapidomestic.h"
#include "dispatch/credentialfetch.h"

DictationRecogniser::DictationRecogniser(QObject* parent)
    : SpeechRecogniser(parent)
    , m_client(new XFYunWebApiDomestic())
{
    connect(m_client, &XFYunWebApiDomestic::mAudioResultBlock, this, &SpeechRecogniser::result);
    connect(m_client, &XFYunWebApiDomestic::previousUtteranceEnded, this, &SpeechRecogniser::previousUtteranceEnded);
}

DictationRecogniser::~DictationRecogniser()
{
    delete m_client;
}

bool DictationRecogniser::startService(const QString& language, SENCE_TYPE scene)
{
    // Only the MEETING scene asks for long audio. The return value is true whatever becomes of the
    // start in the client.
    const bool longAudio = scene == MEETING;
    trace(QStringLiteral("dictation.startRecognition ") + language
          + (longAudio ? QStringLiteral(" true") : QStringLiteral(" false")));
    m_client->startRecognition(language, longAudio);
    return true;
}

void DictationRecogniser::feed(const QByteArray& pcm)
{
    m_client->receiveAudio(pcm);
}

void DictationRecogniser::endService()
{
    trace(QStringLiteral("dictation.stopRecognition"));
    m_client->stopRecognition();
}

void DictationRecogniser::bindCredentials(CredentialSetters& setters)
{
    setters.bindDictation(m_client);
}

bool DictationRecogniser::hasCredentials() const
{
    return m_client->hasCredentials();
}

bool DictationRecogniser::keepsPreviousUtterance() const
{
    return m_client->keepsPreviousUtterance();
}
