#include "dispatch/speechrecogniser.h"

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
