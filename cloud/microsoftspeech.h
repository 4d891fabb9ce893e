#pragma once
#include "base/httphelpers.h"
#include "cloud/asrresulttype.h"
#include "cloud/streamingsession.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTemporaryDir;
class QThreadPool;
struct LiveSession;
struct LiveObjects;
namespace SpeechSdk {
class PushAudioInputStream;
class AudioConfig;
class SpeechConfig;
class SpeechRecognizer;
}

// Azure Speech for the mouse's voice functions, in two ways.
//
// Live recognition (startRecognition / receiveAudio / recognitionEnd): the
// PCM goes into the speech SDK's push stream feeding a continuous
// recogniser. The SDK's events arrive on its own threads; their results
// are queued to this object's thread and emitted there:
//  - ShowText: the running text (sentences so far and the current partial);
//  - Confirm: each recognised sentence (with a leading blank after the
//    first one in languages written with blanks);
//  - then exactly one of Finish (every sentence of the utterance), Error
//    (a failed start, a service or connection error, a session that does
//    not end in time without any text) or ShowTextEmpty (nothing recognised).
// In the meeting mode "Transcript" every sentence is ShowText, Confirm and
// Finish of its own, and EndOfAudio closes the recording. With the locale
// "id-ID" recognised texts are normalised (normalizeIndonesian).
// Start, end and stop waits on the SDK are bounded (setLiveWaitLimits) and
// run on threads of their own, never on the caller's: a start returns at
// once (a start the engine does not confirm in time ends with an Error),
// and an end closes the audio and returns, so that the next hold is
// recorded whole meanwhile. While an ended utterance still waits for its
// last result, a new one's results wait behind it (the streaming core's
// hand-over).
//
// Fast transcription (for systems older than Windows 10): recorded audio
// goes as WAV files to the service's REST operation
// "transcriptions:transcribe" (multipart POST of the audio and a
// "definition" JSON), and the replies become asrResult signals.
//
// Two ways to transcribe (the option asr_mode):
//  - Multi: while recording, every six seconds of audio is sent at once as
//    its own request; the end of the recording sends the rest.
//  - Single: the whole recording is sent when it has ended.
// One recording is a task: startTranscription (or setLanguage) begins it,
// and it ends with exactly one of Finish (the whole transcript), ShowTextEmpty
// (nothing recognised) or Error (a missing audio file, a failed transfer, an
// error status or an unreadable reply); later replies of an ended task are
// dropped. ShowText carries the transcript so far after each reply.
// Replies are applied in the order the requests were made, whatever order
// they arrive in, so the transcript is always in spoken order.
//
// Transfers run on Qt's global thread pool; replies are handled, and every
// signal is emitted, on the thread that owns this object.
//
// service.ini: azure/speechKey (the subscription key, read when the object
// is built), azure/speechRegion ("southeastasia"), azure/speechDomainSuffix
// (".api.cognitive.microsoft.com"), azure/speechHost (replaces region and
// suffix when set); for live recognition azure/speechLiveHostSuffix
// (".stt.speech.microsoft.com"), azure/speechEndpoint (a wss:// address
// that replaces region and suffix when set) and tls/caFile.
class MicrosoftSpeech : public QObject
{
    Q_OBJECT
public:
    enum class TranscriptionMode { Multi, Single };

    // What one reply of the service says.
    struct TranscriptionReply
    {
        bool ok = false;
        QString text;   // every phrase, in order, without the end marks
        QString error;  // why the reply is not usable, when !ok
        int phrases = 0;
    };

    explicit MicrosoftSpeech(QObject* parent = nullptr);
    ~MicrosoftSpeech() override;

    // Starts a new task for the locale ("id-ID", "en-US", ...): the
    // transcript is cleared and replies of earlier tasks are dropped.
    void setLanguage(const QString& locale);
    QString language() const { return m_language; }
    QString transcript() const { return m_transcript; }

    // The recogniser's round: start for a locale, feed the recording's PCM
    // (16 kHz, 16-bit, mono), end when the key is released.
    void startTranscription(const QString& locale, TranscriptionMode mode);
    void feedTranscriptionAudio(const QByteArray& pcm);
    void endTranscription();

