/*
 * Runs recognition sessions against the speech service over a WebSocket, turning buffered audio
 * into messages and the service's answers into events of the owner. RecognizerCore posts starts
 * and stops to the engine thread and creates one Connection per session there; the Connection
 * calls back into the core, which signals the RecognizerBase. A session normally goes from open
 * through onConnected, sendContext and drain to the end-of-audio message, then the service's
 * turn.end and finish. The flags m_open, m_audioEnded, m_cancelled and m_finished decide what a
 * later socket, timer or caller event may still do; once set they stay set.
 */
#include "platform/speechsdk/speechconnection.h"

#include "platform/speechsdk/speechengine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QUrlQuery>

namespace SpeechSdk::detail {

namespace {

const char* const kRecognitionPath = "/speech/recognition/conversation/cognitiveservices/v1";
const char* const kTranscriptionPath = "/speech/universal/v2";
// 16000 samples of 2 bytes are 32000 bytes a second, so 6400 bytes last 0.2 s. The size is the
// same for other formats: at 8 kHz a chunk lasts 400 ms.
const int kAudioChunk = 6400; // 200 ms of 16 kHz 16-bit mono

// Extends the default CA list instead of replacing it, from both the property's file and the
// environment's. A file that cannot be opened is skipped silently, so a wrong path shows up only
// as a failed handshake.
QSslConfiguration sslConfiguration(const QString& caFile)
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = conf.caCertificates();
    QStringList files{caFile, qEnvironmentVariable("SPEECHSDK_EXTRA_CA_CERTS")};
    for (const QString& f : files) {
        if (f.isEmpty())
            continue;
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            cas += QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    }
    conf.setCaCertificates(cas);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    return conf;
}

} // namespace

SessionSettings settingsFrom(const PropertyCollection& props, const std::string& language, bool transcription,
                             const AudioStreamFormat& format)
{
    SessionSettings s;
    s.transcription = transcription;
    s.key = QByteArray::fromStdString(props.GetProperty(PropertyId::SubscriptionKey));
    s.detailed = props.GetProperty(PropertyId::RequestDetailedResults) == "true";
    s.wordTimings = props.GetProperty(PropertyId::RequestWordLevelTimestamps) == "true";
    s.diarizeIntermediates = props.GetProperty(PropertyId::DiarizeIntermediateResults) == "true";
    s.caFile = QString::fromStdString(props.GetProperty(TrustedCaFileProperty));
    s.samplesPerSecond = format.samplesPerSecond;
    s.bitsPerSample = format.bitsPerSample;
    s.channels = format.channels;

    const std::string endpoint = props.GetProperty(PropertyId::Endpoint);
    QUrl url;
    if (!endpoint.empty()) {
        // QWebSocket opens ws and wss addresses, so the http forms are mapped to them.
        url = QUrl(QString::fromStdString(endpoint));
        if (url.scheme() == "https")
            url.setScheme("wss");
        else if (url.scheme() == "http")
            url.setScheme("ws");
    } else {
        const std::string region = props.GetProperty(PropertyId::Region);
        const std::string suffix = props.GetProperty(HostSuffixProperty, ".stt.speech.microsoft.com");
        url = QUrl(QString::fromStdString("wss://" + region + suffix));
    }
    if (!url.isValid() || url.host().isEmpty())
        throw Error(0x001, "no service address");
    if (url.path().isEmpty() || url.path() == "/")
        url.setPath(QLatin1String(transcription ? kTranscriptionPath : kRecognitionPath));
    // Query items already in the endpoint are kept; language and format are added only where
    // absent.
    QUrlQuery query(url);
    if (!query.hasQueryItem("language"))
        query.addQueryItem("language", QString::fromStdString(language));
    // Word timings exist only in the detailed format, so asking for them selects it even when
    // detailed results were not requested.
    if (!transcription && !query.hasQueryItem("format"))
        query.addQueryItem("format", s.detailed || s.wordTimings ? "detailed" : "simple");
    url.setQuery(query);
    s.url = url;
    return s;
}

