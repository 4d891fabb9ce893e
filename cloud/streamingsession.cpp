/*
 * Provides the parts of a live speech session over a WebSocket. Connection opens the socket,
 * bounds the connect and the wait for a reply with one timer, and reports a single failure or a
 * normal end. PacedSender cuts audio into pieces, queues them and hands them to a callback no
 * faster than its pacing allows. Handover keeps the previous utterance's connection until its
 * final reply and holds back newer results, so that the text keeps its order. The three classes
 * need a running Qt event loop for their timers.
 */
#include "cloud/streamingsession.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <QWebSocket>

#include <limits>

namespace streaming {

servicefailure::Kind failureKind(Failure failure, const QString& detail)
{
    using servicefailure::Kind;
    switch (failure) {
    case Failure::CannotConnect: {
        // The socket tells an upgrade refused with its HTTP status, e.g.
        // "Unhandled http status code: 401 (Unauthorized)".
        static const QRegularExpression refused(QStringLiteral("\\b40[13]\\b"));
        // "401 (Unauthorized)" in the detail gives KeyRefused. An empty detail, as after a connect
        // that ran out of time, gives Unreachable. The word boundaries keep a longer number such
        // as 4010 from matching.
        return refused.match(detail).hasMatch() ? Kind::KeyRefused : Kind::Unreachable;
    }
    case Failure::Dropped:
        return Kind::Unreachable;
    case Failure::NoAnswer:
        return Kind::NoAnswer;
    }
    return Kind::ServiceError;
}

QString failureText(Failure failure, const QString& detail)
{
    return servicefailure::text(failureKind(failure, detail));
}

// ---- Connection ------------------------------------------------------------

Connection::Connection(QObject* parent)
    : QObject(parent)
{
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, &Connection::onBound);
}

Connection::~Connection()
{
    dropSocket();
}

// The member is cleared and the signals are disconnected before abort(), because abort() can emit
// disconnected at once and would re-enter onDisconnected. A socket given through setSocket is not
// deleted, as it belongs to the caller.
void Connection::dropSocket()
{
    if (!m_socket)
        return;
    QWebSocket* old = m_socket;
    m_socket = nullptr;
    old->disconnect(this);
    if (old->state() != QAbstractSocket::UnconnectedState)
        old->abort();
    if (old != m_external)
        old->deleteLater();
}

void Connection::setSocket(QWebSocket* socket)
{
    // Must come before m_external changes: dropSocket compares the old socket with it to decide
    // whether to delete.
    dropSocket();
    m_external = socket;
}

void Connection::open(const QNetworkRequest& request)
{
    dropSocket();
    m_socket = m_external ? m_external.data() : new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(m_socket, &QWebSocket::connected, this, &Connection::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &Connection::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &Connection::textReceived);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &Connection::binaryReceived);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &Connection::onError);
    m_state = State::Opening;
    m_socket->setSslConfiguration(request.sslConfiguration());
    // One bound over the connect, the TLS handshake and the upgrade: the
    // socket says "connected" only once the upgrade is through.
    m_bound.start(m_bounds.connectMs);
    m_socket->open(request);
}

// Returns -1 without sending unless the connection is open; nothing is queued for later.
qint64 Connection::sendBinary(const QByteArray& data)
{
    if (!m_socket || !isOpen())
        return -1;
    return flushed(m_socket->sendBinaryMessage(data));
}

qint64 Connection::sendText(const QString& text)
{
    if (!m_socket || !isOpen())
        return -1;
    return flushed(m_socket->sendTextMessage(text));
}

// A message goes to the network now rather than at the next turn of the
// event loop, which would take one more wake-up of the thread per message
// (the audio's messages go 25 to 40 times a second).
qint64 Connection::flushed(qint64 sent)
{
    if (sent > 0)
        m_socket->flush();
    return sent;
}

// Starts the reply bound afresh, so a second call before the answer gives the service the full
// time again.
void Connection::expectReply()
{
    if (m_state != State::Open)
        return;
    m_bound.start(m_bounds.replyMs);
}

void Connection::replied()
{
    if (m_state == State::Open)
        m_bound.stop();
}

