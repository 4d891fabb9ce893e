#pragma once
#include "cloud/asrresulttype.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstddef>

class QWebSocket;

// HMAC-SHA1 of data under key. out must hold 20 bytes (callers written for
// OpenSSL give 64). Returns the signature's length (20), or -1.
int hmacSha1(const unsigned char* key, int keyLen, const unsigned char* data, size_t dataLen,
             unsigned char* out);

// Signing of the Tencent Cloud real-time recognition address, as pure functions.
namespace TencentAsrSigning {

// The values that change from one connection to the next.
struct Request
{
    QString engineModel;  // "16k_zh_dialect", "16k_id", ...
    qint64 timestamp = 0; // seconds since 1970-01-01 UTC
    quint64 nonce = 0;    // 0 .. 10^10 - 1
    QString voiceId;      // lower-case UUID with hyphens
};

// Seconds between "timestamp" and "expired".
constexpr qint64 kValidity = 5184000;

// The signed parameters, in the byte order of their names.
QMap<QByteArray, QByteArray> parameters(const QString& secretId, const Request& request);

// host + "/asr/v2/" + appId + "?" + query + "&signature=" + the percent-encoded
// Base64 of HMAC-SHA1(secretKey, everything before "&signature="). No scheme.
// servicePath is host + "/asr/v2/", appId ends with "?". Empty when signing fails.
QByteArray signedAddress(const QByteArray& servicePath, const QString& appId, const QString& secretId,
                         const QString& secretKey, const Request& request);

// A nonce drawn uniformly from 0 .. 10^10 - 1 by MT19937-64, seeded anew from
// the system's random device.
quint64 randomNonce();

} // namespace TencentAsrSigning

// Streams the mouse's PCM audio to Tencent Cloud's real-time speech
// recognition over a signed WebSocket address and reports the text through
// asrResult. One recognition at a time:
//   startRecognition -> audio through sendAudioFrame -> sendEndFrame ->
//   Continue/ShowText while the service recognises -> Finish with the whole
//   recognised text (ShowTextEmpty when nothing was recognised).
// Each recognition ends with exactly one Finish, ShowTextEmpty or Error; a
// connection that fails, stalls or closes before the service's last reply
// ends it with an Error.
//
// Continue and ShowText carry the running text of the whole utterance (all
// sentences so far). No Confirm is emitted: the service's results restate
// text that Continue has already delivered.
//
// A new start while the previous recognition still has its audio on the
// wire keeps that recognition's connection until its last reply (or a short
// grace): the end message goes out on it, its results are still reported,
// and the new recognition, on a second socket, has its results held back
// until then, so that both arrive in order.
class TencentCloudSpeech : public QObject
{
    Q_OBJECT
public:
    explicit TencentCloudSpeech(QObject* parent = nullptr);
    ~TencentCloudSpeech() override;

    // The socket the client uses for every recognition; owned by the caller.
    void connectAudioSource(QWebSocket* socket);

    // Signs the address and opens the connection for engineModel
    // ("16k_zh_dialect", "16k_id"). A running recognition is dropped.
    void startRecognition(const QString& engineModel);
    // The audio has ended: the end message goes out after every chunk
    // received so far (at once, or as soon as the connection is up).
    void sendEndFrame();

    // The signed address without "wss://", empty when signing fails.
    QString encodeEncrypt(const QString& engineModel);

    // Credentials; an empty value is ignored. setAppId keeps a trailing "?".
    void setAppId(const QString& appId);
    void setSecretKey(const QString& secretKey);
    void setSecretId(const QString& secretId);
    QString appId() const { return m_appId; }

    // How long the connection may take to come up, and how long the
    // service may take for its last reply after the end message (ms).
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setFinalTimeout(int ms) { m_finalTimeoutMs = ms; }

    // How long a superseded recognition may still deliver its last reply
    // (3 s); after that it is dropped without an error.
    void setFinishingGrace(int ms);
    // A superseded recognition is still waiting for its last reply.
    bool keepsPreviousUtterance() const { return !m_finishing.isNull(); }

    // How often audio held while connecting is sent on (ms); it goes out no
    // faster than real time, as the service asks.
    void setPacingInterval(int ms);

    // The text that the end message carries.
    static QByteArray endMessage();

public slots:
    // One PCM chunk (16 kHz, 16-bit, mono). Sent as one binary message while
    // connected; kept until the connection is up while it is being opened;
    // ignored when no recognition runs or the end was already sent.
    void sendAudioFrame(const QByteArray& pcm);

signals:
    void asrResult(bool suc, QString txt, QZASRResultType type);
    // The superseded recognition is over (its last result delivered or
    // dropped); the results held back for the current one follow.
    void previousUtteranceEnded();

private slots:
    void onConnected();
    void onDisConnected();
    void onTextMessageReceived(const QString& message);
    void onBinaryMessageReceived(const QByteArray& message);
    void onError(QAbstractSocket::SocketError error);
    void onTimeout();

private:
    friend class TencentCloudSpeechProbe; // drives the reply handling in tests

    enum class State { Idle, Connecting, Streaming, Done };

    void attach(QWebSocket* socket);
    void sendEnd();
    void fail(const QString& text);
    void deliver(const QString& text, QZASRResultType type);
    QString runningText() const;
    void sendPaced();
    void keepFinishing();
    void onFinishingMessage(const QString& message);
    void endFinishing(const char* why);

    QByteArray m_servicePath;
    QString m_appId;
    QString m_secretId;
    QString m_secretKey;
    QPointer<QWebSocket> m_socket;

    State m_state = State::Idle;
    bool m_ending = false;           // the end message was asked for
    QList<QByteArray> m_pending;     // audio waiting for the connection or its turn
    QTimer m_paceTimer;              // sends m_pending on at real-time rate
    QElapsedTimer m_paceClock;       // since the paced sending began
    qint64 m_pacedBytes = 0;         // sent since then
    QMap<int, QString> m_sentences;  // sentence index -> its latest text
    QTimer m_timer;
    int m_connectTimeoutMs = 10000;
    int m_finalTimeoutMs = 10000;
    bool m_endSent = false;          // the end message has gone out

    // A superseded recognition waiting for its last reply, its sentences,
    // and the results of the current one held back until it has ended.
    QPointer<QWebSocket> m_finishing;
    QMap<int, QString> m_finishingSentences;
    QTimer m_finishingTimer;
    QList<QPair<QString, QZASRResultType>> m_held;
    QPointer<QWebSocket> m_spare;    // the other socket, idle
};