Connection::Connection(RecognizerCore* core, const SessionSettings& settings, std::shared_ptr<StreamBuffer> stream)
    : m_core(core)
    , m_settings(settings)
    , m_stream(std::move(stream))
    , m_connectionId(SpeechWire::newId())
    , m_requestId(SpeechWire::newId())
    , m_diarizationId(SpeechWire::newId())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Connection::onTimeout);
    connect(&m_ws, &QWebSocket::connected, this, &Connection::onConnected);
    connect(&m_ws, &QWebSocket::disconnected, this, &Connection::onDisconnected);
    connect(&m_ws, &QWebSocket::textMessageReceived, this, &Connection::onText);
    // QWebSocket::error is both a getter and a signal; the overload picks the signal.
    connect(&m_ws, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &Connection::onError);
    connect(&m_ws, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // The TLS errors say why; the socket's own text is not set yet.
        QStringList texts;
        for (const QSslError& e : errors)
            texts << e.errorString();
        if (m_failure.isEmpty())
            m_failure = texts.join(QStringLiteral("; "));
        // The errors are not ignored, so the handshake fails. m_failure already holds the TLS
        // text, which refused() prefers to the socket's own.
        onError();
    });
}

Connection::~Connection()
{
    shutdown();
}

// May run more than once: detach() calls it and the destructor calls it again. Flags, timer and
// waiters tolerate the repeat.
void Connection::shutdown()
{
    m_finished = true;
    m_timer.stop();
    {
        // The stream outlives this connection and can be used by the next one, so the callback is
        // removed under the lock that guards it.
        std::lock_guard<std::mutex> l(m_stream->mutex);
        m_stream->notify = nullptr;
    }
    // Disconnecting the signals first keeps abort() from re-entering onDisconnected().
    m_ws.disconnect(this);
    m_ws.abort();
    // Promises are fulfilled even on an abrupt end; destroying them unfulfilled would make the
    // callers' futures throw broken_promise.
    settleStart();
    for (auto& p : m_stopWaiters)
        p.set_value();
    m_stopWaiters.clear();
}

// The promise is kept until settleStart(), which runs on success, failure or shutdown alike.
void Connection::open(std::promise<void> started)
{
    m_started.emplace(std::move(started));
    QNetworkRequest request(m_settings.url);
    request.setRawHeader("Ocp-Apim-Subscription-Key", m_settings.key);
    request.setRawHeader("X-ConnectionId", m_connectionId);
    request.setSslConfiguration(sslConfiguration(m_settings.caFile));
    m_ws.setSslConfiguration(request.sslConfiguration());
    // One timer serves two waits: here for the connection, later for the service's answer to the
    // end of audio.
    m_timer.start(m_settings.timeoutMs);
    m_ws.open(request);
}

// Resetting the optional makes repeated calls harmless; a second set_value() on the same promise
// would throw.
void Connection::settleStart()
{
    if (m_started) {
        m_started->set_value();
        m_started.reset();
    }
}

// The order matters: the configuration message goes first, then the context with the WAV header,
// and only then audio. SessionStarted is signalled before the start future becomes ready.
void Connection::onConnected()
{
    m_timer.stop();
    m_open = true;
    const QJsonObject config{
        {"context",
         QJsonObject{{"system", QJsonObject{{"name", "SpeechSDK"}, {"version", "1.0.0"}, {"build", "Qt"}, {"lang", "C++"}}},
                     {"os", QJsonObject{{"platform", "Linux"},
                                        {"name", QSysInfo::productType()},
                                        {"version", QSysInfo::kernelVersion()}}}}}};
    m_ws.sendTextMessage(QString::fromUtf8(SpeechWire::textMessage(
        "speech.config", m_requestId, "application/json", QJsonDocument(config).toJson(QJsonDocument::Compact))));
    m_core->sessionStarted();
    sendContext();
    {
        std::lock_guard<std::mutex> l(m_stream->mutex);
        QPointer<Connection> self(this);
        // The callback may run on a writer's thread, so it only posts to the engine thread, where
        // the socket lives. The QPointer is tested there and is null if the connection has been
        // deleted meanwhile.
        m_stream->notify = [self] {
            EngineThread::instance().post([self] {
                if (self)
                    self->drain();
            });
        };
    }
    settleStart();
    // Sends what was written while connecting. As the callback is installed before this call,
    // bytes arriving in between are not missed.
    drain();
}

