/*
 * Plays a speech recognition WebSocket service on localhost for tests. FakeAzureSpeech stays on
 * the test's thread and keeps a worker on a thread of its own, where each TLS socket has its HTTP
 * handshake checked and is then handed to a QWebSocketServer. Each accepted connection copies the
 * script when it opens and plays it as audio bytes arrive, while the messages that come in are
 * written to the record. The script, the garbled flag and the record are shared between the two
 * threads under one mutex, so a test sets the script before the client connects and reads copies
 * of the record afterwards.
 */
#include "tests/fakes/azurespeech/fakeazurespeech.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include <functional>
#include <memory>

namespace {

// "Name: value" lines up to the first empty line, names in lower case.
QMap<QByteArray, QByteArray> headerLines(const QByteArray& block)
{
    // A repeated name keeps its last value, since insert replaces.
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray& raw : block.split('\n')) {
        const QByteArray line = raw.trimmed();
        const int colon = line.indexOf(':');
        // Drops lines without a name or a colon, such as the request line "GET /x HTTP/1.1". Only
        // the first colon splits, so a time like "x-timestamp:10:20:30" keeps the value
        // "10:20:30".
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

// Turns each accepted descriptor into a server-side QSslSocket and passes it to the callback,
// which sets up its own handlers on it.
class TlsServer : public QTcpServer
{
public:
    TlsServer(const QSslConfiguration& conf, std::function<void(QSslSocket*)> onSocket)
        : m_conf(conf), m_onSocket(std::move(onSocket))
    {
    }

protected:
    void incomingConnection(qintptr fd) override
    {
        // The server is the parent until the handshake is accepted, so sockets still waiting at
        // shutdown are deleted with it.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_conf);
        // The callback comes before the encryption starts, so that its readyRead handler is in
        // place before any decrypted byte can arrive.
        m_onSocket(socket);
        socket->startServerEncryption();
    }

private:
    QSslConfiguration m_conf;
    std::function<void(QSslSocket*)> m_onSocket;
};

} // namespace

// Lives on the owner's thread, together with its sockets. It checks handshakes, keeps one Peer per
// WebSocket and turns audio progress into scripted answers. It reaches the owner's shared fields
// only while holding the owner's mutex.
class FakeAzureSpeechWorker : public QObject
{
public:
    // The WebSocket server runs in non-secure mode because m_tls has already done the TLS part. It
    // does not listen itself and gets its sockets through handleConnection.
    explicit FakeAzureSpeechWorker(FakeAzureSpeech* owner, const QSslConfiguration& conf)
        : m_owner(owner)
        , m_tls(conf, [this](QSslSocket* s) { onSocket(s); })
        , m_ws(QStringLiteral("fake-azure-speech"), QWebSocketServer::NonSecureMode)
    {
        connect(&m_ws, &QWebSocketServer::newConnection, this, &FakeAzureSpeechWorker::onWebSocket);
        // Port 0 lets the system pick a free port, which port() then reports.
        m_tls.listen(QHostAddress::LocalHost, 0);
    }
    ~FakeAzureSpeechWorker() override
    {
        // Members are destroyed in reverse order, so m_peers goes before m_ws. The sockets are cut
        // off here while the peers that their handlers point to still exist.
        for (const auto& peer : m_peers)
            if (peer->ws)
                peer->ws->abort();
    }
    quint16 port() const { return m_tls.serverPort(); }

private:
    // Runs f on the record with the mutex held. The mutex is not recursive, so f must not call
    // edit again or any of the owner's locking methods.
    template <typename F>
    void edit(F f)
    {
        QMutexLocker l(&m_owner->m_mutex);
        f(m_owner->m_record);
    }

