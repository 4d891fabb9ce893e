#pragma once
#include "device/blelink.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <QPointer>
#include <QTimer>

#include <memory>

class MouseDevice;

// Intervals of the Bluetooth LE transport, in milliseconds, and its retry
// bound; tests shorten them.
struct BleTiming
{
    int connectCheck = 3000;   // an attempt not ready by then moves on
    int poll = 3000;           // polled read of the data service
    int errorDisconnect = 100; // delay of the disconnect after a service error
    int retryDelay = 3000;     // pause before a scan is repeated
    int maxScanRetries = 3;    // repeated scans after the one asked for
};

// The Bluetooth LE transport of the mouse. It scans for the maker's mice,
// connects to one as a central, finds the data service (ae40) and the
// command service (ae50), switches their notifications on, writes command
// frames and hands every notified value to MouseDevice as dataReceived.
//
// Without a Bluetooth adapter (or without the Bluetooth daemon) the
// transport is unavailable: it says so once in the log, never scans, and its
// commands go nowhere.
//
// A connection attempt that does not reach the ready state within the
// connection check interval moves on to the next candidate; a scan that ends
// without a link is repeated a bounded number of times before the transport
// reports Failed. A ready link that drops without being asked to is reported
// by linkLost.
class BLEInterface : public QObject
{
    Q_OBJECT
public:
    // What the link is doing, for the status footer and the diagnostics page.
    enum LinkStatus {
        Unavailable,   // no adapter or no Bluetooth daemon
        Idle,          // nothing under way
        Scanning,      // looking for the mouse
        Connecting,    // a controller is connecting to a candidate
        Discovering,   // connected, services and characteristics being found
        Ready,         // commands can be written, notifications are on
        Lost,          // the ready link dropped
        Failed,        // the scans and their retries found no usable mouse
    };
    Q_ENUM(LinkStatus)

    using Timing = BleTiming;

    // Created on first use, over Qt Bluetooth (or the backend the factory
    // gives), as a child of the given device.
    static BLEInterface* instance(MouseDevice* parent);
    using BackendFactory = std::function<std::unique_ptr<Ble::Backend>()>;
    // The backend of the process-wide transport made next (tests: a scripted
    // peripheral); empty restores Qt Bluetooth.
    static void setBackendFactory(BackendFactory factory);
    // A transport over the given backend (tests use a scripted peripheral).
    explicit BLEInterface(std::unique_ptr<Ble::Backend> backend, QObject* parent = nullptr,
                          const Timing& timing = Timing());
    ~BLEInterface() override;

    // Data service and command service of the mouse.
    static QBluetoothUuid dataServiceUuid();
    static QBluetoothUuid commandServiceUuid();
    // The name filter: the name contains one of the mouse models' Bluetooth names
    // (case-sensitive). The presence search applies it to the product text
    // of Bluetooth HID entries too.
    static bool isMouseName(const QString& name);
    // A discovered device becomes a candidate when it is an LE device, its
    // name passes the filter and, when an expected address is set, its
    // address is that one; without an expected address it must advertise
    // the data or the command service.
    bool acceptsDevice(const QBluetoothDeviceInfo& device) const;
    // The mouse's address when it is known (e.g. from its Bluetooth HID
    // entry); a null address clears it.
    void setExpectedAddress(const QBluetoothAddress& address) { m_expectedAddress = address; }

    bool isAvailable() const { return m_status != Unavailable; }
    LinkStatus linkStatus() const { return m_status; }
    bool isReady() const { return m_ready; }
    // True between a start-recording command and the next stop.
    bool isRecording() const { return m_lastCommand == 1; }
    QList<QBluetoothDeviceInfo> candidates() const { return m_candidates; }
    // The connected device's address, its six parts in reverse order
    // without separators; empty before a connection.
    QString addressText() const { return m_addressText; }
    // True when commands go out as write-without-response (the command
    // characteristic offers it), false when they are written with response.
    bool writesWithoutResponse() const { return m_writeNoResponse; }

    // Starts a scan, unless the link is ready (sendmacstr is emitted again)
    // or an attempt is under way.
    void scanDevices();
    // Command frames: 0 stop recording, 1 start recording, 2 and 3
    // information query, 4 battery query. While recording only the stop is
    // sent.
    void bluetoothc_sendcmd(int cmdtype);
    void bluetooth_setdpi(int dpi);
    void bluetooth_setwheel(int value);
    // Writes bytes to the command characteristic, in pieces of 20 bytes.
    void writeCommand(const QByteArray& value);
    // Ends the link on request; no linkLost.
    void disconnectDevice();
    // Ends everything before the object is deleted at shutdown.
    void stop();

signals:
    // One value the mouse notified (a response or an audio frame).
    void dataReceived(QByteArray data);
    // The value of a polled read of the data service. It is the
    // characteristic's current value, possibly one seen before, so it is no
    // frame for the parser.
    void valuePolled(QByteArray data);
    // The link is ready for commands.
    void sendmacstr();
    // A ready link dropped (lost or on request).
    void connectbluettoothonoff();
    void connectedChanged(bool connected);
    // A ready link dropped without being asked to.
    void linkLost();
    void linkStatusChanged(BLEInterface::LinkStatus status);

private:
    enum class Which { Data, Command };
    struct ServiceLink
    {
        QPointer<Ble::Service> service;
        QBluetoothUuid write;
        QBluetoothUuid read;
        QBluetoothUuid notify;
        bool searched = false;
    };

    void setStatus(LinkStatus status);
    void setReady(bool ready);
    void startScan();
    void addDevice(const QBluetoothDeviceInfo& device);
    void onScanFinished();
    void onDeviceScanError(Ble::Scanner::Error error);
    void connectCurrentDevice();
    void checkConnectDevice();
    void onDeviceConnected();
    void onServiceScanDone();
    void update_currentService();
    void wireService(Which which);
    void onServiceStateChanged(Which which, Ble::Service::State state);
    void searchCharacteristic(Which which);
    void onControllerError(Ble::Controller::Error error, const QString& text);
    void onServiceError(Which which, Ble::Service::Error error);
    void onDeviceDisconnected();
    void read();
    void attemptFailed();
    void scanEndedWithoutLink();
    void dropLink();
    void releaseLink();
    ServiceLink& link(Which which) { return which == Which::Data ? m_data : m_command; }

    std::unique_ptr<Ble::Backend> m_backend;
    Timing m_timing;
    LinkStatus m_status = Idle;
    Ble::Scanner* m_scanner = nullptr;
    QPointer<Ble::Controller> m_controller;
    ServiceLink m_data;
    ServiceLink m_command;
    QList<QBluetoothDeviceInfo> m_candidates;
    QBluetoothAddress m_expectedAddress;
    QString m_addressText;
    QTimer m_checkTimer;
    QTimer m_pollTimer;
    QTimer m_retryTimer;
    int m_scanRetries = 0;
    bool m_ready = false;
    bool m_writeNoResponse = false;
    int m_lastCommand = -1;
};

Q_DECLARE_METATYPE(BLEInterface::LinkStatus)
