#pragma once
#include "base/httphelpers.h"
#include "cloud/asrresulttype.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

// Azure Speech for the mouse's voice functions. This file holds its fast
// transcription: recorded audio goes as WAV files to the service's REST
// operation "transcriptions:transcribe" (multipart POST of the audio and a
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
// suffix when set).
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

    // The Multi chunk length: six seconds of audio.
    static constexpr int kChunkBytes = 6 * 16000 * 2;

    // Bounds of each transfer (tests shorten them).
    void setTransferLimits(const HttpLimits& limits) { m_limits = limits; }

    // https://<host>/speechtotext/transcriptions:transcribe?api-version=2024-11-15
    QString transcriptionUrl() const;
    // {"locales":["<locale>"]}, without blanks.
    static QByteArray definition(const QString& locale);
    // True for locales whose language puts blanks between words.
    static bool writtenWithBlanks(const QString& locale);

    // Reads one reply: the HTTP status, the body and the locale that joins
    // the phrases. An error status, a body that is no JSON object, or one
    // without a phrase list is an error.
    static TranscriptionReply parseTranscriptionResult(long status, const QByteArray& body, const QString& locale);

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

signals:
    void asrResult(bool suc, QString txt, QZASRResultType type);

private:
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
};
