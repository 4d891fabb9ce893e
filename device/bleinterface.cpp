#include "device/bleinterface.h"

#include "device/frameprotocol.h"
#include "device/mousedevice.h"

#include <QDebug>

namespace {
QPointer<BLEInterface>& sharedInstance()
{
    static QPointer<BLEInterface> pointer;
    return pointer;
}
} // namespace

BLEInterface* BLEInterface::instance(MouseDevice* parent)
{
    QPointer<BLEInterface>& p = sharedInstance();
    if (!p)
        p = new BLEInterface(parent);
    return p;
}

BLEInterface::BLEInterface(QObject* parent) : QObject(parent) {}

BLEInterface::~BLEInterface() = default;

void BLEInterface::scanDevices()
{
    qDebug() << "scanDevices" << m_ready;
    // No Bluetooth LE link in this build: the scan finds nothing.
}

void BLEInterface::bluetoothc_sendcmd(int cmdtype)
{
    qDebug() << "BLEInterface::bluetoothc_sendcmd cmdtype:" << cmdtype << m_ready;
    if (m_lastCommand == 1 && cmdtype != 0) {
        qDebug() << "BLEInterface::bluetoothc_sendcmd 正在执行录音 不执行其他操作";
        return;
    }
    m_lastCommand = cmdtype;
    if (m_ready)
        writeCommand(FrameProtocol::bleCommand(cmdtype));
}

void BLEInterface::bluetooth_setdpi(int dpi)
{
    qDebug().noquote() << "BLEInterface::bluetooth_setdpi 执行命令 data: " << FrameProtocol::bleDpiHex(dpi);
    writeCommand(FrameProtocol::bleDpi(dpi));
}

void BLEInterface::bluetooth_setwheel(int value)
{
    qDebug().noquote() << "BLEInterface::bluetooth_setdpi 执行命令 data: " << FrameProtocol::bleWheelHex(value);
    writeCommand(FrameProtocol::bleWheel(value));
}

void BLEInterface::writeCommand(const QByteArray&)
{
    // No command characteristic without a link.
}

void BLEInterface::disconnectDevice()
{
    qDebug() << "disconnectDevice" << m_ready;
    m_lastCommand = -1;
    if (m_ready) {
        m_ready = false;
        emit connectedChanged(false);
    }
    qDebug() << "end";
}

void BLEInterface::stop()
{
    m_candidates.clear();
}
