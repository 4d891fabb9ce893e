#include "cloud/xfyunwebapidomestic.h"

#include "base/logging.h"
#include "base/servicesettings.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

using namespace IflytekIat;

namespace {
constexpr int kMinFrameBytes = 960; // 30 ms of 16 kHz 16-bit mono audio
constexpr int kBytesPerMs = 32;     // 16 kHz, 16-bit, mono

// Frames of at least 30 ms, one per pacing step (25 ms), and at once when
// the step allows: a backlog drains faster than real time without flooding
// the service.
streaming::Pacing pacing(int intervalMs)
{
    return streaming::Pacing{kMinFrameBytes, intervalMs, 0, 0, true};
}
} // namespace

XFYunWebApiDomestic::XFYunWebApiDomestic(QObject* parent)
    : QObject(parent)
{
    registerAsrResultType();
    m_sender = new streaming::PacedSender(pacing(m_pacingMs), this);
    reopenTimer.setParent(this);
    reopenTimer.setSingleShot(true);
    connect(&reopenTimer, &QTimer::timeout, this, &XFYunWebApiDomestic::reopenLongAudio);
    connect(&m_handover, &streaming::Handover::result, this, [this](const QString& text, QZASRResultType type) {
        qDebug() << "iat result:" << asrResultTypeName(type) << "length" << text.size();
        emit mAudioResultBlock(true, text, type);
    });
    connect(&m_handover, &streaming::Handover::previousEnded, this, &XFYunWebApiDomestic::previousUtteranceEnded);
    clock = [] { return QDateTime::currentDateTimeUtc(); };
    region = QStringLiteral("cn");
    ptt = 1;
}

XFYunWebApiDomestic::~XFYunWebApiDomestic()
{
    m_handover.reset();
    dropConnection();
}

// ---- configuration -------------------------------------------------------

void XFYunWebApiDomestic::setAppId(const QString& value) { if (domesticAppId != value) domesticAppId = value; }
void XFYunWebApiDomestic::setApiKey(const QString& value) { if (domesticApiKey != value) domesticApiKey = value; }
void XFYunWebApiDomestic::setApiSecret(const QString& value) { if (domesticApiSecret != value) domesticApiSecret = value; }
void XFYunWebApiDomestic::setIntAppId(const QString& value) { if (intAppId != value) intAppId = value; }
void XFYunWebApiDomestic::setIntApiKey(const QString& value) { if (intApiKey != value) intApiKey = value; }
void XFYunWebApiDomestic::setIntApiSecret(const QString& value) { if (intApiSecret != value) intApiSecret = value; }
void XFYunWebApiDomestic::setRegion(const QString& value) { if (region != value) region = value; }

bool XFYunWebApiDomestic::hasCredentials() const
{
    if (usesInternationalService(region))
        return !intAppId.isEmpty() && !intApiKey.isEmpty() && !intApiSecret.isEmpty();
    return !domesticAppId.isEmpty() && !domesticApiKey.isEmpty() && !domesticApiSecret.isEmpty();
}
void XFYunWebApiDomestic::setPtt(int value) { if (ptt != value) ptt = value; }

void XFYunWebApiDomestic::resetFlags()
{
    isEnd = false;
    m_text.secondConnection = false;
}

void XFYunWebApiDomestic::setClock(std::function<QDateTime()> c)
{
    clock = std::move(c);
}

void XFYunWebApiDomestic::setPacingInterval(int ms)
{
    m_pacingMs = qMax(1, ms);
    m_sender->setPacing(pacing(m_pacingMs));
}

void XFYunWebApiDomestic::setLongAudioFrameLimit(int frames)
{
    longAudioFrameLimit = qMax(1, frames);
}

void XFYunWebApiDomestic::setReconnectPolicy(int maxAttempts, int delayMs)
{
    maxReopenAttempts = qMax(1, maxAttempts);
    reopenDelayMs = qMax(0, delayMs);
}

