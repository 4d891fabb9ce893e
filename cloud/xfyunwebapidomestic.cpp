#include "cloud/xfyunwebapidomestic.h"

#include "base/servicesettings.h"

#include <QDebug>
#include <QMetaEnum>
#include <QUrl>
#include <QWebSocket>

using namespace IflytekIat;

namespace {
constexpr int kMinFrameBytes = 960; // 30 ms of 16 kHz 16-bit mono audio
constexpr int kBytesPerMs = 32;     // 16 kHz, 16-bit, mono
}

XFYunWebApiDomestic::XFYunWebApiDomestic(QObject* parent)
    : QObject(parent)
{
    registerAsrResultType();
    replaceSocket();
    pacingTimer.setParent(this);
    pacingTimer.setInterval(pacingMs);
    pacingTimer.setSingleShot(false);
    connect(&pacingTimer, &QTimer::timeout, this, &XFYunWebApiDomestic::sendNextFrame);
    reopenTimer.setParent(this);
    reopenTimer.setSingleShot(true);
    connect(&reopenTimer, &QTimer::timeout, this, &XFYunWebApiDomestic::reopenLongAudio);
    finalTimer.setParent(this);
    finalTimer.setSingleShot(true);
    finalTimer.setInterval(10000);
    connect(&finalTimer, &QTimer::timeout, this, &XFYunWebApiDomestic::onFinalTimeout);
    finishingTimer.setParent(this);
    finishingTimer.setSingleShot(true);
    finishingTimer.setInterval(3000);
    connect(&finishingTimer, &QTimer::timeout, this, [this] { endFinishing("no final reply in the grace time"); });
    clock = [] { return QDateTime::currentDateTimeUtc(); };
    region = QStringLiteral("cn");
    ptt = 1;
}

XFYunWebApiDomestic::~XFYunWebApiDomestic()
{
    if (socket)
        disconnect(socket, nullptr, this, nullptr);
    if (finishingSocket)
        disconnect(finishingSocket, nullptr, this, nullptr);
}

// ---- configuration -------------------------------------------------------

void XFYunWebApiDomestic::setAppId(const QString& value) { if (domesticAppId != value) domesticAppId = value; }
void XFYunWebApiDomestic::setApiKey(const QString& value) { if (domesticApiKey != value) domesticApiKey = value; }
void XFYunWebApiDomestic::setApiSecret(const QString& value) { if (domesticApiSecret != value) domesticApiSecret = value; }
void XFYunWebApiDomestic::setIntAppId(const QString& value) { if (intAppId != value) intAppId = value; }
void XFYunWebApiDomestic::setIntApiKey(const QString& value) { if (intApiKey != value) intApiKey = value; }
void XFYunWebApiDomestic::setIntApiSecret(const QString& value) { if (intApiSecret != value) intApiSecret = value; }
void XFYunWebApiDomestic::setRegion(const QString& value) { if (region != value) region = value; }
void XFYunWebApiDomestic::setPtt(int value) { if (ptt != value) ptt = value; }

void XFYunWebApiDomestic::resetFlags()
{
    isEnd = false;
    secondConnection = false;
}

void XFYunWebApiDomestic::setAudioSourceProvider(AudioSourceProvider provider)
{
    audioSource = std::move(provider);
}

void XFYunWebApiDomestic::setClock(std::function<QDateTime()> c)
{
    clock = std::move(c);
}