// Marks the conversation as complete: from here a disconnect is a normal end and emits ended(),
// where in Open it would be reported as Dropped.
void Connection::settle()
{
    if (m_state != State::Open)
        return;
    m_bound.stop();
    m_state = State::Settled;
}

void Connection::close()
{
    m_bound.stop();
    if (!m_socket || m_state == State::Closed || m_state == State::Failed || m_state == State::Idle) {
        return;
    }
    // A socket that is already unconnected will not emit disconnected, so ended() is sent from
    // here, through the event loop, after close() has returned.
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        m_state = State::Closed;
        QTimer::singleShot(0, this, [this] { emit ended(); });
        return;
    }
    m_state = State::Closing;
    m_socket->close(QWebSocketProtocol::CloseCodeNormal);
}

// Ends silently: neither ended() nor failed() is emitted, since dropSocket cuts the signals first.
void Connection::abort()
{
    m_bound.stop();
    if (m_state != State::Idle)
        m_state = State::Closed;
    dropSocket();
}

// Gives the connection up to delete itself; the caller must not use it afterwards.
void Connection::discard(Ending ending)
{
    // Removes all receivers of this object's signals, so the former owner hears nothing more. It
    // must run before ended() is connected to deleteLater below.
    disconnect();
    if (ending == Ending::Abort) {
        abort();
        deleteLater();
        return;
    }
    // Gone once closed, or soon.
    connect(this, &Connection::ended, this, &QObject::deleteLater);
    settle();
    close();
    // Covers a peer that never completes the close, and states in which close() returns without
    // leading to ended().
    QTimer::singleShot(2000, this, &QObject::deleteLater);
}

int Connection::closeCode() const
{
    return m_socket ? int(m_socket->closeCode()) : 0;
}

void Connection::onConnected()
{
    // A late signal must not bring a connection that is closing or has failed back to Open.
    if (m_state != State::Opening)
        return;
    m_bound.stop();
    m_state = State::Open;
    emit opened();
}

void Connection::onDisconnected()
{
    switch (m_state) {
    case State::Opening:
        // The socket's error, and its text, may follow the close: let it
        // come first.
        QTimer::singleShot(0, this, [this, socket = m_socket] {
            // Only the socket that is still current may report. If onError came first, the state
            // is no longer Opening and fail() ignores this call.
            if (socket && socket == m_socket)
                fail(Failure::CannotConnect, socket->errorString());
        });
        return;
    case State::Open:
        // The close code is read while the arguments are built, before fail() drops the socket;
        // after that closeCode() would return 0.
        fail(Failure::Dropped, QString(), QStringLiteral("closed by the service, code %1").arg(closeCode()));
        return;
    case State::Settled:
    case State::Closing:
        m_state = State::Closed;
        m_bound.stop();
        emit ended();
        return;
    default:
        return;
    }
}

void Connection::onError()
{
    const QString detail = m_socket ? m_socket->errorString() : QString();
    if (m_state == State::Opening)
        fail(Failure::CannotConnect, detail);
    else if (m_state == State::Open)
        fail(Failure::Dropped, detail);
    else if (m_state == State::Closing || m_state == State::Settled)
        qInfo() << "streaming connection:" << detail << "after its end";
}

void Connection::onBound()
{
    if (m_state == State::Opening)
        fail(Failure::CannotConnect, QString(), QStringLiteral("not connected within %1 ms").arg(m_bounds.connectMs));
    else if (m_state == State::Open)
        fail(Failure::NoAnswer, QString(), QStringLiteral("no reply within %1 ms").arg(m_bounds.replyMs));
}

// `detail` goes to the receiver, which may derive the kind of failure from it; `why` replaces it
// in the log only. The signal comes last, when state and socket are already cleared, so a slot may
// call open() again.
void Connection::fail(Failure failure, const QString& detail, const QString& why)
{
    if (m_state != State::Opening && m_state != State::Open)
        return;
    m_state = State::Failed;
    m_bound.stop();
    qWarning().noquote() << "streaming connection failed:" << int(failure) << (why.isEmpty() ? detail : why);
    // Nothing more is heard from this socket: one failure per connection.
    dropSocket();
    emit failed(failure, detail);
}

// ---- PacedSender ----------------------------------------------------------

