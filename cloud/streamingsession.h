#pragma once
// What every streaming recogniser shares, so that a provider's client adds
// only its protocol:
//  - Connection: one WebSocket connection's life, with one bound over the
//    connect, the TLS handshake and the upgrade, a bound on a reply that is
//    due (the last one after the end of the audio), and at most one failure
//    per connection;
//  - PacedSender: the audio cut into pieces and sent at the provider's pace;
//  - Handover: a finishing utterance kept until its final reply or a bound,
//    its results delivered in order before those of the utterance after it;
//  - joinSentences: one rule for joining recognised sentences.
// GUI thread only (the Handover may be fed from anywhere through queued calls).
#include "cloud/asrresulttype.h"
#include "cloud/servicefailure.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWebSocket;

namespace streaming {

// Why a connection ended before its time.
enum class Failure {
    CannotConnect, // the connect, the TLS handshake or the upgrade failed or took too long
    Dropped,       // lost, or closed by the service, while a reply was still due
    NoAnswer,      // a reply that was due did not come within its bound
};

// What a failure is to the user: a connection refused at the upgrade with
// 401 or 403 (the socket's detail names the status) is a refused key.
servicefailure::Kind failureKind(Failure failure, const QString& detail = QString());
// What the user is told of a failure (the detail goes to the log).
QString failureText(Failure failure, const QString& detail = QString());

struct Bounds
{
    int connectMs = 10000; // connect, TLS handshake and upgrade together
    int replyMs = 10000;   // a reply that is due, the last one after the end of the audio
};

// One WebSocket connection. Each open() makes a fresh socket, so that
// nothing of an earlier connection is heard again. Until the connection
// settles (the provider has its last reply) or is closed on purpose, a lost
// connection, an error or a passed bound is reported once through failed();
// after that nothing more is reported. A connection that ends without a
// failure reports ended().
class Connection : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Opening, Open, Settled, Closing, Closed, Failed };

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // The socket to use, owned by the caller, instead of a fresh one of
    // the connection's own at each open.
    void setSocket(QWebSocket* socket);
    void setBounds(const Bounds& bounds) { m_bounds = bounds; }
    const Bounds& bounds() const { return m_bounds; }

    // Opens the connection (TLS with the request's SSL configuration). A
    // connection still open is dropped first, without a report.
    void open(const QNetworkRequest& request);
    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open || m_state == State::Settled; }
    bool isOpening() const { return m_state == State::Opening; }
    // Opening or open: it may still deliver something.
    bool isLive() const { return m_state == State::Opening || isOpen(); }

    qint64 sendBinary(const QByteArray& data);
    qint64 sendText(const QString& text);

    // A reply is due now (the last one after the end of the audio): without
    // one within the reply bound the connection fails (NoAnswer).
    void expectReply();
    // The due reply came.
    void replied();
    // Nothing more is due: a close by the service is no failure now.
    void settle();
    // Closes with the normal close code; ended() follows once it is closed.
    void close();
    // Drops the connection at once; nothing is reported.
    void abort();
    // Nobody hears this connection any more: it is aborted, or closed as
    // the protocol closes it, and deleted once out of its own signals.
    enum class Ending { Abort, Close };
    void discard(Ending ending = Ending::Abort);

    int closeCode() const;

signals:
    void opened();
    void textReceived(const QString& message);
    void binaryReceived(const QByteArray& message);
    // At most once per connection; nothing follows it. detail is the
    // socket's error text when a socket error ended it, else empty.
    void failed(streaming::Failure failure, const QString& detail);
    // The connection is over without a failure.
    void ended();

private:
    qint64 flushed(qint64 sent);
    void fail(Failure failure, const QString& detail, const QString& why = QString());
    void onConnected();
    void onDisconnected();
    void onError();
    void onBound();
    void dropSocket();

    QPointer<QWebSocket> m_socket;
    QPointer<QWebSocket> m_external; // the caller's socket, when given
    State m_state = State::Idle;
    Bounds m_bounds;
    QTimer m_bound;
};

// How a provider takes its audio.
struct Pacing
{
    int pieceBytes = 0;     // pieces of at least this many bytes (0: each chunk as it comes)
    int intervalMs = 0;     // at most one piece per interval (0: no such limit)
    int bytesPerSecond = 0; // no faster than this from the first piece on (0: no limit) ...
    int burstBytes = 0;     // ... plus this much ahead
    bool atOnce = true;     // a piece the pace allows goes at once, else with the next tick
};

// The audio of an utterance, cut into pieces and sent at the provider's
// pace while sending is started; kept while it is not (the connection is
// still coming up, or was lost and is being reopened). Pieces go out in
// order and are never split once cut.
class PacedSender : public QObject
{
    Q_OBJECT
public:
    // Sends one piece; false when the piece cannot go now (it stays first
    // in the queue and sending stops).
    using Send = std::function<bool(const QByteArray& piece)>;

