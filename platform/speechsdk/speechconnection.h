#pragma once
// One recogniser's session with the speech service (engine thread).
#include "platform/speechsdk/speechapi.h"
#include "platform/speechsdk/speechwire.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <future>
#include <optional>
#include <vector>

namespace SpeechSdk::detail {

struct StreamBuffer;

// What a connection needs, read from the recogniser's properties.
struct SessionSettings
{
    QUrl url;              // with language (and format for a recogniser) in the query
    QByteArray key;
    bool transcription = false;
    bool detailed = false;
    bool wordTimings = false;
    bool diarizeIntermediates = false;
    QString caFile;
    uint32_t samplesPerSecond = 16000;
    uint8_t bitsPerSample = 16;
    uint8_t channels = 1;
    int timeoutMs = 15000; // connecting, and the service's answer to the end of audio
};

// The address and options the properties give; throws Error when they give no address.
SessionSettings settingsFrom(const PropertyCollection& props, const std::string& language, bool transcription,
                             const AudioStreamFormat& format);

class RecognizerCore;

class Connection : public QObject
{
    Q_OBJECT
public:
    Connection(RecognizerCore* core, const SessionSettings& settings, std::shared_ptr<StreamBuffer> stream);
    ~Connection() override;
    void open(std::promise<void> started);
    void stop(std::promise<void> stopped);
    bool finished() const { return m_finished; }
    // Ends the connection at once, without events.
    void shutdown();

private:
    void onConnected();
    void onDisconnected();
    void onError();
    void onText(const QString& text);
    void onTimeout();
    void refused();
    void drain();
    void sendContext();
    void sendAudio(const QByteArray& payload, const QByteArray& contentType = QByteArray());
    void onPhrase(const QByteArray& body);
    void cancel(CancellationReason reason, CancellationErrorCode code, const std::string& details);
    void finish();
    void settleStart();

    RecognizerCore* m_core;
    SessionSettings m_settings;
    std::shared_ptr<StreamBuffer> m_stream;
    QWebSocket m_ws;
    QTimer m_timer;
    QByteArray m_connectionId, m_requestId, m_diarizationId;
    std::optional<std::promise<void>> m_started;
    std::vector<std::promise<void>> m_stopWaiters;
    int m_httpStatus = 0;
    QString m_failure;
    bool m_refusalPending = false;
    bool m_open = false, m_audioEnded = false, m_cancelled = false, m_finished = false;
};

class RecognizerCore : public std::enable_shared_from_this<RecognizerCore>
{
public:
    RecognizerCore(RecognizerBase* owner, bool transcription, const PropertyCollection& props, std::string language,
                   std::shared_ptr<PushAudioInputStream> stream);
    ~RecognizerCore();
    const PropertyCollection& properties() const { return m_props; }
    std::future<void> start();
    std::future<void> stop();
    // The owner is going: end the session; no event is delivered afterwards.
    void detach();

    // Engine thread: events of the connection.
    void sessionStarted();
    void sessionStopped();
    void result(bool final, ResultReason reason, const SpeechWire::ServiceResult& r);
    void canceled(CancellationReason reason, CancellationErrorCode code, const std::string& details);

private:
    RecognizerBase* m_owner; // engine thread only after construction
    bool m_transcription;
    PropertyCollection m_props;
    std::string m_language;
    std::shared_ptr<PushAudioInputStream> m_stream;
    std::string m_sessionId;
    Connection* m_conn = nullptr; // engine thread only
};

} // namespace SpeechSdk::detail
