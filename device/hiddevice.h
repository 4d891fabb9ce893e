#pragma once
#include <QObject>
#include <QString>

// Base of the device objects. The factory maps a vendor id and a product id,
// both given as text, to a device class; callers use the virtual operations
// without knowing the concrete class.
class HIDDevice : public QObject
{
    Q_OBJECT
public:
    HIDDevice(QString vendorId, QString productId, QObject* parent = nullptr);

    // Never null. The program's receiver ("0x5a51", "0x5654") gives the one
    // MouseDevice of the process; every other pair gives a new object that
    // belongs to the caller.
    static HIDDevice* createDevice(QString vendorId, QString productId);

    QString vendorId() const { return m_vendorId; }
    QString productId() const { return m_productId; }

public slots:
    virtual QString description();
    virtual void connect();
    virtual void requestInfo();
    virtual void startRecord();

signals:
    void onInfoData();

private:
    QString m_vendorId;
    QString m_productId;
};

class JovMouse : public HIDDevice
{
    Q_OBJECT
public:
    using HIDDevice::HIDDevice;
    QString description() override;
};

class PemqMouse : public HIDDevice
{
    Q_OBJECT
public:
    using HIDDevice::HIDDevice;
    QString description() override;
};