// Opens a turn, the first one or a later one after turn.end. Each turn repeats the context and the
// WAV header under its own request id, while m_diarizationId stays the same for the whole
// connection.
void Connection::sendContext()
{
    QJsonObject context;
    if (m_settings.detailed || m_settings.wordTimings) {
        QJsonArray options;
        if (m_settings.wordTimings)
            options.append("WordTimings");
        context.insert("phraseOutput",
                       QJsonObject{{"format", "Detailed"}, {"detailed", QJsonObject{{"options", options}}}});
    }
    if (m_settings.transcription) {
        context.insert("phraseDetection",
                       QJsonObject{{"mode", "Conversation"},
                                   {"speakerDiarization", QJsonObject{{"mode", "Anonymous"},
                                                                      {"audioSessionId", QString(m_diarizationId)},
                                                                      {"audioOffsetMs", 0},
                                                                      {"diarizeIntermediates",
                                                                       m_settings.diarizeIntermediates}}}});
    }
    m_ws.sendTextMessage(QString::fromUtf8(SpeechWire::textMessage(
        "speech.context", m_requestId, "application/json", QJsonDocument(context).toJson(QJsonDocument::Compact))));
    sendAudio(SpeechWire::wavHeader(m_settings.samplesPerSecond, m_settings.bitsPerSample, m_settings.channels),
              "audio/x-wav");
}

void Connection::sendAudio(const QByteArray& payload, const QByteArray& contentType)
{
    m_ws.sendBinaryMessage(SpeechWire::binaryMessage("audio", m_requestId, contentType, payload));
}

// Moves all waiting bytes from the stream to the socket. Does nothing before the connection is
// open or after the end of audio; the bytes then stay in the stream.
void Connection::drain()
{
    if (!m_open || m_audioEnded || m_finished)
        return;
    QByteArray bytes;
    bool closed = false;
    {
        std::lock_guard<std::mutex> l(m_stream->mutex);
        // Bytes and closed flag are taken under one lock, so the end marker cannot overtake the
        // last bytes. Sending happens after the unlock and does not hold up a writer.
        bytes.swap(m_stream->pending);
        closed = m_stream->closed;
    }
    // 15000 waiting bytes go out as 6400, 6400 and 2200; the last chunk may be short.
    for (int at = 0; at < bytes.size(); at += kAudioChunk)
        sendAudio(bytes.mid(at, kAudioChunk));
    if (closed) {
        m_audioEnded = true;
        sendAudio(QByteArray()); // end of audio
        // From here the service has timeoutMs to send turn.end before onTimeout() ends the
        // session.
        m_timer.start(m_settings.timeoutMs);
    }
}

// Ends the audio but leaves the session running until the service has delivered its last results;
// finish() then fulfils the promise. Several stops may wait together, and a repeated one sends no
// second end marker. The caller must have checked finished().
void Connection::stop(std::promise<void> stopped)
{
    m_stopWaiters.push_back(std::move(stopped));
    if (!m_open) {
        // Still connecting: give up the connection.
        finish();
        return;
    }
    if (!m_audioEnded) {
        // Audio already written still counts. If the stream is closed, drain() sends the end
        // marker itself, hence the second test of m_audioEnded.
        drain();
        if (!m_audioEnded) {
            m_audioEnded = true;
            sendAudio(QByteArray());
            m_timer.start(m_settings.timeoutMs);
        }
    }
}

