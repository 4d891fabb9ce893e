/*
 * Sorts and decodes the frames that come from the mouse and builds the commands that go to it. An
 * incoming frame is classified by its marker bytes, and parseResponse() decodes only what
 * classifyFrame() calls a response, checking the size before each field so that a short frame just
 * leaves flags unset. Receiver commands are built as raw bytes, Bluetooth LE commands as
 * hexadecimal text that the header's inline functions turn into bytes.
 */
#include "device/frameprotocol.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <atomic>

namespace FrameProtocol {

namespace {

// char may be signed: without the cast 0xA5 would read as -91 and match no marker. The index must
// lie within the frame.
int byteAt(const QByteArray& frame, int index)
{
    return static_cast<unsigned char>(frame.at(index));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

// The padding matters: 10 must become "0a", or the digits after it would pair up wrongly when the
// text is turned into bytes.
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}

// A battery percentage above 100 is taken as 100; the log says so once.
int percentFromByte(int value)
{
    if (value <= 100)
        return value;
    static std::atomic_bool reported{false};
    if (!reported.exchange(true))
        qWarning() << "battery level above 100 from the mouse, taken as 100:" << value;
    return 100;
}

} // namespace

// Five bytes is the least that lets parseResponse() read the id at byte 4. Receiver recording
// commands carry 0x52 at byte 3 where responses carry 0x54, so an echoed one is ignored.
FrameKind classifyFrame(const QByteArray& frame)
{
    if (frame.size() < 5)
        return FrameKind::Ignored;
    const int b0 = byteAt(frame, 0);
    if (b0 == 0xA5)
        return (byteAt(frame, 1) == 0x5A && byteAt(frame, 3) == 0x54) ? FrameKind::Response : FrameKind::Ignored;
    if (b0 == 0x9D) {
        const int b1 = byteAt(frame, 1);
        return (b1 == 0x01 || b1 == 0x02) ? FrameKind::Audio : FrameKind::Ignored;
    }
    return FrameKind::Ignored;
}

// The clamped range is exactly 100 wide, so the result is the distance from 320: 385 gives 65, 300
// gives 0 and 500 gives 100.
int batteryFromVoltage(int voltage)
{
    const int v = std::clamp(voltage, 320, 420);
    return (v - 320) * 100 / 100;
}

QString serialText(const QByteArray& sixBytes)
{
    return QString::fromLatin1(sixBytes.toHex());
}

QString safeModelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetter() || c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('_')
            || c == QLatin1Char('-'))
            out.append(c);
    }
    // Runs after the filter, since dropping a character can bring two dots together ("./." becomes
    // ".."). One pass is not enough: "...." first becomes "..", then ".".
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    return out;
}

QString modelNameFromProduct(const QString& productModel, const QString& currentModel)
{
    QString name = currentModel;
    if (productModel.contains(QLatin1String("Hb")))
        name = productModel.mid(2);
    else if (productModel.contains(QLatin1String("Jov")))
        name = productModel.mid(3);
    else if (productModel.contains(QLatin1String("Wy")))
        name = productModel.mid(2);
    return name.toUpper();
}

QString firmwareForProduct(const QString& productModel, const QString& firmware)
{
    if (productModel == QLatin1String("JovZE08") && firmware == QLatin1String("1.0"))
        return QStringLiteral("A1.0");
    return firmware;
}