void XFYunWebApiDomestic::setPacingInterval(int ms)
{
    pacingMs = qMax(1, ms);
    pacingTimer.setInterval(pacingMs);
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

void XFYunWebApiDomestic::setFinalTimeout(int ms)
{
    finalTimer.setInterval(qMax(1, ms));
}

void XFYunWebApiDomestic::setFinishingGrace(int ms)
{
    finishingTimer.setInterval(qMax(1, ms));
}

// ---- session ---------------------------------------------------------------

void XFYunWebApiDomestic::startRecognition(const QString& lang, bool longAudio)
{
    keepFinishingSession();
    isEnd = false;
    secondConnection = false;
    language = lang;
    fixResult.clear();
    m_completeNoFix.clear();
    longAudioUrl = longAudio ? QStringLiteral("url") : QString();
    endOfAudioSent = false;
    longAudioAbandoned = false;
    reopenFailures = 0;
    lastFailure.clear();
    qInfo() << "ws: " << (socket ? socket->state() : QAbstractSocket::UnconnectedState);
    connectToServer();
}

void XFYunWebApiDomestic::swapText(TextState& other)
{
    std::swap(sessionResults, other.sessionResults);
    std::swap(committed, other.committed);
    std::swap(m_complete, other.m_complete);
    std::swap(fixResult, other.fixResult);
    std::swap(m_completeNoFix, other.m_completeNoFix);
    std::swap(secondConnection, other.secondConnection);
    std::swap(errorReported, other.errorReported);
}

// A new start while the current utterance has audio on the wire: that
// utterance gets the rest of its audio and its last frame now and keeps its
// socket and text, so that its final reply still arrives; the new
// utterance's results wait until it has (or until the grace time passes).
void XFYunWebApiDomestic::keepFinishingSession()
{
    if (finishingSocket)
        endFinishing("superseded by a newer start");
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || frameStatus == FirstFrame
        || !longAudioUrl.isEmpty())
        return;
    if (frameStatus != LastFrame) {
        while (!frameQueue.isEmpty())
            sendFrame(MiddleFrame, frameQueue.dequeue());
        frameStatus = LastFrame;
        sendFrame(LastFrame, QByteArray());
    }
    pacingTimer.stop();
    finalTimer.stop();
    frameQueue.clear();
    qInfo() << "new start: the previous utterance keeps its connection for its final reply";
    finishingSocket = socket;
    socket = nullptr;
    disconnect(finishingSocket, nullptr, this, nullptr);
    connect(finishingSocket, &QWebSocket::textMessageReceived, this, &XFYunWebApiDomestic::onFinishingMessage);
    connect(finishingSocket, &QWebSocket::disconnected, this,
            [this] { endFinishing("closed before its final reply"); });
    finishingText = TextState();
    swapText(finishingText);
    finishingTimer.start();
}

// A reply for the superseded utterance: handled with its own text state.
// Its errors are only logged; the user has already moved on.
void XFYunWebApiDomestic::onFinishingMessage(const QString& message)
{
    if (!finishingSocket || sender() != finishingSocket)
        return;
    const Reply reply = parseReply(message.toUtf8());
    if (!reply.valid)
        return;
    if (reply.code != 0) {
        qWarning() << "previous utterance: service error" << reply.code;
        endFinishing("service error");
        return;
    }
    swapText(finishingText);
    replayingFinishing = true;
    if (reply.hasPgs)
        handleCorrection(reply);
    else
        handlePlain(reply);
    replayingFinishing = false;
    swapText(finishingText);
    if (reply.status == 2)
        endFinishing("final reply delivered");
}

// The superseded utterance is over: its socket goes, and the results held
// back for the current one follow in their order.
void XFYunWebApiDomestic::endFinishing(const char* why)
{
    if (!finishingSocket)
        return;
    qInfo() << "previous utterance ended:" << why << "held results" << heldResults.size();
    finishingTimer.stop();
    QWebSocket* old = finishingSocket;
    finishingSocket = nullptr;
    disconnect(old, nullptr, this, nullptr);
    if (old->state() != QAbstractSocket::UnconnectedState)
        old->close(QWebSocketProtocol::CloseCodeNormal);
    old->deleteLater();
    finishingText = TextState();
    emit previousUtteranceEnded();
    const auto held = heldResults;
    heldResults.clear();
    for (const auto& result : held)
        emitResult(result.first, result.second);
}

void XFYunWebApiDomestic::stopRecognition()
{
    qInfo().noquote() << QString::number(frameStatus) + QStringLiteral(" end: true");
    isEnd = true;
    // A long recording that already gave up ends with the release.
    if (longAudioAbandoned) {
        longAudioAbandoned = false;
        emitEndOfAudio();
        return;
    }
    // Connected but not a single frame sent and nothing queued: there is
    // nothing to recognise, so end the session now instead of waiting for
    // audio that will not come.
    if (socket && socket->state() == QAbstractSocket::ConnectedState && frameStatus == FirstFrame
        && frameQueue.isEmpty() && !pacingTimer.isActive()) {
        qInfo() << "released before any audio was sent";
        socket->close(QWebSocketProtocol::CloseCodeNormal);
    }
}

void XFYunWebApiDomestic::replaceSocket()
{
    if (socket) {
        QWebSocket* old = socket;
        disconnect(old, nullptr, this, nullptr);
        if (old->state() != QAbstractSocket::UnconnectedState)
            old->close(QWebSocketProtocol::CloseCodeNormal);
        old->deleteLater();
    }
    socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(socket, &QWebSocket::connected, this, &XFYunWebApiDomestic::onConnected);
    connect(socket, &QWebSocket::disconnected, this, &XFYunWebApiDomestic::onDisconnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &XFYunWebApiDomestic::onTextMessageReceived);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &XFYunWebApiDomestic::onBinaryMessageReceived);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &XFYunWebApiDomestic::onError);
}

