/*
 * Adapts the Tencent client to SpeechRecogniser, whose base code handles the audio hook and the
 * wait for credentials around these overrides.
 */
#pragma once
#include "dispatch/speechrecogniser.h"

class TencentCloudSpeech;

// Tencent Cloud real-time recognition, on a socket of its own.
class TencentRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit TencentRecogniser(QObject* parent = nullptr);

    void feed(const QByteArray& pcm) override;
    void bindCredentials(CredentialSetters& setters) override;
    bool keepsPreviousUtterance() const override;
    bool hasCredentials() const override;

protected:
    bool startService(const QString& language, SENCE_TYPE scene) override;
    void endService() override;

private:
    // Created with this object as its parent, which deletes it.
    TencentCloudSpeech* m_client;
};
