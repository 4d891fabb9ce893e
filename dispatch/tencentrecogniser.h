#pragma once
#include "dispatch/speechrecogniser.h"

class TencentCloudSpeech;

// Tencent Cloud real-time recognition, on a socket of its own. The mouse's
// audio is hooked at the first start and stays hooked: the client ignores
// audio while no recognition of its own runs.
class TencentRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit TencentRecogniser(QObject* parent = nullptr);

    bool start(const QString& language, SENCE_TYPE scene) override;
    void feed(const QByteArray& pcm) override;
    void end() override;
    void bindCredentials(CredentialSetters& setters) override;
    bool keepsPreviousUtterance() const override;

private:
    TencentCloudSpeech* m_client;
};
