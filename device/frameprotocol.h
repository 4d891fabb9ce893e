#pragma once
#include <QByteArray>
#include <QString>

// The bytes exchanged with the mouse over its USB receiver and over
// Bluetooth LE: classification of incoming frames, decoding of response
// payloads and the command frames of both links. Pure functions, no state.
namespace FrameProtocol {

// Identifiers of the receiver (vendor id 0x5A51, product id 0x5654).
constexpr unsigned short kReceiverVendorId = 0x5A51;
constexpr unsigned short kReceiverProductId = 0x5654;

// Longest input report the host reads from the receiver.
constexpr int kMaxReportSize = 244;
// A receiver audio report is 64 bytes long.
constexpr int kHidAudioReportSize = 64;

// Request ids (command byte of host-to-mouse frames).
enum RequestId : unsigned char {
    RequestInfo = 0x01,
    RequestWheel = 0x02,
    RequestRecord = 0x03,
    RequestDpi = 0x04,
    RequestBattery = 0x0A,
};

// Response ids (byte 4 of a response frame).
enum ResponseId : unsigned char {
    ResponseWheel = 0x02,
    ResponseDpi = 0x04,
    ResponseInfo = 0x06,
    ResponseModel = 0x0B,
    ResponseBattery = 0x0F,
};

// Link models reported by the mouse (byte 18 of the long information form);
// the host uses 5 for a receiver link and for a lost link.
enum LinkModelValue {
    LinkModelNone = 0,
    LinkModelBle1 = 2,
    LinkModelBle2 = 3,
    LinkModelReceiver = 4,
    LinkModelReceiverOrLost = 5,
};

enum class FrameKind { Ignored, Response, Audio };

// Kind of a frame as received (report-id byte already removed).
FrameKind classifyFrame(const QByteArray& frame);

// True for frames that carry voice: they are logged by length only.
inline bool isAudioFrame(const QByteArray& frame) { return classifyFrame(frame) == FrameKind::Audio; }

// Link models whose audio frames use the receiver form (4, 5) or the
// Bluetooth LE form (2, 3).
inline bool isReceiverLinkModel(int linkModel) { return linkModel == 4 || linkModel == 5; }
inline bool isBleLinkModel(int linkModel) { return linkModel == 2 || linkModel == 3; }

// The values one response frame carries. Only the fields whose has* flag is
// set were present; a response that is too short for its fields carries
// nothing but still counts as an answer.
struct Response
{
    int id = -1;          // response id, -1 when the frame is not a response
    int lengthByte = 0;   // byte 2

    bool hasWheel = false;
    int wheel = 0;

    bool hasDpi = false;
    quint16 dpi = 0;

    bool hasLinkModel = false;
    int linkModel = 0;

    bool hasSerial = false;
    QString serial;

    // Battery level: from response 0x0F (percentage, 0 to 100) or from the length-9
    // information form (voltage).
    bool hasBattery = false;
    bool batteryFromVoltage = false;
    int voltage = 0;
    int battery = 0;

    // Response 0x0B: product model text and firmware. hasModel is false when
    // the frame has no 0xFF terminator at index 5 or later.
    bool hasModel = false;
    QString productModel;  // as sent, made safe for file names
    QString firmware;      // "major.minor"
};

// Decodes a response frame. A frame that is not a response gives id -1.
Response parseResponse(const QByteArray& frame);

// Battery percentage from the voltage value of the length-9 information form.
int batteryFromVoltage(int voltage);

// Serial number: bytes as 12 lower-case hexadecimal digits.
QString serialText(const QByteArray& sixBytes);

// Model name derived from a product model text ("WyK518" -> "K518",
// "JovZE08" -> "ZE08"); when no brand prefix is found the current model
// name is kept. The result is upper-case.
QString modelNameFromProduct(const QString& productModel, const QString& currentModel);

// Firmware text after the model quirk: "JovZE08" with "1.0" is "A1.0".
QString firmwareForProduct(const QString& productModel, const QString& firmware);

// The model text is used in file names (record WAV, flag and key files):
// only letters, digits, blank, dot, underscore and hyphen are kept, and no
// ".." remains.
QString safeModelText(const QString& text);

// Receiver command reports, report id 0x00 first.
// type: 0 stop recording, 1 start recording, 2 information query,
// 3 battery query; any other type gives eight zero bytes.
QByteArray hidCommandReport(int type);
QByteArray hidDpiReport(int dpi);
QByteArray hidWheelReport(int value);

// Bluetooth LE command values as lower-case hexadecimal text, and as bytes.
// cmdtype: 0 stop, 1 start, 2 and 3 information query, 4 battery query;
// any other type gives an empty value.
QString bleCommandHex(int cmdtype);
QString bleDpiHex(int dpi);
QString bleWheelHex(int value);
inline QByteArray bleCommand(int cmdtype) { return QByteArray::fromHex(bleCommandHex(cmdtype).toLatin1()); }
inline QByteArray bleDpi(int dpi) { return QByteArray::fromHex(bleDpiHex(dpi).toLatin1()); }
inline QByteArray bleWheel(int value) { return QByteArray::fromHex(bleWheelHex(value).toLatin1()); }

// Bytes as two-digit hexadecimal values separated by commas ("a5,5a,07").
QString hexList(const QByteArray& bytes);

} // namespace FrameProtocol
