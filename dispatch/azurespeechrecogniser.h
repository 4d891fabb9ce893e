#pragma once
#include "dispatch/speechrecogniser.h"

class MicrosoftSpeech;

// Azure speech: live recognition from Windows 10 on (Linux counts as 10),
// fast transcription of the recording before, "Multi" (six-second chunks
// sent while recording) or "Single" (the whole recording at the end) by the
// option asr_mode. The language is the option mscognition (the language
// given by the dispatcher when that is empty).
class AzureSpeechRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit AzureSpeechRecogniser(QObject* parent = nullptr);

    void feed(const QByteArray& pcm) override;
    bool keepsPreviousUtterance() const override;

    MicrosoftSpeech* client() const { return m_client; }

protected:
    bool startService(const QString& language, SENCE_TYPE scene) override;
    void endService() override;

private:
    enum class Way { None, Live, Multi, Single };
    // The way the options choose now.
    static Way chosenWay();

    MicrosoftSpeech* m_client;
    Way m_way = Way::None;      // the way of the last start
};