    // Reads the handshake before the WebSocket server sees it and refuses
    // what the service refuses.
    void onSocket(QSslSocket* socket)
    {
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            // Peeking leaves the bytes in the socket, because the WebSocket server has to read the
            // same request again.
            const QByteArray head = socket->peek(socket->bytesAvailable());
            const int end = head.indexOf("\r\n\r\n");
            // The request may come in pieces. Each readyRead looks at everything buffered so far
            // until the empty line is there.
            if (end < 0)
                return;
            // From here on the bytes belong to the WebSocket server, or to nobody after a refusal,
            // so this handler must not run again.
            socket->disconnect(this);
            // "GET /a?b=c HTTP/1.1" gives "/a?b=c" as element 1. A malformed line gives an empty
            // value there and is refused for its path.
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const QMap<QByteArray, QByteArray> headers = headerLines(head.left(end));
            const QUrl url(QString::fromLatin1(requestLine.value(1)));
            QString refusal;
            QByteArray status;
            // The first failing check decides: a request with both a wrong path and a wrong key is
            // recorded as "path" and gets 404.
            if (url.path() != FakeAzureSpeech::RecognitionPath && url.path() != FakeAzureSpeech::TranscriptionPath) {
                refusal = QStringLiteral("path");
                status = "404 Not Found";
            } else if (headers.value("ocp-apim-subscription-key") != m_owner->m_key.toUtf8()) {
                refusal = QStringLiteral("key");
                status = "401 Unauthorized";
            } else if (headers.value("x-connectionid").isEmpty()) {
                refusal = QStringLiteral("connection id");
                status = "400 Bad Request";
            }
            if (!refusal.isEmpty()) {
                edit([&](FakeAzureSpeech::Record& r) {
                    ++r.refused;
                    r.lastRefusal = refusal;
                });
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
                return;
            }
            // Stored before the WebSocket exists. onWebSocket carries it over when it resets the
            // record.
            edit([&](FakeAzureSpeech::Record& r) { r.connectionId = headers.value("x-connectionid"); });
            // Ownership passes to the WebSocket server, so the TLS server must no longer be the
            // parent.
            socket->setParent(nullptr);
            m_ws.handleConnection(socket);
            // The handshake is already buffered: let the server read it.
            QMetaObject::invokeMethod(socket, [socket] { emit socket->readyRead(); }, Qt::QueuedConnection);
        });
    }

    // One client connection and where its script stands. Connections run
    // side by side, as the service's do; the record is the latest one's.
    struct Peer
    {
        // Null once the connection has ended or the script has closed it; play and send stop on
        // that.
        QPointer<QWebSocket> ws;
        // The steps still to play, a copy of the script taken when the connection opened.
        QList<FakeAzureSpeech::Step> due;
        // The id of the client's latest message, repeated in each answer.
        QByteArray requestId;
        bool transcription = false, detailed = false, diarizeIntermediates = false;
        // The first two are reset when a text message brings a new request id; ended, like audio
        // and due, runs on for the whole connection.
        bool turnStarted = false, speechStarted = false, ended = false;
        bool garbled = false, stalled = false;
        // Payload bytes after the WAV header message, the measure that a step's afterAudioBytes is
        // compared with.
        int audio = 0;
    };

    // Records only what the latest connection does.
    template <typename F>
    void editFor(const Peer* peer, F f)
    {
        if (peer == m_latest)
            edit(f);
    }

    // Sets up a Peer for each new WebSocket and starts a fresh record for it.
    void onWebSocket()
    {
        while (QWebSocket* ws = m_ws.nextPendingConnection()) {
            auto peer = std::make_shared<Peer>();
            m_peers.append(peer);
            m_latest = peer.get();
            peer->ws = ws;
            const QUrl url = ws->requestUrl();
            peer->transcription = url.path() == FakeAzureSpeech::TranscriptionPath;
            peer->detailed = QUrlQuery(url).queryItemValue("format") == "detailed";
            {
                // The script is copied and the record replaced under a single lock, so a waiting
                // test sees either the old record or the new one. A later setScript affects only
                // connections opened after it.
                QMutexLocker l(&m_owner->m_mutex);
                peer->due = m_owner->m_script;
                peer->garbled = m_owner->m_garbled;
                const FakeAzureSpeech::Record old = m_owner->m_record;
                m_owner->m_record = FakeAzureSpeech::Record();
                // The counters, the last refusal and the connection id outlive the reset;
                // everything else starts empty.
                m_owner->m_record.connections = old.connections + 1;
                m_owner->m_record.refused = old.refused;
                m_owner->m_record.lastRefusal = old.lastRefusal;
                m_owner->m_record.connectionId = old.connectionId;
                m_owner->m_record.path = url.path();
                m_owner->m_record.query = QUrlQuery(url);
            }
            // The raw pointer stays valid in the handlers because m_peers keeps each Peer until
            // the worker is destroyed.
            Peer* p = peer.get();
            connect(ws, &QWebSocket::textMessageReceived, this, [this, p](const QString& t) { onText(*p, t.toUtf8()); });
            connect(ws, &QWebSocket::binaryMessageReceived, this, [this, p](const QByteArray& b) { onBinary(*p, b); });
            connect(ws, &QWebSocket::disconnected, this, [this, p, ws] {
                editFor(p, [](FakeAzureSpeech::Record& r) { r.clientClosed = true; });
                // Deferred, because this runs inside a signal of the socket itself.
                ws->deleteLater();
                p->ws = nullptr;
            });
        }
    }

    // Notes a fault for each missing header and for a malformed request id, but lets the message
    // go on. An audio message without an id adds two faults: "audio without x-requestid" and
    // "audio request id is not 32 hex digits".
    void checkHeaders(const Peer& peer, const QMap<QByteArray, QByteArray>& h, const QByteArray& path)
    {
        QStringList faults;
        for (const char* name : {"path", "x-requestid", "x-timestamp"})
            if (h.value(name).isEmpty())
                faults << QStringLiteral("%1 without %2").arg(QString::fromLatin1(path), QLatin1String(name));
        const QByteArray id = h.value("x-requestid");
        // An id written with dashes has 36 characters and counts as a fault.
        if (id.size() != 32 || !QRegularExpression("^[0-9a-fA-F]{32}$").match(QString::fromLatin1(id)).hasMatch())
            faults << QStringLiteral("%1 request id is not 32 hex digits").arg(QString::fromLatin1(path));
        if (!faults.isEmpty())
            editFor(&peer, [&](FakeAzureSpeech::Record& r) { r.faults += faults; });
    }

    // Splits a text message into header lines and a JSON body at the first empty line. Without an
    // empty line the whole text is taken as headers and the body is an empty object.
    void onText(Peer& peer, const QByteArray& text)
    {
        const int split = text.indexOf("\r\n\r\n");
        const QMap<QByteArray, QByteArray> h = headerLines(split < 0 ? text : text.left(split));
        const QByteArray path = h.value("path");
        checkHeaders(peer, h, path);
        const QJsonObject body = QJsonDocument::fromJson(split < 0 ? QByteArray() : text.mid(split + 4)).object();
        // A new request id begins a new turn: the next audio message must again be a WAV header,
        // and turn.start and speech.startDetected can be sent again.
        if (h.value("x-requestid") != peer.requestId) {
            peer.requestId = h.value("x-requestid");
            peer.turnStarted = peer.speechStarted = false;
        }
        editFor(&peer, [&](FakeAzureSpeech::Record& r) {
            r.messages << QString::fromLatin1(path);
            if (path == "speech.config")
                r.speechConfig = body;
            else if (path == "speech.context")
                r.speechContext = body;
            else if (path != "telemetry")
                r.faults << QStringLiteral("unknown text message ") + QString::fromLatin1(path);
        });
        // This can only switch detailed on; a context without the format leaves what the query
        // asked for.
        if (path == "speech.context" && body.value("phraseOutput").toObject().value("format").toString() == "Detailed")
            peer.detailed = true;
        // Missing keys read as empty objects and then false, so each speech.context sets this flag
        // anew.
        if (path == "speech.context")
            peer.diarizeIntermediates = body.value("phraseDetection").toObject().value("speakerDiarization").toObject()
                                            .value("diarizeIntermediates").toBool();
    }

    // A binary message is a two-byte big-endian header length, the header lines and then the
    // payload. With length bytes 00 64 the headers take 100 bytes and the payload starts at byte
    // 102.
    void onBinary(Peer& peer, const QByteArray& data)
    {
        if (data.size() < 2) {
            editFor(&peer, [](FakeAzureSpeech::Record& r) { r.faults << QStringLiteral("binary message without header length"); });
            return;
        }
        const int len = qFromBigEndian<quint16>(data.constData());
        // A size of exactly 2 + len is valid: the payload is empty, which marks the end of the
        // audio.
        if (data.size() < 2 + len) {
            editFor(&peer, [](FakeAzureSpeech::Record& r) { r.faults << QStringLiteral("header length past the end"); });
            return;
        }
        const QMap<QByteArray, QByteArray> h = headerLines(data.mid(2, len));
        const QByteArray payload = data.mid(2 + len);
        checkHeaders(peer, h, h.value("path"));
        if (h.value("path") != "audio") {
            editFor(&peer, [&](FakeAzureSpeech::Record& r) { r.faults << QStringLiteral("binary message on ") + QString::fromLatin1(h.value("path")); });
            return;
        }
        peer.requestId = h.value("x-requestid");
        if (!peer.turnStarted) {
            // The first audio of a turn is the WAV header.
            const bool wav = h.value("content-type") == "audio/x-wav" && payload.startsWith("RIFF")
                && payload.mid(8, 4) == "WAVE";
            editFor(&peer, [&](FakeAzureSpeech::Record& r) {
                r.messages << QStringLiteral("audio");
                if (wav)
                    r.wavHeader = payload;
                else
                    r.faults << QStringLiteral("audio before the WAV header");
            });
            // The turn starts even when the header was faulty, and this message does not count
            // towards peer.audio. The script is not played here, so a step at 0 bytes waits for
            // the next audio message.
            peer.turnStarted = true;
            send(peer, "turn.start", QJsonObject{{"context", QJsonObject{{"serviceTag", "fake"}}}});
            return;
        }
        if (payload.isEmpty()) {
            editFor(&peer, [](FakeAzureSpeech::Record& r) {
                r.messages << QStringLiteral("audio end");
                r.audioEnded = true;
            });
            // With ended set, play no longer looks at byte positions and runs all the remaining
            // steps. audioEnded is already visible to the test by now, so waiting for it does not
            // mean that turn.end has been sent.
            peer.ended = true;
            play(peer);
            // A Close or Drop among the remaining steps has cleared ws.
            if (peer.ws) {
                // Scales 32000 bytes to 10000000 offset units, so 48000 bytes give 15000000. The
                // product is taken in double because it would overflow an int.
                send(peer, "speech.endDetected", QJsonObject{{"Offset", double(peer.audio) * 10000000 / 32000}});
                send(peer, "turn.end", QJsonObject());
            }
            return;
        }
        peer.audio += payload.size();
        editFor(&peer, [&](FakeAzureSpeech::Record& r) {
            // A run of audio messages, the WAV header included, becomes a single "audio" entry. A
            // text message in between starts a new one.
            if (r.messages.isEmpty() || r.messages.last() != "audio")
                r.messages << QStringLiteral("audio");
            r.audioBytes = peer.audio;
        });
        play(peer);
    }

    // Plays steps strictly in list order, so a step that is not due holds back those behind it.
    // With steps at 3200 and 1600 bytes nothing happens at 1600, and both play at 3200. A negative
    // position waits for the end of the audio.
    void play(Peer& peer)
    {
        while (!peer.due.isEmpty() && peer.ws) {
            const FakeAzureSpeech::Step s = peer.due.first();
            const bool due = peer.ended || (s.afterAudioBytes >= 0 && s.afterAudioBytes <= peer.audio);
            if (!due)
                return;
            // Removed before it is played, because a Stall step empties the list.
            peer.due.removeFirst();
            playStep(peer, s);
        }
    }

    // Needs a live peer.ws, which play checks before each step.
    void playStep(Peer& peer, const FakeAzureSpeech::Step& s)
    {
        if (s.kind == FakeAzureSpeech::Step::Close || s.kind == FakeAzureSpeech::Step::Drop) {
            if (s.kind == FakeAzureSpeech::Step::Close)
                peer.ws->close(QWebSocketProtocol::CloseCode(s.closeCode), s.closeReason);
            else {
                peer.ws->flush();   // what was sent before goes out first
                peer.ws->abort();
            }
            // The closing handshake ends later, so clearing the pointer at once keeps play and
            // send from using the socket in the meantime.
            peer.ws = nullptr;
            return;
        }
        // The connection stays open and incoming audio is still recorded, but send stays silent
        // and the steps behind this one are discarded.
        if (s.kind == FakeAzureSpeech::Step::Stall) {
            peer.stalled = true;
            peer.due.clear();
            return;
        }
        // Hypotheses carry the default status "Success" too, so the first hypothesis or successful
        // phrase of a turn announces the speech. A step with another status does not.
        if (!peer.speechStarted && s.status == "Success") {
            peer.speechStarted = true;
            send(peer, "speech.startDetected", QJsonObject{{"Offset", double(s.offset)}});
        }
        // JSON numbers are doubles, exact for whole values up to 2^53.
        QJsonObject o{{"Offset", double(s.offset)}, {"Duration", double(s.duration)}};
        if (s.kind == FakeAzureSpeech::Step::Hypothesis) {
            o.insert("Text", s.text);
            if (peer.transcription && peer.diarizeIntermediates)
                o.insert("SpeakerId", s.speaker.isEmpty() ? QStringLiteral("Unknown") : s.speaker);
            send(peer, "speech.hypothesis", o);
            return;
        }
        // A phrase with another status carries only the status, the offset and the duration.
        o.insert("RecognitionStatus", s.status);
        if (s.status == "Success") {
            o.insert("DisplayText", s.text);
            if (peer.detailed)
                o.insert("NBest", QJsonArray{QJsonObject{{"Confidence", 0.93},
                                                         {"Lexical", s.text.toLower()},
                                                         {"ITN", s.text.toLower()},
                                                         {"MaskedITN", s.text.toLower()},
                                                         {"Display", s.text}}});
            if (peer.transcription)
                o.insert("SpeakerId", s.speaker.isEmpty() ? QStringLiteral("Unknown") : s.speaker);
        }
        send(peer, "speech.phrase", o);
    }

    // Builds one text message, with headers, an empty line and compact JSON. It does nothing once
    // the peer is closed or stalled, so callers need not check for that.
    void send(Peer& peer, const QByteArray& path, const QJsonObject& body)
    {
        if (!peer.ws || peer.stalled)
            return;
        QByteArray msg = "X-RequestId:" + peer.requestId + "\r\nPath:" + path
            + "\r\nContent-Type:application/json; charset=utf-8\r\n\r\n"
            + QJsonDocument(body).toJson(QJsonDocument::Compact);
        // Cuts by bytes, so a 200-byte message keeps its first 100, wherever the headers end.
        if (peer.garbled)
            msg.truncate(msg.size() / 2);
        peer.ws->sendTextMessage(QString::fromUtf8(msg));
    }

    FakeAzureSpeech* m_owner;
    TlsServer m_tls;
    QWebSocketServer m_ws;
    QList<std::shared_ptr<Peer>> m_peers;
    // Only compared with other peers, to tell whether an event belongs in the record.
    const Peer* m_latest = nullptr;
};

