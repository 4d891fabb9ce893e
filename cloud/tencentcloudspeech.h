#pragma once
#include "cloud/asrresulttype.h"
#include "cloud/streamingsession.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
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
// wire keeps that recognition's connection until its last reply (or the
// bound): the rest of its audio and the end message go out on it, its
// results are still reported, and the new recognition's results are held
// back until then, so that both arrive in order. When its last reply does
// not come in time, the sentences the service had made final are still
// delivered, with one message that the rest was not recognised in time.
//
// The connection's life, its bounds, the pacing (no faster than real time,
// as the service asks) and the hand-over are the streaming core's
// (cloud/streamingsession.h); this client adds the service's protocol.
class TencentCloudSpeech : public QObject
{
    Q_OBJECT
public:
    explicit TencentCloudSpeech(QObject* parent = nullptr);
    ~TencentCloudSpeech() override;

    // The socket the client uses for its connections; owned by the caller.
    void connectAudioSource(QWebSocket* socket);

    // Signs the address and opens the connection for engineModel
    // ("16k_zh_dialect", "16k_id").
    void startRecognition(const QString& engineModel);
    // The audio has ended: the end message goes out after every chunk
    // received so far (once the connection is up and the pace allows).
    void sendEndFrame();

    // The signed address without "wss://", empty when signing fails.
    QString encodeEncrypt(const QString& engineModel);

    // Credentials; an empty value is ignored. setAppId keeps a trailing "?".
    void setAppId(const QString& appId);
    void setSecretKey(const QString& secretKey);
    void setSecretId(const QString& secretId);
    QString appId() const { return m_appId; }
    bool hasCredentials() const { return !m_appId.isEmpty() && !m_secretId.isEmpty() && !m_secretKey.isEmpty(); }

    // How long the connection may take to come up, and how long the
    // service may take for its last reply after the end message (ms).
    void setConnectTimeout(int ms) { m_bounds.connectMs = ms; }
    void setFinalTimeout(int ms) { m_bounds.replyMs = ms; }

    // How long a superseded recognition may still deliver its last reply
    // (10 s, as long as any recognition waits for it).
    void setFinishingGrace(int ms) { m_handover.setBound(ms); }
    // A superseded recognition is still waiting for its last reply.
    bool keepsPreviousUtterance() const { return m_handover.isActive(); }

    // The text that the end message carries.
    static QByteArray endMessage();

public slots:
    // One PCM chunk (16 kHz, 16-bit, mono). Sent as one binary message,
    // at real-time pace; kept while the connection is being opened;
    // ignored when no recognition runs or the end was already asked for.
    void sendAudioFrame(const QByteArray& pcm);

signals:
    void asrResult(bool suc, QString txt, QZASRResultType type);
    // The superseded recognition is over (its last result delivered or
    // given up); the results held back for the current one follow.
    void previousUtteranceEnded();

private:
    friend class TencentCloudSpeechProbe; // drives the reply handling in tests

    enum class State { Idle, Connecting, Streaming, Done };

    // The sentences of one recognition by their index, and which of them
    // the service has made final.
    struct Sentences
    {
        QMap<int, QString> text;
        QSet<int> final;
        QString joined() const;
        QString finalText() const;
    };

    void onOpened();
    void onReply(const QString& message);
    void onFailed(streaming::Failure failure, const QString& detail);
    void newConnection();
    void dropConnection();
    void sendEnd();
    void fail(const QString& text);
    static QString serviceCodeText(int code);
    void deliver(const QString& text, QZASRResultType type);
    QString runningText() const { return m_sentences.joined(); }
    void handOver();

    QByteArray m_servicePath;
    QString m_appId;
    QString m_secretId;
    QString m_secretKey;
    QPointer<QWebSocket> m_socket; // the caller's, for the next connection

    State m_state = State::Idle;
    bool m_ending = false;  // the end message was asked for
    bool m_endSent = false; // the end message has gone out
    Sentences m_sentences;
    streaming::Bounds m_bounds;
    streaming::Connection* m_connection = nullptr;
    streaming::PacedSender* m_sender = nullptr; // a child of the connection
    streaming::Handover m_handover;
};