void XFYunWebApiDomestic::setLongAudioSessionLimit(int ms)
{
    longAudioSessionMs = qMax(1, ms);
}

void XFYunWebApiDomestic::setConnectTimeout(int ms)
{
    m_bounds.connectMs = qMax(1, ms);
    if (m_connection)
        m_connection->setBounds(m_bounds);
}

void XFYunWebApiDomestic::setFinalTimeout(int ms)
{
    m_bounds.replyMs = qMax(1, ms);
    if (m_connection)
        m_connection->setBounds(m_bounds);
}

void XFYunWebApiDomestic::setFinishingGrace(int ms)
{
    m_handover.setBound(ms);
}

// ---- session ---------------------------------------------------------------

void XFYunWebApiDomestic::startRecognition(const QString& lang, bool longAudio)
{
    // The current utterance has audio on the wire and waits for its final
    // reply: it finishes on its own connection.
    if (m_connection && m_connection->state() == streaming::Connection::State::Open && frameStatus != FirstFrame
        && longAudioUrl.isEmpty())
        handOver();
    dropConnection();
    // Audio left of an abandoned recognition is not the new one's.
    m_sender->clear();
    isEnd = false;
    m_text.secondConnection = false;
    m_text.before.clear();
    language = lang;
    m_text.fixResult.clear();
    m_text.m_completeNoFix.clear();
    longAudioUrl = longAudio ? QStringLiteral("url") : QString();
    endOfAudioSent = false;
    longAudioAbandoned = false;
    reopenFailures = 0;
    lastFailure.clear();
    m_running = true;
    qInfo() << "ws: " << (m_connection ? int(m_connection->state()) : 0);
    connectToServer();
}

// A new start while the current utterance has audio on the wire: that
// utterance gets the rest of its audio and its last frame on its own
// connection and keeps its text, so that its final reply still arrives;
// the new utterance's results wait until it has (or until the bound).
void XFYunWebApiDomestic::handOver()
{
    qInfo() << "new start: the previous utterance keeps its connection for its final reply";
    streaming::Connection* connection = m_connection;
    streaming::PacedSender* sender = m_sender;
    m_connection = nullptr;
    connection->disconnect(this);
    sender->setParent(connection);
    m_sender = new streaming::PacedSender(pacing(m_pacingMs), this);

    auto text = std::make_shared<TextState>(m_text);
    auto finished = std::make_shared<bool>(false);
    m_text = TextState();
    m_handover.begin(
        connection,
        [this, text, finished](const QString& message) {
            const Reply reply = parseReply(message.toUtf8());
            if (!reply.valid)
                return false;
            if (reply.code != 0) {
                qWarning() << "previous utterance: service error" << reply.code;
                m_handover.fail();
                return false;
            }
            const bool last = readText(*text, reply, [this](const QString& t, QZASRResultType type) {
                // Its errors are only logged: the user has moved on.
                if (type == QZASRResultType::Error)
                    qInfo() << "previous utterance: nothing said";
                else
                    m_handover.deliverPrevious(t, type);
            });
            *finished = *finished || last;
            return reply.status == 2;
        },
        [this, text, finished] {
            if (*finished)
                return;
            const QString recognised = text->isEmpty() ? QString()
                                       : text->correctedText().isEmpty() ? text->m_completeNoFix
                                                                         : text->correctedText();
            if (!recognised.isEmpty()) {
                m_handover.deliverPrevious(recognised, QZASRResultType::ShowText);
                m_handover.deliverPrevious(recognised, QZASRResultType::Finish);
            }
        });
    if (frameStatus != LastFrame) {
        // The rest of its audio at the usual pace, then its last frame.
        sender->start([connection](const QByteArray& pcm) {
            return connection->sendBinary(serialise(middleFrame(pcm))) >= 0;
        });
        sender->drain([connection] {
            connection->sendBinary(serialise(lastFrame()));
            connection->expectReply();
        });
    } else {
        sender->stop();
    }
}