void Connection::onText(const QString& text)
{
    SpeechWire::Message msg;
    // Messages carrying another request id, such as late ones from a previous turn, are dropped.
    if (!SpeechWire::parseText(text.toUtf8(), &msg) || msg.requestId() != m_requestId || m_finished)
        return;
    const QByteArray path = msg.path().toLower();
    if (path == "speech.hypothesis" || path == "speech.fragment") {
        const SpeechWire::ServiceResult r = SpeechWire::parseHypothesis(msg.body);
        if (r.valid && !m_cancelled)
            m_core->result(false, ResultReason::RecognizingSpeech, r);
    } else if (path == "speech.phrase") {
        onPhrase(msg.body);
    } else if (path == "turn.end") {
        // After an orderly end the application gets Canceled with EndOfStream, then
        // SessionStopped. If an error was already reported, only SessionStopped follows.
        if (m_audioEnded || m_cancelled) {
            if (!m_cancelled)
                cancel(CancellationReason::EndOfStream, CancellationErrorCode::NoError, std::string());
            finish();
        } else {
            // The service ended a turn while audio still flows: the next turn gets a new request id.
            m_requestId = SpeechWire::newId();
            sendContext();
        }
    }
}

// Turns a final phrase into a result, or an error status into a cancellation. The second argument
// of parsePhrase follows the same options that select the detailed format in settingsFrom().
void Connection::onPhrase(const QByteArray& body)
{
    const SpeechWire::ServiceResult r = SpeechWire::parsePhrase(body, m_settings.detailed || m_settings.wordTimings);
    if (!r.valid || m_cancelled)
        return;
    const QString& s = r.status;
    if (s == "Success") {
        m_core->result(true, ResultReason::RecognizedSpeech, r);
    } else if (s == "NoMatch" || s == "InitialSilenceTimeout" || s == "BabbleTimeout") {
        // A transcriber reports no silence after the end of the audio, only a silent start.
        if (!(m_settings.transcription && m_audioEnded && s != "InitialSilenceTimeout")) {
            // The result keeps its offset and duration but carries no text.
            SpeechWire::ServiceResult empty = r;
            empty.text.clear();
            m_core->result(true, ResultReason::NoMatch, empty);
        }
    } else if (s == "EndOfDictation") {
        // Not a result.
    } else {
        // Any status not named here ends up as ServiceError. The connection is not finished at
        // this point; later phrases and hypotheses are suppressed by m_cancelled until it ends.
        CancellationErrorCode code = CancellationErrorCode::ServiceError;
        if (s == "TooManyRequests")
            code = CancellationErrorCode::TooManyRequests;
        else if (s == "BadRequest")
            code = CancellationErrorCode::BadRequest;
        else if (s == "Forbidden")
            code = CancellationErrorCode::Forbidden;
        cancel(CancellationReason::Error, code, "The speech service reported " + s.toStdString() + ".");
    }
}

// Reports at most one Canceled per connection: the first reason wins. The flag is set before the
// handlers run, so later calls return at once.
void Connection::cancel(CancellationReason reason, CancellationErrorCode code, const std::string& details)
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_core->canceled(reason, code, details);
}

// Before the connection was open this is a failed handshake and goes to onError(). Afterwards it
// is an unexpected close, even if the audio had ended, because finish() disconnects this slot
// before closing.
void Connection::onDisconnected()
{
    if (m_finished)
        return;
    if (!m_open) {
        onError();
        return;
    }
    const int code = int(m_ws.closeCode());
    // 1007 is the WebSocket close code for invalid payload data, hence BadRequest. An earlier
    // cancellation keeps its own reason, as cancel() then does nothing.
    cancel(CancellationReason::Error,
           code == 1007 ? CancellationErrorCode::BadRequest : CancellationErrorCode::ConnectionFailure,
           "The service closed the connection: code " + std::to_string(code) + " "
               + m_ws.closeReason().toStdString());
    finish();
}

