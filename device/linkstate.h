#pragma once
#include <QMetaType>

// Connection state of the mouse as reported by MouseDevice::onConnectState.
enum LinkState : int {
    LinkNotAnswering = -2,
    LinkScanning = -1,
    LinkClosed = 0,
    LinkReceiver = 1,
    LinkBluetoothLe = 2,
};

Q_DECLARE_METATYPE(LinkState)