void XFYunWebApiDomestic::stopRecognition()
{
    qInfo().noquote() << QString::number(frameStatus) + QStringLiteral(" end: true");
    isEnd = true;
    // A long recording that already gave up ends with the release.
    if (longAudioAbandoned) {
        longAudioAbandoned = false;
        m_running = false;
        emitEndOfAudio();
        return;
    }
    // Connected but not a single frame sent and nothing queued: there is
    // nothing to recognise, so end the session now instead of waiting for
    // audio that will not come.
    if (m_connection && m_connection->state() == streaming::Connection::State::Open && frameStatus == FirstFrame
        && m_sender->queuedPieces() == 0) {
        qInfo() << "released before any audio was sent";
        m_connection->settle();
        m_connection->close();
        return;
    }
    // The rest of the audio, then the last frame; a connection still
    // coming up does the same once it is up.
    if (m_sender->isSending())
        m_sender->drain([this] { sendLastFrame(); });
}

void XFYunWebApiDomestic::dropConnection()
{
    if (!m_connection)
        return;
    // This may run inside one of the connection's own signals.
    m_connection->discard();
    m_connection = nullptr;
    m_sender->stop();
}

void XFYunWebApiDomestic::openConnection()
{
    const Hosts hosts = Hosts::fromSettings();
    if (!usesInternationalService(region)) {
        appId = domesticAppId;
        apiKey = domesticApiKey;
        apiSecret = domesticApiSecret;
    } else {
        appId = intAppId;
        apiKey = intApiKey;
        apiSecret = intApiSecret;
    }
    const QString endpoint = endpointFor(hosts, region, language);
    const QString url = signedUrl(endpoint, apiKey, apiSecret, rfc1123Date(clock()));
    qInfo().noquote() << "iat endpoint:" << endpoint << "language:" << language;

    dropConnection();
    auto* connection = new streaming::Connection(this);
    m_connection = connection;
    connection->setBounds(m_bounds);
    connect(connection, &streaming::Connection::opened, this, &XFYunWebApiDomestic::onOpened);
    connect(connection, &streaming::Connection::textReceived, this,
            [this, connection](const QString& message) { onReply(connection, message); });
    connect(connection, &streaming::Connection::binaryReceived, this,
            [](const QByteArray& message) { qInfo() << "--- binary socketMsg:" << message.size() << "bytes"; });
    connect(connection, &streaming::Connection::failed, this, &XFYunWebApiDomestic::onFailed);
    connect(connection, &streaming::Connection::ended, this, &XFYunWebApiDomestic::onEnded);
    sessionAudioBytes = 0;
    m_text.errorReported = false;
    sessionAnswered = false;
    sessionFailure.clear();
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(ServiceSettings::sslConfiguration());
    connection->open(request);
    if (!longAudioUrl.isEmpty())
        longAudioUrl = url;
}

// A connection for the next utterance: the text starts afresh, the audio
// waiting to be sent carries on to it.
void XFYunWebApiDomestic::connectToServer()
{
    reopenTimer.stop();
    frameStatus = FirstFrame;
    framesSent = 0;
    m_text.m_completeNoFix.clear();
    m_text.m_complete.clear();
    m_text.sessionResults.clear();
    m_text.committed.clear();
    openConnection();
}

// ---- connection events -----------------------------------------------------

void XFYunWebApiDomestic::onOpened()
{
    if (isEnd && m_sender->queuedPieces() == 0 && longAudioUrl.isEmpty()) {
        qInfo() << "---还没开始就结束了---";
        m_connection->settle();
        m_connection->close();
        return;
    }
    qInfo().noquote() << "======= 开始讯飞语音听写 国内 =======：" << language << "size: " << m_sender->queuedPieces();
    frameStatus = FirstFrame;
    if (m_text.secondConnection)
        qInfo() << "------- 二次连接，不需要重新回调音频流 -------";
    m_sender->start([this](const QByteArray& pcm) { return sendPiece(pcm); });
    if (isEnd)
        m_sender->drain([this] { sendLastFrame(); });
}