PacedSender::PacedSender(const Pacing& pacing, QObject* parent)
    : QObject(parent)
    , m_pacing(pacing)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PacedSender::sendDue);
}

qint64 PacedSender::queuedBytes() const
{
    qint64 bytes = m_partial.size();
    for (const QByteArray& piece : m_queue)
        bytes += piece.size();
    return bytes;
}

void PacedSender::push(const QByteArray& pcm)
{
    if (pcm.isEmpty())
        return;
    // A chunk that does not fit is dropped whole: with a capacity of 100 and 90 bytes waiting, 20
    // more bytes are refused. A capacity of 0 or less means no limit. The warning is given once
    // until clear().
    if (m_capacity > 0 && queuedBytes() + pcm.size() > m_capacity) {
        if (!m_overflowLogged)
            qWarning() << "paced sender: more audio than" << m_capacity << "bytes waiting, the rest is dropped";
        m_overflowLogged = true;
        return;
    }
    cut(pcm);
    schedule();
}

void PacedSender::cut(const QByteArray& pcm)
{
    if (m_pacing.pieceBytes <= 0) {
        m_queue.enqueue(pcm);
        return;
    }
    // A piece is at least pieceBytes, longer when the chunk that crossed
    // the threshold was large.
    m_partial += pcm;
    // With pieceBytes 1280, two chunks of 1000 bytes become one piece of 2000; nothing is split.
    if (m_partial.size() >= m_pacing.pieceBytes) {
        m_queue.enqueue(m_partial);
        m_partial.clear();
    }
}

// Queued audio is kept, so pieces pushed before the start go out now. The invalid gate frees the
// first piece from the interval, and clock and byte count restart together because the rate is
// computed from both.
void PacedSender::start(Send send)
{
    m_send = std::move(send);
    m_gate.invalidate();
    m_clock.start();
    m_sentSinceStart = 0;
    m_timer.stop();
    schedule();
}

// Queue, partial piece and drain callback stay, so a later start() carries on from here.
void PacedSender::stop()
{
    m_send = nullptr;
    m_timer.stop();
}

// Returns the milliseconds until a piece of this size may go, the longer of the interval's wait
// and the rate's wait; 0 means now.
qint64 PacedSender::waitFor(int size) const
{
    qint64 wait = 0;
    if (m_pacing.intervalMs > 0 && m_gate.isValid())
        wait = qMax<qint64>(0, m_pacing.intervalMs - m_gate.elapsed());
    if (m_pacing.bytesPerSecond > 0) {
        // Never ahead of the rate by more than the burst; a piece longer
        // than the burst goes once the rate has caught up.
        const qint64 rate = m_pacing.bytesPerSecond;
        const qint64 elapsed = m_clock.elapsed();
        const qint64 due = elapsed * rate / 1000;
        const qint64 burst = m_pacing.burstBytes;
        const bool allowed = m_sentSinceStart + size <= due + burst || (size > burst && m_sentSinceStart <= due);
        if (!allowed) {
            // At 32000 bytes per second and a burst of 3200, with 6400 sent after 100 ms, 3200 are
            // due. A piece of 1280 needs 4480 due, reached at 140 ms, so it waits 40 ms. Rounding
            // up keeps the timer from firing just short of the target.
            const qint64 target = size > burst ? m_sentSinceStart : m_sentSinceStart + size - burst;
            wait = qMax(wait, qMax<qint64>(1, (target * 1000 + rate - 1) / rate - elapsed));
        }
    }
    return wait;
}

// Keeps at most one timer running, and an active one is left as it is. An empty queue completes a
// pending drain instead.
void PacedSender::schedule()
{
    if (!m_send || m_timer.isActive())
        return;
    if (m_queue.isEmpty()) {
        finishDrain();
        return;
    }
    const qint64 wait = waitFor(m_queue.head().size());
    if (m_pacing.atOnce && wait == 0) {
        sendDue();
        return;
    }
    // Without sending at once, a piece waits for the next tick.
    m_timer.start(int(qMin<qint64>(std::numeric_limits<int>::max(),
                                   m_pacing.atOnce ? wait : qMax<qint64>(wait, m_pacing.intervalMs))));
}

