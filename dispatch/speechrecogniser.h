#pragma once
#include "cloud/asrresulttype.h"
#include "dispatch/sencetype.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class AudioSource;
struct CredentialSetters;

// One speech recogniser as the dispatcher drives it: a recognition starts
// for a language and a scene, the mouse's audio arrives through feed, end
// says that the audio is over, and every result (running text, final text,
// errors) comes through result. Each service has an adapter of its own; the
// dispatcher keeps one per kind in a table and asks the chosen one.
//
// The recogniser owns the audio hook, for every kind: start attaches the
// mouse's audio to feed, end detaches it (so does a start that fails); no
// client hooks itself.
class SpeechRecogniser : public QObject
{
    Q_OBJECT
public:
    using AudioProvider = std::function<AudioSource*()>;
    using Trace = std::function<void(const QString&)>;

    explicit SpeechRecogniser(QObject* parent = nullptr);

    // Starts a recognition of language for scene (MEETING: one long
    // recording). False when the service cannot be used; the error has
    // then gone out through result.
    bool start(const QString& language, SENCE_TYPE scene);
    // The audio has ended: the last results follow through result.
    void end();
    // One chunk of the mouse's PCM audio (16 kHz, 16-bit, mono).
    virtual void feed(const QByteArray& pcm) = 0;
    // Lets the fetched credentials reach the service's client; none by default.
    virtual void bindCredentials(CredentialSetters& setters);
    // The previous recognition, superseded by a new start, still waits for
    // its last result; previousUtteranceEnded follows once it has ended.
    virtual bool keepsPreviousUtterance() const { return false; }

    // Where the mouse's audio comes from; asked at every start.
    void setAudioProvider(AudioProvider provider) { m_audio = std::move(provider); }
    // Receives one line per call made on the service's client.
    void setTrace(Trace trace) { m_trace = std::move(trace); }
    // The audio is hooked to feed.
    bool isHooked() const { return bool(m_hook); }

signals:
    void result(bool check, const QString& text, QZASRResultType kind);
    // A superseded recognition has given its last result: what follows
    // belongs to the current one.
    void previousUtteranceEnded();

protected:
    // The service's own start and end, between the hook's attach and detach.
    virtual bool startService(const QString& language, SENCE_TYPE scene) = 0;
    virtual void endService() = 0;
    // The recognition is over before its end (a failure ended it).
    void unhookAudio();
    void trace(const QString& call) const;

private:
    void hookAudio();

    AudioProvider m_audio;
    Trace m_trace;
    QMetaObject::Connection m_hook;
};