void XFYunWebApiDomestic::receiveAudio(const QByteArray& pcm)
{
    if (m_running)
        m_sender->push(pcm);
}

// One paced piece of audio: the session's first frame, or a middle one. A
// long-audio session that is full ends here instead with its last frame;
// the piece waits for the next session.
bool XFYunWebApiDomestic::sendPiece(const QByteArray& pcm)
{
    if (!m_connection || !m_connection->isOpen() || frameStatus == LastFrame)
        return false;
    qCDebug(lcPacket) << "pacing: sent" << framesSent << "queued" << m_sender->queuedPieces() << "end" << isEnd;
    if (!longAudioUrl.isEmpty() && frameStatus != FirstFrame
        && (framesSent >= longAudioFrameLimit || sessionFull(pcm))) {
        sendLastFrame();
        framesSent = 0;
        return false;
    }
    sendFrame(frameStatus, pcm);
    if (frameStatus == FirstFrame)
        frameStatus = MiddleFrame;
    else
        ++framesSent;
    return true;
}

void XFYunWebApiDomestic::sendLastFrame()
{
    if (!m_connection || frameStatus == LastFrame)
        return;
    frameStatus = LastFrame;
    sendFrame(LastFrame, QByteArray());
    m_sender->stop();
    // The service's last reply is due now.
    m_connection->expectReply();
}

void XFYunWebApiDomestic::sendFrame(int status, const QByteArray& pcm)
{
    QJsonObject frame;
    const char* name = "middle frame: ";
    if (status == FirstFrame) {
        frame = firstFrame(appId, dialectFor(language), ptt, pcm);
        name = "first frame: ";
    } else if (status == MiddleFrame) {
        frame = middleFrame(pcm);
    } else {
        frame = lastFrame();
        name = "last frame: ";
    }
    m_connection->sendBinary(serialise(frame));
    // A middle frame goes every 25 ms: a packet line.
    if (status == MiddleFrame)
        qCDebug(lcPacket).noquote() << name << pcm.size() << int(m_connection->state());
    else
        qDebug().noquote() << name << pcm.size() << int(m_connection->state());
    sessionAudioBytes += pcm.size();
}

// A long-audio session ends before its audio would pass the service's limit;
// a session's first frame always goes out, however long.
bool XFYunWebApiDomestic::sessionFull(const QByteArray& next) const
{
    return sessionAudioBytes > 0 && sessionAudioBytes + next.size() > qint64(longAudioSessionMs) * kBytesPerMs;
}

void XFYunWebApiDomestic::onReply(streaming::Connection* from, const QString& message)
{
    if (from != m_connection)
        return;
    const Reply reply = parseReply(message.toUtf8());
    if (!reply.valid) {
        qInfo() << "--- socketMsg: not a JSON object, length" << message.size();
        return;
    }
    if (reply.code != 0) {
        qWarning() << "---识别异常：" << reply.code;
        lastFailure = serviceCodeText(reply.code);
        sessionFailure = lastFailure;
        // The connection is left to the service; its close ends the session.
        from->settle();
        if (longAudioUrl.isEmpty() && !m_text.errorReported)
            emitError(lastFailure);
        return;
    }
    sessionAnswered = true;
    reopenFailures = 0;
    qDebug() << "--- socketMsg: status" << reply.status << "sn" << reply.sn << "pgs" << reply.pgs
             << "ls" << reply.ls << "text length" << reply.text.size();
    QString final;
    const bool last = readText(m_text, reply, [this, &final](const QString& text, QZASRResultType type) {
        if (type == QZASRResultType::Error) {
            reportNothingSaid();
            return;
        }
        if (type == QZASRResultType::Finish)
            final = text;
        if (type == QZASRResultType::ShowText || type == QZASRResultType::Finish)
            emitResult(streaming::joinedTail(m_text.before, text), type);
        else
            emitResult(text, type);
    });
    // The service ended the utterance while the key is still held, or with
    // audio of the hold not sent yet (its end of speech after silence, or
    // its session limit): the rest of the hold goes to a new connection,
    // with or without dynamic correction.
    if (last && (!isEnd || m_sender->queuedPieces() > 0) && longAudioUrl.isEmpty() && m_running) {
        reconnectForNextUtterance(final.isEmpty() ? QString() : m_text.before + streaming::joinedTail(m_text.before, final));
        return;
    }
    if (reply.status == 2 && from == m_connection) {
        if (!longAudioUrl.isEmpty() && m_sender->queuedPieces() == 0 && isEnd)
            emitEndOfAudio();
        from->settle();
        from->close();
    }
}

