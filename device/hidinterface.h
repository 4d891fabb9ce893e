#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

struct hid_device_;
typedef struct hid_device_ hid_device;

class QTimer;

// Polls an open receiver without blocking. Each tick reads every pending
// input report (the mouse sends about 133 audio reports a second, more than
// one per 10 ms tick).
class HIDWorker : public QObject
{
    Q_OBJECT
public:
    explicit HIDWorker(hid_device* handle, QObject* parent = nullptr);

    void setHandle(hid_device* handle) { m_handle = handle; }
    hid_device* handle() const { return m_handle; }
    QTimer* timer() const { return m_timer; }
    // Polling interval, 10 ms unless changed (tests, benchmarks).
    void setInterval(int ms);

    void start();
    void stop();

    // Upper bound of reports taken in one tick, so that a flooding device
    // cannot hold the event loop.
    static constexpr int kMaxReportsPerTick = 256;
    void setMaxReportsPerTick(int n) { m_maxReportsPerTick = n > 0 ? n : 1; }

signals:
    void dataReceived(QByteArray data);
    void stopHidListen();
    // A read failed (hidapi's reason): the receiver was pulled out or its
    // node cannot be read. Polling has stopped.
    void readFailed(QString reason);

public slots:
    void updateMsgReceived();

private:
    hid_device* m_handle = nullptr;
    QTimer* m_timer = nullptr;
    int m_maxReportsPerTick = kMaxReportsPerTick;
};

// Owns the read worker and forwards its reports.
class HIDListener : public QObject
{
    Q_OBJECT
public:
    explicit HIDListener(hid_device* handle, QObject* parent = nullptr);
    ~HIDListener() override;

    HIDWorker* worker() const { return m_worker.get(); }

signals:
    void onData(QByteArray data);
    void startListen();
    void stopListen();
    void closeHid();

private slots:
    void handleData(QByteArray data);

private:
    std::unique_ptr<HIDWorker> m_worker;
};

// The USB receiver transport: presence search, opening the receiver,
// command reports and the input reports as onData.
class HidInterface : public QObject
{
    Q_OBJECT
public:
    static HidInterface* instance();
    ~HidInterface() override;

    // Presence search (runs on a pool thread): 1 when the mouse is present as
    // a Bluetooth HID device, else 0.
    int findDevice(const QString& vendorId, const QString& productId);
    // The Bluetooth address of the mouse the last presence search found
    // (hidraw reports it as the entry's serial), empty when unknown.
    QString foundBluetoothAddress() const;
    // 1 when the receiver is open (also when it already was), else 0.
    int connectDevice(const QString& vendorId, const QString& productId);
    void disconnectDevice();

    // Command reports; each returns the write result, -1 when no receiver is
    // open.
    int sendCmd(int type);
    int setDpi(int dpi);
    int setWheel(int value);

    bool isOpen() const { return m_handle != nullptr; }
    HIDListener* listener() const { return m_listener.get(); }
    QByteArray devicePath() const { return m_path; }

    // "0x5a51" -> 0x5A51: the text from its third character on, read as a
    // hexadecimal number; anything else, or a value above 0xFFFF, is 0.
    static unsigned short idFromText(const QString& text);

signals:
    void onData(QByteArray info);
    // The open receiver cannot be read any more (pulled out); it has been
    // closed. The reason is logged here.
    void receiverLost();

public slots:
    void readWorkHiddata(QByteArray data);
    void closeHid();

private:
    HidInterface() = default;
    int writeReport(const QByteArray& report);
    void onReadFailed(const QString& reason);

    hid_device* m_handle = nullptr;
    std::unique_ptr<HIDListener> m_listener;
    QByteArray m_path;
    QString m_foundAddress;  // guarded by the hidapi mutex
    int m_found = 0;
};
