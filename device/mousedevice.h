#pragma once
#include "device/hiddevice.h"
#include "device/hidinterface.h"
#include "device/linkstate.h"

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "device/audiorateguard.h"
#include "device/bleinterface.h"
#include "device/frameprotocol.h"
#include "device/keypressmachine.h"
#include "device/mouselink.h"
#include "device/recordingfiles.h"
class MyGlobalShortCut;

// The program's mouse: finds it (USB receiver or Bluetooth LE), keeps its
// state, keeps the link alive with an answer timer, polls the battery, starts
// and stops recording, turns audio frames into PCM and WAV files and the
// repeated key events of the extra keys into press and release signals.
// The capture files are RecordingFiles', the key presses KeyPressMachine's,
// and every command and frame passes through MouseLink; this object owns
// them and forwards their signals.
class MouseDevice : public HIDDevice
{
    Q_OBJECT
public:
    // Intervals in milliseconds; tests shorten them.
    struct Timing
    {
        int answer = 5000;            // a query with no frame back starts a new search
        int bleAnswer = 3000;         // answer timer once the Bluetooth LE link is up
        int battery = 5000;           // battery polling
        int batteryVoltage = 3000;    // after the length-9 information answer
        int batteryLong = 190000;     // battery answer of a model with the long interval
        int keyRelease = 1000;        // no key event for this long is the release
        int followUp = 200;           // search result to connect, and retry after a failed open
        int arrival = 500;            // device arrival to connect
        int endOfAudio = 1000;        // no audio for this long ends a burst
        int endOfAudioAnswer = 2000;  // answer timer and battery query after a burst
        int bleLost = 1;              // answer timer after a Bluetooth LE link drop (2, 3)
    };

    static constexpr int kChunkBytes = RecordingFiles::kChunkBytes;   // six seconds of PCM
    static constexpr int kMaxFailures = 5;

    // The one object of the process, created on first use with the given id
    // texts; later calls return it whatever the arguments. It is released
    // when the application is about to quit.
    static MouseDevice* instance(const QString& vendorId, const QString& productId);
    // Shuts the device down and deletes it (idempotent); connected to
    // QCoreApplication::aboutToQuit.
    static void releaseInstance();

    // systemKeys: register the hotkeys and keyboard-hook signals of the extra
    // keys (tests of the device alone leave them out).
    MouseDevice(const QString& vendorId, const QString& productId, QObject* parent = nullptr,
                bool systemKeys = true);
    ~MouseDevice() override;

    void setTiming(const Timing& timing);
    const Timing& timing() const { return m_timing; }
    // Size of a WAV chunk's PCM; at least one Bluetooth LE packet (960 bytes).
    void setChunkBytes(int bytes);
    int chunkBytes() const { return m_files->chunkBytes(); }

    QString description() override;
    void connect() override;
    void requestInfo() override;
    void startRecord() override;

    void emitScanning();
    void requestBattery(int interval);
    void stopRecord();
    void setDpi(int dpi);
    void setWheel(int value);
    void setKeyMode(int key, int mode);
    int keyMode(int key) const;
    void setWavChunking(bool on);
    bool wavChunking() const { return m_files->chunking(); }
    void onDeviceArrived(const QString& path);
    void onDeviceRemoved(const QString& path);
    void shutdown();
    void closeDevice();

    QString displayModelName() const;
    static QString linkModeName(int linkModel);
    // True when the interface path names the device of these id texts.
    static bool pathMatches(const QString& path, const QString& vendorId, const QString& productId);