Response parseResponse(const QByteArray& frame)
{
    Response r;
    if (classifyFrame(frame) != FrameKind::Response)
        return r;
    const int n = frame.size();
    r.lengthByte = byteAt(frame, 2);
    r.id = byteAt(frame, 4);

    // Every field is read only when the frame reaches its last byte.
    switch (r.id) {
    case ResponseWheel:
        if (n >= 6) {
            r.hasWheel = true;
            r.wheel = byteAt(frame, 5);
        }
        break;
    case ResponseDpi:
        if (n >= 7) {
            r.hasDpi = true;
            // Low byte first: 20 03 is 32 + 256 * 3 = 800.
            r.dpi = quint16(byteAt(frame, 5) + 256 * byteAt(frame, 6));
        }
        break;
    case ResponseInfo:
        // The length byte tells the forms apart: 20 has serial and link model, 12 the serial
        // alone, 9 the voltage. It is only what the frame claims, so the real size is checked too.
        if (r.lengthByte == 20 && n >= 19) {
            r.hasLinkModel = true;
            r.linkModel = byteAt(frame, 18);
        }
        if ((r.lengthByte == 20 || r.lengthByte == 12) && n >= 11) {
            r.hasSerial = true;
            r.serial = serialText(frame.mid(5, 6));
        }
        if (r.lengthByte == 9 && n >= 7) {
            r.hasBattery = true;
            r.batteryFromVoltage = true;
            r.voltage = byteAt(frame, 5) + 256 * byteAt(frame, 6);
            r.battery = batteryFromVoltage(r.voltage);
        }
        break;
    case ResponseModel: {
        const int end = std::min(n, 64);
        int i = -1;
        for (int k = 0; k < end; ++k) {
            if (byteAt(frame, k) == 0xFF) {
                i = k;
                break;
            }
        }
        if (i < 5)
            break;
        r.hasModel = true;
        // The two bytes before the terminator are the firmware version, the text lies between them
        // and byte 5. "WyK518" fills bytes 5 to 10, the version 11 and 12, so 0xFF is at i = 13
        // and the text is 13 - 7 = 6 long.
        const QByteArray text = i > 7 ? frame.mid(5, i - 7) : QByteArray();
        r.productModel = safeModelText(QString::fromUtf8(text));
        r.firmware = QStringLiteral("%1.%2").arg(byteAt(frame, i - 2)).arg(byteAt(frame, i - 1));
        break;
    }
    case ResponseBattery:
        if (n >= 6) {
            r.hasBattery = true;
            r.battery = percentFromByte(byteAt(frame, 5));
        }
        break;
    default:
        break;
    }
    return r;
}

QByteArray hidCommandReport(int type)
{
    switch (type) {
    case 0:
        return bytes({0x00, 0xA5, 0x5A, 0x07, 0x52, 0x03, 0x00, 0xFF});
    case 1:
        return bytes({0x00, 0xA5, 0x5A, 0x07, 0x52, 0x03, 0x01, 0xFF});
    case 2:
        return bytes({0x00, 0xA5, 0x5A, 0x06, 0x52, 0x01, 0xFF, 0x00});
    case 3:
        return bytes({0x00, 0x9D, 0xA5, 0x5A, 0x05, 0x0A, 0x00, 0xFF});
    default:
        return QByteArray(8, '\0');
    }
}

QByteArray hidDpiReport(int dpi)
{
    // 800 is sent as 20 03; bits above the low 16 are lost.
    return bytes({0x00, 0xA5, 0x5A, 0x08, 0x52, 0x04, dpi & 0xFF, (dpi >> 8) & 0xFF, 0xFF});
}

QByteArray hidWheelReport(int value)
{
    return bytes({0x00, 0xA5, 0x5A, 0x07, 0x52, 0x02, value & 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00});
}

QString bleCommandHex(int cmdtype)
{
    switch (cmdtype) {
    case 0:
        return QStringLiteral("9da55a070300ff");
    case 1:
        return QStringLiteral("9da55a070301ff");
    case 2:
    case 3:
        return QStringLiteral("9da55a0601ff");
    case 4:
        return QStringLiteral("9da55a050aff");
    default:
        return QString();
    }
}

QString bleDpiHex(int dpi)
{
    return QStringLiteral("9da55a08") + QStringLiteral("04") + hexByte(dpi) + hexByte(dpi >> 8) + QStringLiteral("ff");
}

QString bleWheelHex(int value)
{
    // Any value but 1 is sent as 0 here, whereas hidWheelReport() passes the low byte on: 2 goes
    // out as 00 here and as 02 there.
    return value == 1 ? QStringLiteral("9da55a070201000000ff") : QStringLiteral("9da55a070200000000ff");
}

QString hexList(const QByteArray& bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (char c : bytes)
        parts << hexByte(static_cast<unsigned char>(c));
    return parts.join(QLatin1Char(','));
}

} // namespace FrameProtocol
