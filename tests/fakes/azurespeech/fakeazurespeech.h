#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrlQuery>

#include <functional>

class FakeAzureSpeechWorker;

// The Azure speech service's recognition WebSocket on 127.0.0.1 over TLS,
// on a thread of its own (so that blocking clients on the test's thread can
// reach it).
//
// The handshake must carry the subscription key (Ocp-Apim-Subscription-Key)
// and a connection id (X-ConnectionId) and ask for a known path; otherwise
// it is refused with HTTP 401 or 404, as the service does. Then the client
// sends speech.config, speech.context and binary "audio" messages: the
// first a RIFF WAV header, the last an empty one that ends the audio. The
// fake answers turn.start, plays its script as audio arrives (hypotheses,
// phrases, a close), and after the end of the audio the rest of the script,
// speech.endDetected and turn.end.
//
// Phrases carry NBest (with Display) when the query asks for format=detailed
// or speech.context for the "Detailed" phrase output. The transcription path (/speech/universal/v2) puts speaker ids on phrases,
// and on hypotheses too when speech.context asks for diarized intermediates.
class FakeAzureSpeech
{
public:
    static constexpr const char* RecognitionPath = "/speech/recognition/conversation/cognitiveservices/v1";
    static constexpr const char* TranscriptionPath = "/speech/universal/v2";

    struct Step
    {
        enum Kind { Hypothesis, Phrase, Close, Drop, Stall };
        Kind kind = Phrase;
        int afterAudioBytes = 0; // -1: after the end of the audio
        QString text;
        QString speaker;         // "Guest-1"...
        QString status = QStringLiteral("Success"); // RecognitionStatus of a phrase
        quint64 offset = 0, duration = 0;
        int closeCode = 1011;
        QString closeReason;
    };
    static Step hypothesis(int afterAudioBytes, const QString& text, const QString& speaker = QString(),
                           quint64 offset = 0, quint64 duration = 0);
    static Step phrase(int afterAudioBytes, const QString& text, const QString& speaker = QString(),
                       quint64 offset = 0, quint64 duration = 0);
    static Step status(int afterAudioBytes, const QString& recognitionStatus);
    static Step close(int afterAudioBytes, int code, const QString& reason);
    // The connection dropped without a close.
    static Step drop(int afterAudioBytes);
    // Nothing more is sent on the connection (no end of the turn either).
    static Step stall(int afterAudioBytes);

    // What arrived (of the latest connection, except the counters).
    struct Record
    {
        int connections = 0;
        int refused = 0;
        QString lastRefusal;
        QString path;
        QUrlQuery query;
        QByteArray connectionId;
        QStringList messages;       // paths of the client's messages in order ("speech.config", "audio", ...)
        QStringList faults;         // protocol faults of the client (a missing header, audio before the WAV header)
        QJsonObject speechConfig;
        QJsonObject speechContext;
        QByteArray wavHeader;
        int audioBytes = 0;
        bool audioEnded = false;
        bool clientClosed = false;
    };

    FakeAzureSpeech(const QSslConfiguration& serverConf, const QString& key);
    ~FakeAzureSpeech();

    quint16 port() const { return m_port; }
    QString origin() const { return QStringLiteral("wss://127.0.0.1:%1").arg(m_port); }
    QString recognitionEndpoint() const { return origin() + RecognitionPath; }
    QString transcriptionEndpoint() const { return origin() + TranscriptionPath; }

    void setScript(const QList<Step>& steps);
    // Every message of the following connections cut in half: no longer
    // the service's format.
    void setGarbled(bool garbled);
    QList<Step> script() const;
    Record record() const;
    // Waits (without an event loop of the caller's) until the record says so.
    bool waitFor(const std::function<bool(const Record&)>& done, int timeoutMs = 10000) const;

private:
    friend class FakeAzureSpeechWorker;
    QThread m_thread;
    QObject* m_context = nullptr;
    FakeAzureSpeechWorker* m_worker = nullptr;
    quint16 m_port = 0;
    QString m_key;
    mutable QMutex m_mutex;
    QList<Step> m_script;
    bool m_garbled = false;
    Record m_record;
};