void XFYunWebApiDomestic::openSocket()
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

    replaceSocket();
    finalTimer.stop();
    sessionAudioBytes = 0;
    everConnected = false;
    errorReported = false;
    sessionAnswered = false;
    sessionFailure.clear();
    socket->setSslConfiguration(ServiceSettings::sslConfiguration());
    socket->open(QUrl(url));
    if (!longAudioUrl.isEmpty())
        longAudioUrl = url;
}

void XFYunWebApiDomestic::connectToServer()
{
    reopenTimer.stop();
    pacingTimer.stop();
    frameStatus = FirstFrame;
    openSocket();
    hookAudio();
    framesSent = 0;
    pendingAudio.clear();
    frameQueue.clear();
    sendGate.invalidate();
    m_completeNoFix.clear();
    m_complete.clear();
    sessionResults.clear();
    committed.clear();
}

void XFYunWebApiDomestic::hookAudio()
{
    AudioSource* source = audioSource ? audioSource() : nullptr;
    // A replaced device no longer feeds this client.
    if (mouse && mouse != source)
        disconnect(mouse, &AudioSource::onAudioData, this, &XFYunWebApiDomestic::receiveAudio);
    mouse = source;
    if (mouse)
        connect(mouse, &AudioSource::onAudioData, this, &XFYunWebApiDomestic::receiveAudio, Qt::UniqueConnection);
}

void XFYunWebApiDomestic::unhookAudio()
{
    // The device hooked at the connect, and the current one in case it
    // was hooked by an earlier start.
    AudioSource* current = audioSource ? audioSource() : nullptr;
    for (AudioSource* source : {mouse.data(), current}) {
        if (source)
            disconnect(source, &AudioSource::onAudioData, this, &XFYunWebApiDomestic::receiveAudio);
    }
}

bool XFYunWebApiDomestic::isCurrent(QObject* s) const
{
    return s && s == socket;
}

// ---- socket events ---------------------------------------------------------

void XFYunWebApiDomestic::onConnected()
{
    if (!isCurrent(sender()))
        return;
    everConnected = true;
    if (isEnd && frameQueue.isEmpty()) {
        qInfo() << "---还没开始就结束了---";
        socket->close(QWebSocketProtocol::CloseCodeNormal);
        return;
    }
    qInfo().noquote() << "======= 开始讯飞语音听写 国内 =======：" << language << "size: " << frameQueue.size();
    frameStatus = FirstFrame;
    if (secondConnection)
        qInfo() << "------- 二次连接，不需要重新回调音频流 -------";
    if (!frameQueue.isEmpty()) {
        sendFrame(FirstFrame, frameQueue.dequeue());
        pacingTimer.start();
        sendGate.start();
        frameStatus = MiddleFrame;
    }
}

void XFYunWebApiDomestic::receiveAudio(const QByteArray& pcm)
{
    pendingAudio += pcm;
    if (pendingAudio.size() >= kMinFrameBytes) {
        frameQueue.enqueue(pendingAudio);
        pendingAudio.clear();
        if (sendGate.isValid() && sendGate.elapsed() >= pacingMs)
            sendNextFrame();
    }
    // Audio on an idle connection (nothing queued when it came up, or a
    // long-audio session reopened): start pacing now.
    if (!frameQueue.isEmpty() && !pacingTimer.isActive() && socket
        && socket->state() == QAbstractSocket::ConnectedState && frameStatus != LastFrame) {
        sendFrame(frameStatus, frameQueue.dequeue());
        pacingTimer.start();
        sendGate.start();
        frameStatus = MiddleFrame;
    }
}

void XFYunWebApiDomestic::sendNextFrame()
{
    qDebug() << "pacing: sent" << framesSent << "queued" << frameQueue.size() << "end" << isEnd;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || frameStatus == LastFrame) {
        pacingTimer.stop();
        return;
    }
    if (!longAudioUrl.isEmpty()
        && (framesSent >= longAudioFrameLimit || (!frameQueue.isEmpty() && sessionFull(frameQueue.head())))) {
        frameStatus = LastFrame;
        sendFrame(LastFrame, QByteArray());
        pacingTimer.stop();
        sendGate.invalidate();
        framesSent = 0;
    } else if (!frameQueue.isEmpty()) {
        sendFrame(frameStatus, frameQueue.dequeue());
        sendGate.start();
        ++framesSent;
    } else if (isEnd && frameStatus != LastFrame) {
        frameStatus = LastFrame;
        sendFrame(LastFrame, QByteArray());
        pacingTimer.stop();
        sendGate.invalidate();
    }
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
    socket->sendBinaryMessage(serialise(frame));
    qDebug().noquote() << name << pcm.size() << socket->state();
    sessionAudioBytes += pcm.size();
    if (status == LastFrame)
        finalTimer.start();
}