void Connection::onError()
{
    if (m_finished)
        return;
    if (m_open) {
        // An error on a socket that is still connected does not end the session.
        if (m_ws.state() != QAbstractSocket::ConnectedState)
            onDisconnected();
        return;
    }
    // The handshake failed. The service's HTTP answer (401...) may be read
    // just after the socket reports its close: wait a moment for it.
    const QRegularExpressionMatch m = QRegularExpression("status code: (\\d{3})").match(m_ws.errorString());
    if (m.hasMatch())
        m_httpStatus = m.captured(1).toInt();
    // "status code: 401" gives 401 and goes straight to refused(). Without a status the first call
    // waits 100 ms; a second call in that time does not wait again.
    if (!m_httpStatus && !m_refusalPending) {
        m_refusalPending = true;
        QTimer::singleShot(100, this, &Connection::refused);
        return;
    }
    refused();
}

// Can be reached both directly and from the delayed call; whichever comes second finds m_finished
// set.
void Connection::refused()
{
    if (m_finished)
        return;
    const int status = m_httpStatus;
    // Read now: a close may be reported before the socket's error, whose
    // text is set by then.
    if (m_failure.isEmpty())
        m_failure = m_ws.errorString();
    CancellationErrorCode code = CancellationErrorCode::ConnectionFailure;
    if (status == 401)
        code = CancellationErrorCode::AuthenticationFailure;
    else if (status == 403)
        code = CancellationErrorCode::Forbidden;
    else if (status == 429)
        code = CancellationErrorCode::TooManyRequests;
    else if (status == 400)
        code = CancellationErrorCode::BadRequest;
    // Status 401 gives AuthenticationFailure with "HTTP 401" in the text. An unlisted one such as
    // 500 stays ConnectionFailure but still shows its number; 0 means no status was seen and uses
    // m_failure.
    cancel(CancellationReason::Error, code,
           status ? "Connection refused by the service: HTTP " + std::to_string(status)
                  : "Connection failed: " + m_failure.toStdString());
    finish();
}

void Connection::onTimeout()
{
    if (m_finished)
        return;
    cancel(CancellationReason::Error, CancellationErrorCode::ServiceTimeout,
           m_open ? "The service did not end the session in time." : "Connecting to the service timed out.");
    finish();
}

// Common end of a session, whether orderly, failed or stopped while connecting. Setting m_finished
// first makes nested calls return and lets RecognizerCore::start() replace this connection.
void Connection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    // Without this, the close below would come back through onDisconnected() as a service failure.
    m_ws.disconnect(this);
    m_ws.close();
    // The session's last event comes before the answer to a waiting start or stop.
    m_core->sessionStopped();
    settleStart();
    for (auto& p : m_stopWaiters)
        p.set_value();
    m_stopWaiters.clear();
}

// ---------------------------------------------------------------------------

RecognizerCore::RecognizerCore(RecognizerBase* owner, bool transcription, const PropertyCollection& props,
                               std::string language, std::shared_ptr<PushAudioInputStream> stream)
    : m_owner(owner)
    , m_transcription(transcription)
    , m_language(std::move(language))
    , m_stream(std::move(stream))
{
    m_props.copyFrom(props);
    m_props.SetProperty(PropertyId::RecoLanguage, m_language);
    // Fails early on an unusable address.
    settingsFrom(m_props, m_language, m_transcription, *m_stream->format());
    EngineThread::instance();
}

RecognizerCore::~RecognizerCore() = default;