QString XFYunWebApiDomestic::TextState::correctedText() const
{
    QString text = committed;
    for (const QString& part : sessionResults)
        text += part;
    return text;
}

bool XFYunWebApiDomestic::readText(TextState& text, const Reply& reply, const Emit& out)
{
    if (!reply.hasPgs) {
        out(reply.text, QZASRResultType::Confirm);
        text.m_completeNoFix += reply.text;
        out(text.m_completeNoFix, QZASRResultType::ShowText);
        qDebug() << "无修正 确认结果：" << reply.text.size() << reply.sn << text.m_completeNoFix.size();
        if (reply.ls)
            finishUtterance(text.m_completeNoFix, out);
        return reply.ls;
    }
    if (reply.pgs == QLatin1String("apd")) {
        text.sessionResults.insert(reply.sn, reply.text);
        out(reply.text, QZASRResultType::Confirm);
    } else if (reply.pgs == QLatin1String("rpl")) {
        // The range names earlier results of this session; one that does
        // not (reversed, negative, reaching past this result) is ignored.
        if (reply.hasRange && reply.rgFirst >= 0 && reply.rgFirst <= reply.rgLast && reply.rgLast <= reply.sn) {
            auto it = text.sessionResults.lowerBound(reply.rgFirst);
            while (it != text.sessionResults.end() && it.key() <= reply.rgLast)
                it = text.sessionResults.erase(it);
        } else if (reply.hasRange) {
            qWarning() << "iat replacement range ignored:" << reply.rgFirst << reply.rgLast << "sn" << reply.sn;
        }
        text.sessionResults.insert(reply.sn, reply.text);
        text.fixResult = reply.text;
        out(reply.text, QZASRResultType::Continue);
    } else {
        return false;
    }
    text.m_complete = text.correctedText();
    out(text.m_complete, QZASRResultType::ShowText);
    if (reply.ls)
        finishUtterance(text.m_complete, out);
    return reply.ls;
}

// The service's last result of an utterance: the final text, or the
// nothing-said error when there is none.
void XFYunWebApiDomestic::finishUtterance(const QString& text, const Emit& out)
{
    if (!text.isEmpty()) {
        out(text, QZASRResultType::ShowText);
        out(text, QZASRResultType::Finish);
    } else {
        out(QString(), QZASRResultType::Error);
    }
}

void XFYunWebApiDomestic::reconnectForNextUtterance(const QString& before)
{
    m_text.fixResult.clear();
    m_text.m_complete.clear();
    qWarning() << "------- 重新请求讯飞鉴权 -------";
    m_text.secondConnection = true;
    // An utterance that said nothing leaves the one before it in place.
    if (!before.isEmpty())
        m_text.before = before;
    connectToServer();
}

// The connection ended without a failure: closed after the service's last
// reply, or by the client before any audio.
void XFYunWebApiDomestic::onEnded()
{
    m_sender->stop();
    qInfo() << "iat disconnected: text" << m_text.m_complete.size() << m_text.m_completeNoFix.size() << "queued"
            << m_sender->queuedPieces() << "end" << isEnd << "long audio" << !longAudioUrl.isEmpty();
    if (!longAudioUrl.isEmpty()) {
        longAudioSessionOver();
        return;
    }
    if (m_text.isEmpty() && !m_text.errorReported)
        reportNothingSaid();
    m_running = false;
}

