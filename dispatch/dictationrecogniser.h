#pragma once
#include "dispatch/speechrecogniser.h"

class XFYunWebApiDomestic;

// iFlytek streaming dictation. The client hooks the mouse's audio itself at
// every connection and unhooks it at the end of a session, so audio between
// sessions and a replaced device's audio never reach it.
class DictationRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit DictationRecogniser(QObject* parent = nullptr);
    ~DictationRecogniser() override;

    bool start(const QString& language, SENCE_TYPE scene) override;
    void feed(const QByteArray& pcm) override;
    void end() override;
    void bindCredentials(CredentialSetters& setters) override;
    bool keepsPreviousUtterance() const override;

    // The client, for its punctuation and region options.
    XFYunWebApiDomestic* client() const { return m_client; }

private:
    XFYunWebApiDomestic* m_client;
};