// The job holds a shared pointer to the core, keeping it alive until it runs. The promise is
// shared because std::promise cannot be copied, while a std::function needs a copyable callable.
std::future<void> RecognizerCore::start()
{
    auto p = std::make_shared<std::promise<void>>();
    std::future<void> f = p->get_future();
    std::shared_ptr<RecognizerCore> self = shared_from_this();
    EngineThread::instance().post([self, p] {
        // Starting during a running session changes nothing and is answered at once.
        if (self->m_conn && !self->m_conn->finished()) {
            p->set_value();
            return;
        }
        // The old connection goes first: its destructor clears the stream's notify, which the new
        // one will set.
        delete self->m_conn;
        self->m_sessionId = SpeechWire::newId().toStdString();
        // The constructor already put the same properties through settingsFrom(), so an unusable
        // address has been rejected before this point.
        self->m_conn = new Connection(self.get(), settingsFrom(self->m_props, self->m_language, self->m_transcription,
                                                               *self->m_stream->format()),
                                      self->m_stream->buffer());
        self->m_conn->open(std::move(*p));
    });
    return f;
}

// With no session running the future becomes ready at once; otherwise when the connection
// finishes.
std::future<void> RecognizerCore::stop()
{
    auto p = std::make_shared<std::promise<void>>();
    std::future<void> f = p->get_future();
    std::shared_ptr<RecognizerCore> self = shared_from_this();
    EngineThread::instance().post([self, p] {
        if (!self->m_conn || self->m_conn->finished())
            p->set_value();
        else
            self->m_conn->stop(std::move(*p));
    });
    return f;
}

void RecognizerCore::detach()
{
    std::shared_ptr<RecognizerCore> self = shared_from_this();
    EngineThread& engine = EngineThread::instance();
    if (engine.onThread()) {
        // Released from one of its own event handlers: the connection may be
        // inside one of its calls, so it goes once that returns.
        m_owner = nullptr;
        if (m_conn) {
            // Events stop and waiting futures are released now; only the deletion is postponed.
            m_conn->shutdown();
            m_conn->deleteLater();
            m_conn = nullptr;
        }
        return;
    }
    // m_owner and m_conn belong to the engine thread, so they are cleared there and not on the
    // caller's.
    engine.run([self] {
        self->m_owner = nullptr;
        delete self->m_conn;
        self->m_conn = nullptr;
    });
}

void RecognizerCore::sessionStarted()
{
    const auto keep = shared_from_this(); // a handler may release the recogniser
    if (m_owner)
        m_owner->SessionStarted.Signal(SessionEventArgs{m_sessionId});
}

void RecognizerCore::sessionStopped()
{
    const auto keep = shared_from_this(); // a handler may release the recogniser
    if (m_owner)
        m_owner->SessionStopped.Signal(SessionEventArgs{m_sessionId});
}

// Builds the event and hands it to the owner's virtual deliver methods, which choose the signal
// for recogniser or transcriber. After detach() there is no owner and the result is dropped.
void RecognizerCore::result(bool final, ResultReason reason, const SpeechWire::ServiceResult& r)
{
    const auto keep = shared_from_this(); // a handler may release the recogniser
    if (!m_owner)
        return;
    RecognitionEventArgs e;
    e.SessionId = m_sessionId;
    e.Result = std::make_shared<RecognitionResult>();
    e.Result->Reason = reason;
    e.Result->Text = r.text;
    e.Result->SpeakerId = m_transcription ? r.speakerId : std::string();
    e.Result->m_offset = r.offset;
    e.Result->m_duration = r.duration;
    if (final)
        m_owner->deliverFinal(e);
    else
        m_owner->deliverInterim(e);
}

// Result is filled with an empty Canceled result so that handlers can read it as in other events.
// The cause is in e.Reason, which is separate from Result->Reason.
void RecognizerCore::canceled(CancellationReason reason, CancellationErrorCode code, const std::string& details)
{
    const auto keep = shared_from_this(); // a handler may release the recogniser
    if (!m_owner)
        return;
    CanceledEventArgs e;
    e.SessionId = m_sessionId;
    e.Result = std::make_shared<RecognitionResult>();
    e.Result->Reason = ResultReason::Canceled;
    e.Reason = reason;
    e.ErrorCode = code;
    e.ErrorDetails = details;
    m_owner->Canceled.Signal(e);
}

} // namespace SpeechSdk::detail
