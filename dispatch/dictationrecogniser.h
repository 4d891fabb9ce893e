#pragma once
#include "dispatch/speechrecogniser.h"

class XFYunWebApiDomestic;

// iFlytek streaming dictation. The client takes audio only while a
// recognition runs, so audio between recognitions never reaches the service.
class DictationRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit DictationRecogniser(QObject* parent = nullptr);
    ~DictationRecogniser() override;

    void feed(const QByteArray& pcm) override;
    void bindCredentials(CredentialSetters& setters) override;
    bool keepsPreviousUtterance() const override;
    bool hasCredentials() const override;

    // The client, for its punctuation and region options.
    XFYunWebApiDomestic* client() const { return m_client; }

protected:
    bool startService(const QString& language, SENCE_TYPE scene) override;
    void endService() override;

private:
    XFYunWebApiDomestic* m_client;
};
