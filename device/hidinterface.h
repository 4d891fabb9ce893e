#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

struct hid_device_;
typedef struct hid_device_ hid_device;

class QThread;

// Reads an open receiver on a thread of its own. Each read waits, up to
// kReadTimeoutMs, until the receiver has a report, so the program wakes when
// a report arrives and not otherwise; every report is passed on, in the
// order read, as dataReceived on the thread the worker belongs to (the GUI
// thread). An answer is passed on at once; audio reports two by two (see
// handOver). The handle is never closed while it is read: releaseHandle
// leaves the closing to the reader when it is still in a read.
class HIDWorker : public QObject
{
    Q_OBJECT
public:
    explicit HIDWorker(hid_device* handle, QObject* parent = nullptr);
    // Stops every reader and waits for it (at most one read time-out).
    ~HIDWorker() override;

    // The handle the next start reads.
    void setHandle(hid_device* handle) { m_handle = handle; }
    hid_device* handle() const { return m_handle; }
    // A reader reads the handle and passes its reports on.
    bool isReading() const;

    // How long one read waits for a report before the reader looks whether
    // it is to stop: the longest a stopped reader holds its handle, and the
    // reader's one wake-up a second while nothing comes.
    static constexpr int kReadTimeoutMs = 1000;
    // How long an audio report waits for the next one to go with it.
    static constexpr int kPairWaitMs = 10;

    // Reads the handle on a reader thread of its own (nothing when it is
    // already read). Without a handle it logs that and reads nothing.
    void start();
    // Stops reading and emits stopHidListen (which closes the receiver).
    void stop();
    // Stops reading, leaving the handle open: a receiver that delivers
    // nothing (tests).
    void pause();
    // Closes handle: at once when no reader is in a read of it, else on the
    // reader's thread when its read returns. Nothing waits.
    void releaseHandle(hid_device* handle);

signals:
    void dataReceived(QByteArray data);
    void stopHidListen();
    // A read failed (hidapi's reason): the receiver was pulled out or its
    // node cannot be read. Reading has stopped.
    void readFailed(QString reason);

private:
    struct Reader;
    void stopReading();
    // Passes on the reports the reader has read so far.
    void deliver(const std::shared_ptr<Reader>& reader);
    static void readLoop(HIDWorker* worker, std::shared_ptr<Reader> reader);
    // Passes first on with what comes with it; returns the result of the
    // last read (0, or -1 when the receiver failed).
    static int handOver(HIDWorker* worker, const std::shared_ptr<Reader>& reader, const QByteArray& first,
                        unsigned char* buffer, int size);

    hid_device* m_handle = nullptr;
    std::shared_ptr<Reader> m_active;              // the reader of m_handle, if any
    QList<std::shared_ptr<Reader>> m_readers;      // every reader whose thread may still run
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
