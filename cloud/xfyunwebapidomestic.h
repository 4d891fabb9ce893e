#pragma once
#include "cloud/asrresulttype.h"
#include "cloud/iflytekiat.h"
#include "cloud/streamingsession.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Streams the mouse's PCM audio (16 kHz, 16-bit, mono) to the iFlytek
// streaming dictation service and reports the recognised text through
// mAudioResultBlock. Lives on the GUI thread; everything runs in socket
// signal handlers and the paced sender's timer. The audio comes through
// receiveAudio while a recognition runs (its owner hooks it); audio outside
// a recognition goes nowhere.
//
// The connection's life and bounds (10 s to connect, 10 s for the last
// reply), the pacing and the hand-over of a finishing utterance are the
// streaming core's (cloud/streamingsession.h); this client adds the
// service's protocol. Each connection is a fresh one: a replaced one (a new
// start, the next utterance while the key stays held, a long-audio
// rollover) is closed and no longer heard. A new start while the previous
// utterance is still finishing keeps that utterance's connection and text
// until its final reply (or the bound), and the new utterance's results
// wait behind it, so both arrive in order.
class XFYunWebApiDomestic : public QObject
{
    Q_OBJECT
public:
    using QZASRResultType = ::QZASRResultType;

    explicit XFYunWebApiDomestic(QObject* parent = nullptr);
    ~XFYunWebApiDomestic() override;

    void startRecognition(const QString& language, bool longAudio);
    void stopRecognition();

    void setAppId(const QString& value);
    void setApiKey(const QString& value);
    void setApiSecret(const QString& value);
    void setIntAppId(const QString& value);
    void setIntApiKey(const QString& value);
    void setIntApiSecret(const QString& value);
    void setRegion(const QString& value);
    void setPtt(int value);
    // The set of credentials the region chooses is complete.
    bool hasCredentials() const;
    void resetFlags();

    // Timing, adjustable so that tests run fast.
    void setClock(std::function<QDateTime()> clock);  // UTC time used for signing
    void setPacingInterval(int ms);                    // 25 ms
    void setLongAudioFrameLimit(int frames);           // 2500 frames per long-audio session
    void setReconnectPolicy(int maxAttempts, int delayMs); // long-audio reopen: 3 attempts, 500 ms apart
    // Audio per long-audio session: the service takes at most 60 s, so a
    // session is ended before its audio would pass this (55 s).
    void setLongAudioSessionLimit(int ms);
    // How long the connection may take to come up, TLS and upgrade
    // included (10 s); then the session ends with an Error.
    void setConnectTimeout(int ms);
    // How long the service may take for its last reply after the last frame
    // (10 s); then the session ends with an Error.
    void setFinalTimeout(int ms);
    // How long a superseded utterance may still deliver its final reply
    // (10 s); then what was recognised of it is delivered, with one message
    // that the rest was not recognised in time.
    void setFinishingGrace(int ms);
    // A superseded utterance is still waiting for its final reply.
    bool keepsPreviousUtterance() const { return m_handover.isActive(); }

signals:
    void mAudioResultBlock(bool check, QString message, QZASRResultType type);
    // The superseded utterance is over (its final delivered or given up);
    // the results held back for the current one follow.
    void previousUtteranceEnded();

public slots:
    void receiveAudio(const QByteArray& pcm);

private:
    friend class XFYunWebApiDomesticProbe; // drives the reply handling in tests

    // The text of one utterance (one connection; a long recording carries
    // committed on from session to session).
    struct TextState
    {
        // Dynamic correction: the results of the current service session by
        // their number; a replacement removes the numbers of its range.
        QMap<int, QString> sessionResults;
        QString committed;       // text of earlier long-audio sessions
        QString m_complete;      // the corrected text so far
        QString fixResult;       // the latest replacing result
        QString m_completeNoFix; // accumulated text without correction
        bool secondConnection = false;
        bool errorReported = false;
        // The final text of the utterance before this one in the same hold:
        // this one's running and final texts follow it by the one rule for
        // joining sentences.
        QString before;
        QString correctedText() const;
        bool isEmpty() const { return correctedText().isEmpty() && m_completeNoFix.isEmpty(); }
    };
    using Emit = std::function<void(const QString&, QZASRResultType)>;
    // Reads one reply into text and gives its results to out; true when it
    // was the utterance's last result (ls).
    static bool readText(TextState& text, const IflytekIat::Reply& reply, const Emit& out);
    static void finishUtterance(const QString& text, const Emit& out);

    void connectToServer();
    void openConnection();
    void dropConnection();
    void onOpened();
    void onReply(streaming::Connection* from, const QString& message);
    void onFailed(streaming::Failure failure, const QString& detail);
    void onEnded();
    bool sendPiece(const QByteArray& pcm);
    void sendLastFrame();
    void sendFrame(int status, const QByteArray& pcm);
    void emitResult(const QString& message, QZASRResultType type);
    void emitError(const QString& message);
    static QString serviceCodeText(int code);
    QString nothingSaid() const;
    void reportNothingSaid();

    void reconnectForNextUtterance(const QString& before);
    void finishLongAudio();
    void longAudioSessionOver();
    void scheduleLongAudioReopen();
    void reopenLongAudio();
    void emitEndOfAudio();
    bool sessionFull(const QByteArray& next) const;
    void handOver();

    streaming::Connection* m_connection = nullptr;
    streaming::PacedSender* m_sender = nullptr;
    streaming::Bounds m_bounds;
    streaming::Handover m_handover;
    bool m_running = false; // a recognition takes audio
    QString language;
    int frameStatus = 0;
    bool isEnd = false;
    QString appId, apiSecret, apiKey;
    QString domesticAppId, domesticApiSecret, domesticApiKey;
    QString intAppId, intApiSecret, intApiKey;
    QString region = QStringLiteral("cn");
    TextState m_text;
    int ptt = 1;
    int framesSent = 0;
    QString longAudioUrl;

    bool endOfAudioSent = false;
    bool longAudioAbandoned = false; // gave up while the key was still held
    QString sessionFailure;          // error of the current connection, if any
    bool sessionAnswered = false; // the current connection got a reply with code 0
    int reopenFailures = 0;
    QString lastFailure;
    QTimer reopenTimer;
    qint64 sessionAudioBytes = 0;  // audio sent in the current session

    std::function<QDateTime()> clock;
    int m_pacingMs = 25;
    int longAudioFrameLimit = 2500;
    int maxReopenAttempts = 3;
    int reopenDelayMs = 500;
    int longAudioSessionMs = 55000;
};