void XFYunWebApiDomestic::onFailed(streaming::Failure failure, const QString& detail)
{
    m_sender->stop();
    // The user reads what kind of failure it was; the socket's own text
    // goes to the log.
    qWarning() << "---- didFailWithError: " << int(failure) << detail;
    lastFailure = servicefailure::report("dictation", streaming::failureKind(failure, detail), detail);
    sessionFailure = lastFailure;
    if (!longAudioUrl.isEmpty()) {
        // A long recording retries in a new session.
        longAudioSessionOver();
        return;
    }
    // One connection reports one error, however it failed.
    if (!m_text.errorReported)
        emitError(lastFailure);
    m_running = false;
}

// A long-audio session is over: the recording goes on in a new session
// until the key is released and every queued frame has been sent.
void XFYunWebApiDomestic::longAudioSessionOver()
{
    if (!isEnd || m_sender->queuedPieces() > 0) {
        scheduleLongAudioReopen();
        return;
    }
    // The last session's own failure is what the user needs to see;
    // without one, an empty recording gets the nothing-said text.
    if (!m_text.errorReported) {
        if (!sessionFailure.isEmpty())
            emitError(sessionFailure);
        else if (m_text.isEmpty())
            reportNothingSaid();
    }
    emitEndOfAudio();
    finishLongAudio();
}

void XFYunWebApiDomestic::scheduleLongAudioReopen()
{
    if (!sessionAnswered)
        ++reopenFailures;
    if (reopenFailures >= maxReopenAttempts) {
        qWarning() << "long audio: giving up after" << reopenFailures << "failed sessions";
        emitError(lastFailure.isEmpty() ? servicefailure::text(servicefailure::Kind::Unreachable) : lastFailure);
        finishLongAudio();
        // Nothing more will come: the end marker follows the release.
        if (isEnd)
            emitEndOfAudio();
        else
            longAudioAbandoned = true;
        return;
    }
    // The next session numbers its results afresh.
    m_text.committed = m_text.correctedText();
    m_text.sessionResults.clear();
    reopenTimer.start(reopenDelayMs * reopenFailures);
}

void XFYunWebApiDomestic::reopenLongAudio()
{
    if (longAudioUrl.isEmpty())
        return;
    qInfo() << "long audio: opening the next session";
    frameStatus = FirstFrame;
    framesSent = 0;
    openConnection();
}

void XFYunWebApiDomestic::finishLongAudio()
{
    longAudioUrl.clear();
    reopenTimer.stop();
    m_sender->stop();
    m_sender->clear();
    m_running = false;
}

// ---- results ---------------------------------------------------------------

void XFYunWebApiDomestic::emitResult(const QString& message, QZASRResultType type)
{
    m_handover.deliver(message, type);
}

void XFYunWebApiDomestic::emitEndOfAudio()
{
    if (endOfAudioSent)
        return;
    endOfAudioSent = true;
    emitResult(QString(), QZASRResultType::EndOfAudio);
}

void XFYunWebApiDomestic::emitError(const QString& message)
{
    m_text.errorReported = true;
    emitResult(message, QZASRResultType::Error);
}

// Nothing was recognised. On a connection opened for the next utterance of
// the same hold this is no error: the hold has already given its text.
void XFYunWebApiDomestic::reportNothingSaid()
{
    if (m_text.secondConnection) {
        qInfo() << "next utterance: nothing said";
        return;
    }
    emitError(nothingSaid());
}

QString XFYunWebApiDomestic::serviceCodeText(int code)
{
    return servicefailure::report("dictation", servicefailure::ofIflytekCode(code), QStringLiteral("code %1").arg(code));
}

QString XFYunWebApiDomestic::nothingSaid() const
{
    return tr("您好像没有说话或者按键时间过短");
}