void PacedSender::sendDue()
{
    if (!m_send || m_queue.isEmpty()) {
        if (m_send)
            finishDrain();
        return;
    }
    // The head may have changed since the timer was set, so the wait is checked again.
    if (waitFor(m_queue.head().size()) > 0) {
        schedule();
        return;
    }
    if (!sendOne())
        return;
    schedule();
}

bool PacedSender::sendOne()
{
    const QByteArray piece = m_queue.head();
    // clear() and takeFrom() raise the generation. If one of them runs inside send, the head is no
    // longer this piece and must not be removed.
    const quint64 generation = m_generation;
    // The sender may stop (or restart) sending from inside send.
    const Send send = m_send;
    // A refused piece stays at the head, so a later start() offers it again.
    if (!send(piece)) {
        stop();
        return false;
    }
    // Unless the queue was emptied or refilled meanwhile, the piece is gone.
    if (generation == m_generation && !m_queue.isEmpty())
        m_queue.dequeue();
    m_gate.start();
    m_sentSinceStart += piece.size();
    return bool(m_send);
}

// The callback runs once the queue is empty, possibly before this call returns. If sending is
// stopped, it waits for the next start(). A second call replaces the first callback.
void PacedSender::drain(std::function<void()> done, bool flushRemainder)
{
    m_drained = std::move(done);
    if (flushRemainder && !m_partial.isEmpty()) {
        m_queue.enqueue(m_partial);
        m_partial.clear();
    }
    if (m_send)
        schedule();
}

void PacedSender::finishDrain()
{
    if (!m_drained)
        return;
    // Taken out before the call, so that it runs once and may itself set a new drain.
    const auto done = std::move(m_drained);
    m_drained = nullptr;
    done();
}

// Ignores interval and rate, but the bytes still count towards the rate, so pieces pushed later
// may wait longer. A pending drain callback is not run by this loop.
void PacedSender::sendAllNow(bool flushRemainder)
{
    if (flushRemainder && !m_partial.isEmpty()) {
        m_queue.enqueue(m_partial);
        m_partial.clear();
    }
    m_timer.stop();
    while (m_send && !m_queue.isEmpty()) {
        if (!sendOne())
            return;
    }
}

// Puts the other sender's audio in front of this one's and cuts the join anew: with pieceBytes
// 1280, a remainder of 500 and an own piece of 1280 make one piece of 1780. The capacity is not
// applied here. The other sender is left empty and loses its drain callback.
void PacedSender::takeFrom(PacedSender& other)
{
    QQueue<QByteArray> queue = other.m_queue;
    QByteArray partial = other.m_partial;
    other.clear();
    // Their audio came first.
    for (const QByteArray& piece : qAsConst(m_queue)) {
        if (m_pacing.pieceBytes <= 0) {
            queue.enqueue(piece);
        } else {
            partial += piece;
            if (partial.size() >= m_pacing.pieceBytes) {
                queue.enqueue(partial);
                partial.clear();
            }
        }
    }
    partial += m_partial;
    if (m_pacing.pieceBytes > 0 && partial.size() >= m_pacing.pieceBytes) {
        queue.enqueue(partial);
        partial.clear();
    }
    m_queue = queue;
    m_partial = partial;
    // The head is a different piece now, which a sendOne() still running has to notice.
    ++m_generation;
    schedule();
}

// Leaves the send callback in place, so audio pushed afterwards goes out without another start().
void PacedSender::clear()
{
    ++m_generation;
    m_queue.clear();
    m_partial.clear();
    m_timer.stop();
    m_drained = nullptr;
    m_overflowLogged = false;
}

// ---- Handover --------------------------------------------------------------

Handover::Handover(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, [this] { giveUp("no final reply within the bound"); });
}

Handover::~Handover()
{
    // Cuts the socket while this object is still whole, so that no late reply reaches the handlers
    // below.
    if (m_connection)
        m_connection->abort();
}

QString Handover::lateMessage()
{
    return QCoreApplication::translate("StreamingSession", "上一段语音的其余部分没有及时识别出来");
}

void Handover::begin(Expire expire)
{
    // Only one previous utterance is tracked. The older one is ended first, which also releases
    // the results held behind it.
    if (m_active)
        giveUp("superseded by a newer utterance");
    m_active = true;
    m_expire = std::move(expire);
    m_timer.start();
}