    QString serialNumber() const { return m_serialNumber; }
    QString model() const { return m_model; }
    QString productModel() const { return m_productModel; }
    QString firmware() const { return m_firmware; }
    int linkModel() const { return m_linkModel; }
    int connectionKind() const { return m_link->kind(); }
    int battery() const { return m_battery; }
    quint16 dpi() const { return m_dpi; }
    int wheel() const { return m_wheel; }
    bool isReceiverOpen() const { return m_receiverOpen; }
    QString lastRecordFile() const { return m_files->lastRecordFile(); }
    QStringList chunkNames() const { return m_files->chunkNames(); }
    QString chunkFolder() const { return m_files->chunkFolder(); }
    int heartCount() const { return m_heartCount; }
    // Failed receiver opens since the last success.
    int failureCount() const { return m_failures; }

    QTimer* answerTimer() { return &m_answerTimer; }
    QTimer* batteryTimer() { return m_batteryTimer; }
    bool isSearching() const { return m_searching; }
    MouseLink* link() const { return m_link; }

signals:
    void onSnChange(QString serialNumber);
    void onAudioData(QByteArray audio);
    void onConnectState(LinkState state);
    // A Bluetooth LE link that was up dropped without being asked to; the
    // device searches for the mouse again.
    void linkLost();
    void audioWavFile(QString fileName, int num);
    void signalsKeyOne129(int time);
    void signalsKeyOne129Over(int time);
    void signalsKeyOne129ShortOver(int time);
    void signalsKeyOne130(int time);
    void signalsKeyOne130Over(int time);
    void signalsKeyOne130ShortOver(int time);
    void signalsKeyOne131(int time);
    void signalsKeyOne131Over(int time);
    void signalsKeyOne132(int time);
    void signalsKeyOne132Over(int time);
    void signalsKeyOne131ShortOver(int time);

public slots:
    void heartbeat();
    void checkTimeout();
    void KeyOne129();
    void KeyOne129Over();
    void KeyOne130();
    void KeyOne130Over();
    void KeyOne131();
    void KeyOne131Over();
    void KeyOne132();
    void KeyOne132Over();

    // One frame of either transport, as it came.
    void parseDeviceFrame(const QByteArray& frame);
    void onBleConnect();

private:
    enum class SearchFollowUp { Connect, Reconnect };

    void setupKeys();
    void forwardKeySignals();
    void modelChanged();
    bool maySearch();
    void startSearch(SearchFollowUp followUp);
    void searchFinished(int result, SearchFollowUp followUp);
    void connectReceiver();
    bool openReceiverLink();
    void connectBle();
    void reconnect();
    void onBleLinkLost();
    void onReceiverLost();
    void onLinkFrame(const QByteArray& frame);
    // A frame of the given kind (classified once, by the caller).
    void handleFrame(const QByteArray& frame, FrameProtocol::FrameKind kind);
    void resetAudioGuard();
    void endOfAudio();
    void handleResponse(const QByteArray& frame);
    void handleAudio(const QByteArray& frame);
    void restartBatteryTimer(int ms);
    void startAnswerTimer(int ms);
    void stopTimers();
    void closeLink();

    Timing m_timing;

    QString m_serialNumber = QStringLiteral("unknown");
    quint16 m_dpi = 0;
    int m_wheel = 0;
    int m_battery = 0;
    QString m_model = QStringLiteral("unknown");
    QString m_productModel;
    QString m_firmware = QStringLiteral("unknown");
    int m_linkModel = 0;
    bool m_receiverOpen = false;

    QTimer m_answerTimer;
    QTimer* m_batteryTimer = nullptr;
    QTimer m_followUpTimer;      // search result -> connect path
    QTimer m_retryTimer;         // failed receiver open -> new search
    QTimer m_endOfAudioTimer;
    bool m_searching = false;
    int m_failures = 0;
    int m_heartCount = 0;
    bool m_batteryDeferred = false;

    AudioRateGuard m_audioGuard;
    RecordingFiles* m_files = nullptr;
    KeyPressMachine* m_keys = nullptr;
    MouseLink* m_link = nullptr;
    QPointer<BLEInterface> m_ble;
    QList<MyGlobalShortCut*> m_shortcuts;
    bool m_shutDown = false;
    bool m_closed = false;   // closed by closeDevice, until the next connect
};