// A long-audio session ends before its audio would pass the service's limit;
// a session's first frame always goes out, however long.
bool XFYunWebApiDomestic::sessionFull(const QByteArray& next) const
{
    return sessionAudioBytes > 0 && sessionAudioBytes + next.size() > qint64(longAudioSessionMs) * kBytesPerMs;
}

// The service took the last frame and never answered: the session ends with
// one Error instead of waiting for ever.
void XFYunWebApiDomestic::onFinalTimeout()
{
    if (!socket)
        return;
    qWarning() << "iat: no last reply in" << finalTimer.interval() << "ms";
    lastFailure = tr("语音识别服务没有响应");
    sessionFailure = lastFailure;
    if (longAudioUrl.isEmpty() && !errorReported)
        emitError(lastFailure);
    // The disconnection ends the session (a long recording goes on in a new one).
    socket->abort();
}

void XFYunWebApiDomestic::onTextMessageReceived(const QString& message)
{
    QWebSocket* from = qobject_cast<QWebSocket*>(sender());
    if (!isCurrent(from))
        return;
    const Reply reply = parseReply(message.toUtf8());
    if (!reply.valid) {
        qInfo() << "--- socketMsg: not a JSON object, length" << message.size();
        return;
    }
    if (reply.code != 0) {
        qWarning() << "---识别异常：" << reply.code;
        lastFailure = QStringLiteral("code ") + QString::number(reply.code);
        sessionFailure = lastFailure;
        if (longAudioUrl.isEmpty() && !errorReported)
            emitError(lastFailure);
        return;
    }
    sessionAnswered = true;
    reopenFailures = 0;
    qDebug() << "--- socketMsg: status" << reply.status << "sn" << reply.sn << "pgs" << reply.pgs
             << "ls" << reply.ls << "text length" << reply.text.size();
    if (reply.hasPgs)
        handleCorrection(reply);
    else
        handlePlain(reply);

    if (reply.status == 2) {
        finalTimer.stop();
        if (!longAudioUrl.isEmpty() && frameQueue.isEmpty() && isEnd)
            emitEndOfAudio();
        // Close the connection that delivered the reply; when the next
        // utterance already has a connection of its own it is left alone.
        if (from->state() != QAbstractSocket::UnconnectedState)
            from->close(QWebSocketProtocol::CloseCodeNormal);
    }
}

QString XFYunWebApiDomestic::correctedText() const
{
    QString text = committed;
    for (const QString& part : sessionResults)
        text += part;
    return text;
}

void XFYunWebApiDomestic::handleCorrection(const Reply& reply)
{
    if (reply.pgs == QLatin1String("apd")) {
        sessionResults.insert(reply.sn, reply.text);
        emitResult(reply.text, QZASRResultType::Confirm);
    } else if (reply.pgs == QLatin1String("rpl")) {
        // The range names earlier results of this session; one that does
        // not (reversed, negative, reaching past this result) is ignored.
        if (reply.hasRange && reply.rgFirst >= 0 && reply.rgFirst <= reply.rgLast && reply.rgLast <= reply.sn) {
            auto it = sessionResults.lowerBound(reply.rgFirst);
            while (it != sessionResults.end() && it.key() <= reply.rgLast)
                it = sessionResults.erase(it);
        } else if (reply.hasRange) {
            qWarning() << "iat replacement range ignored:" << reply.rgFirst << reply.rgLast << "sn" << reply.sn;
        }
        sessionResults.insert(reply.sn, reply.text);
        fixResult = reply.text;
        emitResult(reply.text, QZASRResultType::Continue);
    } else {
        return;
    }
    m_complete = correctedText();
    emitResult(m_complete, QZASRResultType::ShowText);
    if (!reply.ls)
        return;
    finishUtterance(m_complete);
    if (!isEnd && longAudioUrl.isEmpty() && !replayingFinishing)
        reconnectForNextUtterance();
}

void XFYunWebApiDomestic::reconnectForNextUtterance()
{
    fixResult.clear();
    m_complete.clear();
    qWarning() << "------- 重新请求讯飞鉴权 -------";
    secondConnection = true;
    connectToServer();
}

void XFYunWebApiDomestic::handlePlain(const Reply& reply)
{
    emitResult(reply.text, QZASRResultType::Confirm);
    m_completeNoFix += reply.text;
    emitResult(m_completeNoFix, QZASRResultType::ShowText);
    qDebug() << "无修正 确认结果：" << reply.text.size() << reply.sn << m_completeNoFix.size();
    if (reply.ls)
        finishUtterance(m_completeNoFix);
}