FakeAzureSpeech::Step FakeAzureSpeech::hypothesis(int after, const QString& text, const QString& speaker,
                                                  quint64 offset, quint64 duration)
{
    Step s;
    s.kind = Step::Hypothesis;
    s.afterAudioBytes = after;
    s.text = text;
    s.speaker = speaker;
    s.offset = offset;
    s.duration = duration;
    return s;
}

FakeAzureSpeech::Step FakeAzureSpeech::phrase(int after, const QString& text, const QString& speaker, quint64 offset,
                                              quint64 duration)
{
    // The same fields as a hypothesis; only the kind differs.
    Step s = hypothesis(after, text, speaker, offset, duration);
    s.kind = Step::Phrase;
    return s;
}

FakeAzureSpeech::Step FakeAzureSpeech::status(int after, const QString& recognitionStatus)
{
    // Keeps the default kind Phrase, so the step goes out as speech.phrase without any text.
    Step s;
    s.afterAudioBytes = after;
    s.status = recognitionStatus;
    return s;
}

FakeAzureSpeech::Step FakeAzureSpeech::close(int after, int code, const QString& reason)
{
    Step s;
    s.kind = Step::Close;
    s.afterAudioBytes = after;
    s.closeCode = code;
    s.closeReason = reason;
    return s;
}