void Handover::begin(Connection* connection, Read read, Expire expire)
{
    // Must come before m_connection is set, since giving up an older utterance discards the
    // connection stored there.
    begin(std::move(expire));
    m_connection = connection;
    // Without a connection, the end comes from end(), fail(), the timer or a newer begin().
    if (!connection)
        return;
    connection->setParent(this);
    connect(connection, &Connection::textReceived, this, [this, connection, read](const QString& reply) {
        if (m_connection != connection)
            return;
        // `read` returns true for the reply that completes the utterance; earlier replies keep the
        // hand-over active.
        if (read(reply))
            finish("final reply delivered");
    });
    connect(connection, &Connection::failed, this, [this, connection] {
        if (m_connection == connection)
            giveUp("its connection failed");
    });
    connect(connection, &Connection::ended, this, [this, connection] {
        if (m_connection == connection)
            giveUp("its connection ended before its final reply");
    });
}

// Results of the previous utterance go out at once, even while newer ones are held.
void Handover::deliverPrevious(const QString& text, QZASRResultType type)
{
    qDebug() << "previous utterance:" << asrResultTypeName(type) << "length" << text.size();
    emit result(text, type);
}

void Handover::fail()
{
    giveUp("the service reported an error");
}

void Handover::end()
{
    finish("final reply delivered");
}

// For the newer utterance: its results wait in m_held until the previous one has ended, otherwise
// they would overtake its last text.
void Handover::deliver(const QString& text, QZASRResultType type)
{
    if (m_active) {
        m_held.append({text, type});
        return;
    }
    emit result(text, type);
}

void Handover::giveUp(const char* why)
{
    if (!m_active)
        return;
    qWarning() << "previous utterance given up:" << why;
    // What was final is still delivered, then one message for the rest.
    const Expire expire = std::move(m_expire);
    m_expire = nullptr;
    if (expire)
        expire();
    // The expire callback may have called end() itself. Then the hand-over is inactive, no late
    // message is sent and the finish() below does nothing.
    if (m_active)
        emit result(lateMessage(), QZASRResultType::Error);
    finish(why);
}

void Handover::finish(const char* why)
{
    if (!m_active)
        return;
    qInfo() << "previous utterance ended:" << why << "held results" << m_held.size();
    // Clears m_active before the signals, so results delivered after this point are no longer
    // held.
    stop(Connection::Ending::Close);
    emit previousEnded();
    // Emptied through a copy, because a slot may start a new hand-over that fills m_held again
    // during the loop.
    const auto held = m_held;
    m_held.clear();
    for (const auto& r : held)
        emit result(r.first, r.second);
}

// Drops everything without a signal: held results are lost and previousEnded() is not emitted.
void Handover::reset()
{
    m_held.clear();
    stop(Connection::Ending::Abort);
}

void Handover::stop(Connection::Ending ending)
{
    m_active = false;
    m_expire = nullptr;
    m_timer.stop();
    if (m_connection)
        m_connection->discard(ending);
    m_connection = nullptr;
}

// ---- Sentences -------------------------------------------------------------

bool isWideScript(QChar c)
{
    // Tests one UTF-16 unit: 'A' (0x41) is not wide, '中' (0x4E2D) is. Surrogates lie above the
    // limit, so characters outside the basic plane count as wide too.
    return c.unicode() >= 0x2E80;
}

QString joinSentences(const QStringList& sentences)
{
    QString text;
    for (const QString& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        // "Hello." and "World" become "Hello. World", while "你好。" and "世界" are joined directly.
        // One wide or blank character at the join is enough to leave the space out.
        if (!text.isEmpty() && !text.back().isSpace() && !sentence.front().isSpace()
            && !isWideScript(text.back()) && !isWideScript(sentence.front()))
            text += QLatin1Char(' ');
        text += sentence;
    }
    return text;
}

QString joinedTail(const QString& before, const QString& text)
{
    if (before.isEmpty() || text.isEmpty())
        return text;
    // The joined text begins with `before` unchanged, so cutting its length leaves `text` with the
    // space it needs: "Hello." and "World" give " World".
    return joinSentences({before, text}).mid(before.size());
}

} // namespace streaming