    explicit PacedSender(const Pacing& pacing, QObject* parent = nullptr);

    void setPacing(const Pacing& pacing) { m_pacing = pacing; }
    const Pacing& pacing() const { return m_pacing; }
    // Audio kept at most (bytes, 0: no limit); more is dropped, logged once.
    void setCapacity(qint64 bytes) { m_capacity = bytes; }

    void push(const QByteArray& pcm);
    // Sending starts through send; the pace counts from here.
    void start(Send send);
    // Sending stops; queued audio stays.
    void stop();
    bool isSending() const { return bool(m_send); }

    // Calls done once the queue has gone out (at once when it is empty);
    // with flushRemainder the audio short of a piece goes as the last piece.
    void drain(std::function<void()> done, bool flushRemainder = false);
    // Everything waiting goes out now, whatever the pace (the rest of an
    // utterance that is given up, e.g. before its end is sent).
    void sendAllNow(bool flushRemainder = false);

    int queuedPieces() const { return m_queue.size(); }
    qint64 queuedBytes() const;
    bool isEmpty() const { return m_queue.isEmpty() && m_partial.isEmpty(); }
    const QByteArray& head() const { return m_queue.head(); }
    // Takes the waiting audio of other (pieces and remainder) before this
    // one's, e.g. for the connection that carries the utterance on.
    void takeFrom(PacedSender& other);
    void clear();

private:
    void cut(const QByteArray& pcm);
    void schedule();
    void sendDue();
    bool sendOne();
    qint64 waitFor(int size) const;
    void finishDrain();

    Pacing m_pacing;
    qint64 m_capacity = 0;
    bool m_overflowLogged = false;
    QQueue<QByteArray> m_queue;
    QByteArray m_partial;
    Send m_send;
    QTimer m_timer;
    QElapsedTimer m_gate;  // since the last piece
    QElapsedTimer m_clock; // since sending started (rate)
    qint64 m_sentSinceStart = 0;
    std::function<void()> m_drained;
    quint64 m_generation = 0; // changes when the queue is emptied or refilled
};

// Keeps the results of two utterances in order. While a previous utterance
// finishes (its audio has ended and its final reply is on its way), its
// results go out as they come, and those of the current utterance wait
// behind it. It ends with its final reply (end()), or once the bound has
// passed: then expire is called to deliver whatever was final, and one
// message says that the rest was not recognised in time. Either way the
// held results follow, in order.
class Handover : public QObject
{
    Q_OBJECT
public:
    using Expire = std::function<void()>;
    // Reads one reply of the finishing connection with the previous
    // utterance's own state and delivers through deliverPrevious; true
    // when it was the last one.
    using Read = std::function<bool(const QString& reply)>;

    explicit Handover(QObject* parent = nullptr);
    ~Handover() override;

    void setBound(int ms) { m_timer.setInterval(qMax(1, ms)); }
    int bound() const { return m_timer.interval(); }

    // A previous utterance starts finishing. One still finishing is given
    // up first (expire, message).
    void begin(Expire expire);
    // The same, for a connection: its replies go to read, and its failure
    // ends it like a passed bound. The handover takes the connection and
    // closes it when the utterance is over.
    void begin(Connection* connection, Read read, Expire expire);
    bool isActive() const { return m_active; }

    // A result of the finishing utterance.
    void deliverPrevious(const QString& text, QZASRResultType type);
    // The finishing utterance has given its final result.
    void end();
    // The finishing utterance cannot give its final result (the service
    // reported an error): what was final of it, and the message.
    void fail();
    // A result of the current utterance: out now, or held while one finishes.
    void deliver(const QString& text, QZASRResultType type);
    // Drops what is held and the finishing utterance, without results.
    void reset();

    // The message that the rest of an utterance was not recognised in time.
    static QString lateMessage();

signals:
    void result(const QString& text, QZASRResultType type);
    // The finishing utterance is over: what follows belongs to the current one.
    void previousEnded();

private:
    void giveUp(const char* why);
    void finish(const char* why);
    void stop(Connection::Ending ending);

    bool m_active = false;
    Expire m_expire;
    QPointer<Connection> m_connection;
    QTimer m_timer;
    QList<QPair<QString, QZASRResultType>> m_held;
};

// Recognised sentences joined into one text: a blank between two where
// neither side is white space or a character of a script written without
// blanks between words (Chinese, Japanese, Korean, ...).
QString joinSentences(const QStringList& sentences);
// text as it follows before by that rule: with a leading blank where one
// belongs between them.
QString joinedTail(const QString& before, const QString& text);
// True for characters of scripts written without blanks between sentences.
bool isWideScript(QChar c);

} // namespace streaming
