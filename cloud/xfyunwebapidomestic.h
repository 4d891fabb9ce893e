#pragma once
#include "cloud/asrresulttype.h"
#include "cloud/audiosource.h"
#include "cloud/iflytekiat.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTimer>

#include <functional>

class QWebSocket;

// Streams the mouse's PCM audio (16 kHz, 16-bit, mono) to the iFlytek
// streaming dictation service and reports the recognised text through
// mAudioResultBlock. Lives on the GUI thread; everything runs in socket
// signal handlers and one pacing timer.
//
// Each connection gets a socket of its own: a socket that has been replaced
// (a new start, the next utterance while the key stays held, a long-audio
// rollover) is closed and its signals are no longer heard. The one
// exception: a new start while the previous utterance is still finishing
// keeps that utterance's socket and text until its final reply (or a short
// grace), and the new utterance's results wait behind it, so both arrive in
// order.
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
    void resetFlags();

    // Where the audio comes from (the mouse's). Asked at every connect and
    // disconnect; may return null.
    using AudioSourceProvider = std::function<AudioSource*()>;
    void setAudioSourceProvider(AudioSourceProvider provider);

    // Timing, adjustable so that tests run fast.
    void setClock(std::function<QDateTime()> clock);  // UTC time used for signing
    void setPacingInterval(int ms);                    // 25 ms
    void setLongAudioFrameLimit(int frames);           // 2500 frames per long-audio session
    void setReconnectPolicy(int maxAttempts, int delayMs); // long-audio reopen: 3 attempts, 500 ms apart
    // Audio per long-audio session: the service takes at most 60 s, so a
    // session is ended before its audio would pass this (55 s).
    void setLongAudioSessionLimit(int ms);
    // How long the service may take for its last reply after the last frame
    // (10 s); then the session ends with an Error.
    void setFinalTimeout(int ms);
    // How long a superseded utterance may still deliver its final reply
    // (3 s); after that it is dropped without an error.
    void setFinishingGrace(int ms);
    // A superseded utterance is still waiting for its final reply.
    bool keepsPreviousUtterance() const { return finishingSocket != nullptr; }

signals:
    void mAudioResultBlock(bool check, QString message, QZASRResultType type);
    // The superseded utterance is over (its final delivered or dropped);
    // the results held back for the current one follow.
    void previousUtteranceEnded();

public slots:
    void receiveAudio(const QByteArray& pcm);

private slots:
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString& message);
    void onBinaryMessageReceived(const QByteArray& message);
    void onError(QAbstractSocket::SocketError error);

private:
    friend class XFYunWebApiDomesticProbe; // drives the reply handling in tests

    void connectToServer();
    void openSocket();
    void replaceSocket();
    void hookAudio();
    void unhookAudio();
    void sendNextFrame();
    void sendFrame(int status, const QByteArray& pcm);
    void emitResult(const QString& message, QZASRResultType type);
    void emitError(const QString& message);
    QString nothingSaid() const;
    void reportNothingSaid();
    bool isCurrent(QObject* socket) const;

    void handleCorrection(const IflytekIat::Reply& reply);
    void handlePlain(const IflytekIat::Reply& reply);
    void finishUtterance(const QString& text);
    QString correctedText() const;
    void reconnectForNextUtterance();
    void finishLongAudio();
    void scheduleLongAudioReopen();
    void reopenLongAudio();
    void emitEndOfAudio();
    void onFinalTimeout();
    bool sessionFull(const QByteArray& next) const;

    // The text state of one utterance, kept apart for a superseded one.
    struct TextState
    {
        QMap<int, QString> sessionResults;
        QString committed, m_complete, fixResult, m_completeNoFix;
        bool secondConnection = false;
        bool errorReported = false;
    };
    void swapText(TextState& other);
    void keepFinishingSession();
    void onFinishingMessage(const QString& message);
    void endFinishing(const char* why);

    QWebSocket* socket = nullptr;
    QString language;
    int frameStatus = 0;
    bool isEnd = false;
    QString appId, apiSecret, apiKey;
    QString domesticAppId, domesticApiSecret, domesticApiKey;
    QString intAppId, intApiSecret, intApiKey;
    QString region = QStringLiteral("cn");
    // Dynamic correction: the results of the current service session by
    // their number; a replacement removes the numbers of its range.
    QMap<int, QString> sessionResults;
    QString committed;       // text of earlier long-audio sessions
    QString m_complete;      // the corrected text so far
    QString fixResult;       // the latest replacing result
    QString m_completeNoFix; // accumulated text without correction
    bool secondConnection = false;
    int ptt = 1;
    QPointer<AudioSource> mouse;
    QQueue<QByteArray> frameQueue;
    int framesSent = 0;
    QString longAudioUrl;
    QTimer pacingTimer;
    QByteArray pendingAudio;
    QElapsedTimer sendGate;

    // Per connection: whether it came up and whether it already reported an
    // error (so that its disconnection does not add a second one).
    bool everConnected = false;
    bool errorReported = false;
    bool endOfAudioSent = false;
    bool longAudioAbandoned = false; // gave up while the key was still held
    QString sessionFailure;          // error of the current connection, if any
    bool sessionAnswered = false; // the current connection got a reply with code 0
    int reopenFailures = 0;
    QString lastFailure;
    QTimer reopenTimer;
    QTimer finalTimer;             // armed by the last frame of a session
    qint64 sessionAudioBytes = 0;  // audio sent in the current session

    // A superseded utterance waiting for its final reply, and the results
    // of the current one held back until it has given it.
    QWebSocket* finishingSocket = nullptr;
    TextState finishingText;
    bool replayingFinishing = false;
    QList<QPair<QString, QZASRResultType>> heldResults;
    QTimer finishingTimer;

    AudioSourceProvider audioSource;
    std::function<QDateTime()> clock;
    int pacingMs = 25;
    int longAudioFrameLimit = 2500;
    int maxReopenAttempts = 3;
    int reopenDelayMs = 500;
    int longAudioSessionMs = 55000;
};