    // Live recognition. mode "Transcript" is the meeting mode, any other
    // text the voice functions'. Returns at once: true when the recognition
    // is on its way, false when it could not be made (the Error result has
    // been emitted then).
    bool startRecognition(const QString& mode = QString());
    // Closes the audio; the wait (bounded) for the session to end and the
    // stop of the recogniser follow off the caller's thread. Returns at once.
    void recognitionEnd();
    // How long an ended utterance may still deliver its last result once a
    // new one has started (10 s).
    void setFinishingGrace(int ms);
    bool keepsPreviousUtterance() const;
    // Bounds of the waits on the SDK: the start, the session end after the
    // audio was closed, the stop.
    void setLiveWaitLimits(int startMs, int endMs, int stopMs);

    // The Multi chunk length: six seconds of audio.
    static constexpr int kChunkBytes = 6 * 16000 * 2;

    // Bounds of each transfer (tests shorten them).
    void setTransferLimits(const HttpLimits& limits) { m_limits = limits; }

    // https://<host>/speechtotext/transcriptions:transcribe?api-version=2024-11-15
    QString transcriptionUrl() const;
    // {"locales":["<locale>"]}, without blanks.
    static QByteArray definition(const QString& locale);

    // Reads one reply: the HTTP status and the body; the phrases are joined
    // by the one rule for sentences. An error status, a body that is no JSON
    // object, or one without a phrase list is an error.
    static TranscriptionReply parseTranscriptionResult(long status, const QByteArray& body);

public slots:
    // Transcribes one WAV file of the current task; number counts the chunks
    // of a recording and -1 marks the last one. A missing file ends the task
    // with an Error.
    void transcribeFile(const QString& fileName, int number);
    // Transcribes the whole recording "sound.pcm" of the working directory
    // (converted to "soundformat.wav") as the last request of the task; an
    // empty locale keeps the current one. False when the WAV file could not
    // be made.
    bool transcribeRecording(const QString& locale = QString());
    // One chunk of the mouse's PCM for the running live recognition.
    void receiveAudio(const QByteArray& pcm);

signals:
    void asrResult(bool suc, QString txt, QZASRResultType type);
    // The previous utterance is over; what follows is the current one's.
    void previousUtteranceEnded();

private:
    friend struct LiveSession;
    void releaseLive();
    LiveObjects takeLiveObjects();
    void deliverLive(quint64 session, const QString& text, QZASRResultType type);

    void sendFile(const QString& fileName, const QString& locale, bool last, bool ownedFile);
    void sendChunk(const QByteArray& pcm, bool last);
    void onReply(quint64 task, int seq, const TranscriptionReply& reply);
    void applyInOrder();
    void endTask(const QString& text, QZASRResultType type);
    void report(const QString& text, QZASRResultType type);

    QString m_language;
    QString m_transcript;
    QString m_region;
    QString m_subscriptionKey;
    HttpLimits m_limits = kUploadLimits;

    TranscriptionMode m_mode = TranscriptionMode::Multi;
    QByteArray m_audio;             // PCM not sent yet
    quint64 m_task = 0;             // the current task; replies carry theirs
    bool m_taskEnded = false;
    int m_sent = 0;                 // requests made in this task
    int m_applied = 0;              // replies applied, in request order
    int m_lastSeq = -1;             // the request that ends the task, once known
    QMap<int, TranscriptionReply> m_arrived; // replies waiting for their turn
    std::unique_ptr<QTemporaryDir> m_chunkDir;

    // Live recognition: the SDK objects of the last start (kept until the
    // next start or destruction) and the session of a start that succeeded
    // and has not been ended yet.
    std::shared_ptr<SpeechSdk::PushAudioInputStream> m_pushStream;
    std::shared_ptr<SpeechSdk::AudioConfig> m_audioConfig;
    std::shared_ptr<SpeechSdk::SpeechConfig> m_speechConfig;
    std::shared_ptr<SpeechSdk::SpeechRecognizer> m_recognizer;
    std::shared_ptr<LiveSession> m_live;
    std::shared_ptr<LiveSession> m_lastSession; // receives events until replaced
    // The session whose audio has ended and whose last result has not been
    // delivered yet.
    std::weak_ptr<LiveSession> m_ending;
    quint64 m_endingId = 0;
    quint64 m_finishingId = 0; // the one finishing behind a newer one
    quint64 m_lastDelivered = 0; // the latest session whose last result came
    streaming::Handover m_handover;
    QThreadPool* m_waits = nullptr; // the waits on the engine
    std::shared_ptr<std::atomic<bool>> m_abandoned = std::make_shared<std::atomic<bool>>(false);
    quint64 m_liveSerial = 0;
    int m_startWaitMs = 10000;
    int m_endWaitMs = 20000;
    int m_stopWaitMs = 5000;
    bool m_writeFailed = false;
};
