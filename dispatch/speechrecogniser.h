#pragma once
#include "cloud/asrresulttype.h"
#include "dispatch/sencetype.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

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
//
// A start while the service's client lacks its credentials (the program
// started before the network was up) asks for them first, when a way to
// ask is set: meanwhile the hold's audio is kept (up to a minute); once
// they are there the service starts and gets the kept audio first (and its
// end, when the key was released meanwhile); when they cannot be had the
// hold ends with one error that says why.
class SpeechRecogniser : public QObject
{
    Q_OBJECT
public:
    using AudioProvider = std::function<AudioSource*()>;
    using Trace = std::function<void(const QString&)>;
    // Asks for the missing credentials: done(failure) follows through the
    // event loop, failure empty once they are there. False when they cannot
    // be asked for at all (the start then goes on without them).
    using CredentialWait = std::function<bool(std::function<void(const QString& failure)> done)>;

    // Audio kept while the credentials are on their way: one minute.
    static constexpr int kHeldAudioBytes = 16000 * 2 * 60;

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
    // The service's client holds the credentials it needs (by default it
    // needs none that are fetched).
    virtual bool hasCredentials() const { return true; }

    void setCredentialWait(CredentialWait wait) { m_credentialWait = std::move(wait); }
    // A start waits for its credentials.
    bool isWaitingForCredentials() const { return m_waiting.has_value(); }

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
    void receive(const QByteArray& pcm);
    void credentialsArrived(quint64 hold, const QString& failure);

    // A start waiting for its credentials.
    struct Waiting
    {
        quint64 hold = 0;
        QString language;
        SENCE_TYPE scene = VOICE_INPUT;
        QByteArray audio;
        bool ended = false; // the key was released meanwhile
        bool overflowLogged = false;
    };

    AudioProvider m_audio;
    Trace m_trace;
    QMetaObject::Connection m_hook;
    CredentialWait m_credentialWait;
    std::optional<Waiting> m_waiting;
    quint64 m_holds = 0;
    bool m_holdGaveUp = false; // a waiting hold failed before its release: its end ends nothing
};