// The service's last result of an utterance: the final text, or the
// nothing-said error when there is none.
void XFYunWebApiDomestic::finishUtterance(const QString& text)
{
    if (!text.isEmpty()) {
        emitResult(text, QZASRResultType::ShowText);
        emitResult(text, QZASRResultType::Finish);
    } else {
        reportNothingSaid();
    }
}

void XFYunWebApiDomestic::onDisconnected()
{
    if (!isCurrent(sender()))
        return;
    pacingTimer.stop();
    finalTimer.stop();
    sendGate.invalidate();
    qInfo() << "iat disconnected: text" << m_complete.size() << m_completeNoFix.size() << "queued"
            << frameQueue.size() << "end" << isEnd << "long audio" << !longAudioUrl.isEmpty();

    if (!longAudioUrl.isEmpty()) {
        // A long recording goes on in a new session until the key is
        // released and every queued frame has been sent.
        if (!isEnd || !frameQueue.isEmpty()) {
            scheduleLongAudioReopen();
            return;
        }
        // The last session's own failure is what the user needs to see;
        // without one, an empty recording gets the nothing-said text.
        if (!errorReported) {
            if (!sessionFailure.isEmpty())
                emitError(sessionFailure);
            else if (correctedText().isEmpty() && m_completeNoFix.isEmpty())
                reportNothingSaid();
        }
        emitEndOfAudio();
        finishLongAudio();
        return;
    }
    if (m_complete.isEmpty() && m_completeNoFix.isEmpty() && !errorReported)
        reportNothingSaid();
    unhookAudio();
}

void XFYunWebApiDomestic::scheduleLongAudioReopen()
{
    if (!sessionAnswered)
        ++reopenFailures;
    if (reopenFailures >= maxReopenAttempts) {
        qWarning() << "long audio: giving up after" << reopenFailures << "failed sessions";
        emitError(lastFailure.isEmpty() ? tr("语音识别服务连接失败") : lastFailure);
        finishLongAudio();
        // Nothing more will come: the end marker follows the release.
        if (isEnd)
            emitEndOfAudio();
        else
            longAudioAbandoned = true;
        return;
    }
    // The next session numbers its results afresh.
    committed = correctedText();
    sessionResults.clear();
    reopenTimer.start(reopenDelayMs * reopenFailures);
}

void XFYunWebApiDomestic::reopenLongAudio()
{
    if (longAudioUrl.isEmpty())
        return;
    qInfo() << "long audio: opening the next session";
    frameStatus = FirstFrame;
    framesSent = 0;
    sendGate.invalidate();
    openSocket();
}

void XFYunWebApiDomestic::finishLongAudio()
{
    longAudioUrl.clear();
    reopenTimer.stop();
    pacingTimer.stop();
    unhookAudio();
}

void XFYunWebApiDomestic::onBinaryMessageReceived(const QByteArray& message)
{
    if (!isCurrent(sender()))
        return;
    qInfo() << "--- binary socketMsg:" << message.size() << "bytes";
}

void XFYunWebApiDomestic::onError(QAbstractSocket::SocketError error)
{
    if (!isCurrent(sender()))
        return;
    lastFailure = socket->errorString();
    sessionFailure = lastFailure;
    qWarning() << "---- didFailWithError: " << error << lastFailure;
    // A long recording retries in a new session; the disconnection decides.
    // One connection reports one error, however many the socket gives.
    if (!longAudioUrl.isEmpty() || errorReported)
        return;
    emitError(lastFailure);
}

// ---- results ---------------------------------------------------------------

void XFYunWebApiDomestic::emitResult(const QString& message, QZASRResultType type)
{
    if (finishingSocket && !replayingFinishing) {
        heldResults.append({message, type});
        return;
    }
    qDebug() << "iat result:" << asrResultTypeName(type) << "length" << message.size();
    emit mAudioResultBlock(true, message, type);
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
    if (replayingFinishing) {
        qInfo() << "previous utterance: error not reported, length" << message.size();
        return;
    }
    errorReported = true;
    emitResult(message, QZASRResultType::Error);
}

// Nothing was recognised. On a connection opened for the next utterance of
// the same hold this is no error: the hold has already given its text.
void XFYunWebApiDomestic::reportNothingSaid()
{
    if (secondConnection) {
        qInfo() << "next utterance: nothing said";
        return;
    }
    emitError(nothingSaid());
}

QString XFYunWebApiDomestic::nothingSaid() const
{
    return tr("您好像没有说话或者按键时间过短");
}