FakeAzureSpeech::Step FakeAzureSpeech::drop(int after)
{
    Step s;
    s.kind = Step::Drop;
    s.afterAudioBytes = after;
    return s;
}

FakeAzureSpeech::Step FakeAzureSpeech::stall(int after)
{
    Step s;
    s.kind = Step::Stall;
    s.afterAudioBytes = after;
    return s;
}

void FakeAzureSpeech::setGarbled(bool garbled)
{
    // Read when a connection opens; those already open keep their setting.
    QMutexLocker l(&m_mutex);
    m_garbled = garbled;
}

FakeAzureSpeech::FakeAzureSpeech(const QSslConfiguration& serverConf, const QString& key) : m_key(key)
{
    m_thread.setObjectName(QStringLiteral("FakeAzureSpeech"));
    // A plain object that lives on the new thread, so that lambdas can be run there before the
    // worker exists and while it is deleted.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    // The worker is created on its own thread because its sockets belong to the thread that makes
    // them. The blocking call returns only when the port is known, so port() and the endpoints
    // work as soon as the constructor is done.
    QMetaObject::invokeMethod(
        m_context,
        [this, serverConf] {
            m_worker = new FakeAzureSpeechWorker(this, serverConf);
            m_port = m_worker->port();
        },
        Qt::BlockingQueuedConnection);
}

FakeAzureSpeech::~FakeAzureSpeech()
{
    // The worker is deleted on its own thread, while the event loop still runs. Only then is the
    // thread stopped, after which m_context can be deleted from here.
    QMetaObject::invokeMethod(m_context, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

void FakeAzureSpeech::setScript(const QList<Step>& steps)
{
    QMutexLocker l(&m_mutex);
    m_script = steps;
}

QList<FakeAzureSpeech::Step> FakeAzureSpeech::script() const
{
    QMutexLocker l(&m_mutex);
    return m_script;
}

// Returns a copy, so the caller can look at it while the worker goes on writing.
FakeAzureSpeech::Record FakeAzureSpeech::record() const
{
    QMutexLocker l(&m_mutex);
    return m_record;
}

// Polls a fresh copy of the record every 5 ms, with the mutex free while done runs. The condition
// is tested before the clock, so it is checked at least once even with a timeout of 0. The
// caller's thread handles no events meanwhile, so a client that needs that thread's event loop
// makes no progress.
bool FakeAzureSpeech::waitFor(const std::function<bool(const Record&)>& done, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (!done(record())) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}
