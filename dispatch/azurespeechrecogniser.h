#pragma once
#include "dispatch/speechrecogniser.h"

// Azure speech: live recognition from Windows 10 on, fast transcription of
// the recording before. Its client is not part of the program yet: a start
// reports that the service is not available and starts nothing.
class AzureSpeechRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    using SpeechRecogniser::SpeechRecogniser;

    bool start(const QString& language, SENCE_TYPE scene) override;
    void feed(const QByteArray& pcm) override;
    void end() override;
};
