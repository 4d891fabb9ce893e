#pragma once
#include "device/blelink.h"

// The Bluetooth LE operations over Qt Bluetooth (BlueZ on Linux).
namespace Ble {

class QtBackend : public Backend
{
public:
    bool isAvailable() const override;
    bool isPoweredOn() const override;
    Scanner* createScanner(QObject* parent) override;
    Controller* createController(const QBluetoothDeviceInfo& device, QObject* parent) override;
};

} // namespace Ble
