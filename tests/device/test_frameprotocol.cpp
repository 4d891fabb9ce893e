/*
 * Checks how incoming frames are sorted and decoded and how outgoing HID reports and BLE strings
 * are built, by comparing them with literal hex bytes. Each _data slot fills the table for the
 * slot of the same name, which Qt Test then runs once per row. The tables for outgoing reports
 * hold finished results, so there the builders run while the table is filled and the test slot
 * merely compares. Frames are plain byte arrays and the slots share no state, so no device is
 * needed and the order of the slots does not matter.
 */
#include "device/frameprotocol.h"

#include <QtTest>

using namespace FrameProtocol;

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a mistyped literal gives a
// shorter or shifted frame and no error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}
// A response frame of the 0x0B form: A5 5A len 54 0B <text> <major> <minor> FF.
QByteArray modelFrame(const QByteArray& text, int major, int minor)
{
    QByteArray f = hex("a55a00540b") + text;
    f.append(char(major)).append(char(minor)).append(char(0xFF));
    // The length byte leaves out the two header bytes and is written last, once the size is final.
    // "WyK518" makes 5 + 6 + 3 = 14 bytes, so the byte is 12.
    f[2] = char(f.size() - 2);
    return f;
}
} // namespace

// Lets FrameKind travel through addColumn and QFETCH, which store values in QVariant-like form.
// The macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(FrameProtocol::FrameKind)

class TestFrameProtocol : public QObject
{
    Q_OBJECT
private slots:
    void classify_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<FrameKind>("kind");
        // The header and the 54 are right, but the frame stops before the id byte at index 4.
        QTest::newRow("4-byte response") << hex("a55a0554") << FrameKind::Ignored;
        QTest::newRow("battery response") << hex("a55a05540f50") << FrameKind::Response;
        QTest::newRow("response without 5a") << hex("a55b05540f50") << FrameKind::Ignored;
        QTest::newRow("response without 54") << hex("a55a05550f50") << FrameKind::Ignored;
        QTest::newRow("receiver audio") << hex("9d0138adff") << FrameKind::Audio;
        QTest::newRow("ble audio tag 2") << hex("9d0208ad00") << FrameKind::Audio;
        // Tags 01 and 02 in the second byte mark audio; 03 shows that the leading 9d is not
        // enough.
        QTest::newRow("audio with bad tag") << hex("9d0338ad00") << FrameKind::Ignored;
        QTest::newRow("other first byte") << hex("005a05540f") << FrameKind::Ignored;
        QTest::newRow("empty") << QByteArray() << FrameKind::Ignored;
    }
    void classify()
    {
        QFETCH(QByteArray, frame);
        QFETCH(FrameKind, kind);
        QCOMPARE(classifyFrame(frame), kind);
    }

    void hidReports_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("stop") << hidCommandReport(0) << hex("00a55a07520300ff");
        QTest::newRow("start") << hidCommandReport(1) << hex("00a55a07520301ff");
        QTest::newRow("info") << hidCommandReport(2) << hex("00a55a065201ff00");
        // Battery is the odd one out: a 9d goes before a5 5a and there is no 52 byte.
        QTest::newRow("battery") << hidCommandReport(3) << hex("009da55a050a00ff");
        // An unknown type still gives a report of eight zero bytes, whereas the BLE builder
        // answers with an empty string.
        QTest::newRow("unknown type") << hidCommandReport(7) << QByteArray(8, '\0');
        QTest::newRow("negative type") << hidCommandReport(-1) << QByteArray(8, '\0');
        // The value goes low byte first: 1600 is 0x0640, sent as 40 06, and 800 is 0x0320, sent as
        // 20 03.
        QTest::newRow("dpi 1600") << hidDpiReport(1600) << hex("00a55a0852044006ff");
        QTest::newRow("dpi 800") << hidDpiReport(800) << hex("00a55a0852042003ff");
        QTest::newRow("wheel 2") << hidWheelReport(2) << hex("00a55a07520202000000ff00");
        QTest::newRow("wheel 1") << hidWheelReport(1) << hex("00a55a07520201000000ff00");
        // 257 is 0x0101, so its low byte 01 gives the same report as wheel 1.
        QTest::newRow("wheel 257 keeps the low byte") << hidWheelReport(257) << hex("00a55a07520201000000ff00");
    }
    void hidReports()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, expected);
        QCOMPARE(report.toHex(), expected.toHex());
    }

    void bleValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stop") << bleCommandHex(0) << "9da55a070300ff";
        QTest::newRow("start") << bleCommandHex(1) << "9da55a070301ff";
        // Types 2 and 3 share one string, which puts battery at 4 here but at 3 in
        // hidCommandReport. The two numberings must not be mixed.
        QTest::newRow("info 2") << bleCommandHex(2) << "9da55a0601ff";
        QTest::newRow("info 3") << bleCommandHex(3) << "9da55a0601ff";
        QTest::newRow("battery") << bleCommandHex(4) << "9da55a050aff";
        QTest::newRow("unknown") << bleCommandHex(5) << "";
        QTest::newRow("dpi 1600") << bleDpiHex(1600) << "9da55a08044006ff";
        QTest::newRow("wheel 1") << bleWheelHex(1) << "9da55a070201000000ff";
        // Here 2 is sent as 00, just like 0, while hidWheelReport passes the 2 through.
        QTest::newRow("wheel 2") << bleWheelHex(2) << "9da55a070200000000ff";
        QTest::newRow("wheel 0") << bleWheelHex(0) << "9da55a070200000000ff";
    }
    void bleValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
        QCOMPARE(QByteArray::fromHex(text.toLatin1()), QByteArray::fromHex(expected.toLatin1()));
    }

    void bleBytes()
    {
        QCOMPARE(bleDpi(1600), hex("9da55a08044006ff"));
        QCOMPARE(bleCommand(5), QByteArray());
        QCOMPARE(hexList(hidDpiReport(1600)), QStringLiteral("00,a5,5a,08,52,04,40,06,ff"));
    }

    void battery_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("hasBattery");
        QTest::addColumn<int>("battery");
        QTest::newRow("0x0F 80 %") << hex("a55a05540f50") << true << 80;
        // The battery value stays 0 when the byte is absent, the same as a real 0 % in the next
        // row; hasBattery alone tells them apart.
        QTest::newRow("0x0F without its byte") << hex("a55a05540f") << false << 0;
        QTest::newRow("0x0F 0 %") << hex("a55a05540f00") << true << 0;
        QTest::newRow("0x0F 100 %") << hex("a55a05540f64") << true << 100;
        QTest::newRow("0x0F 101 is 100 %") << hex("a55a05540f65") << true << 100;
        QTest::newRow("0x0F 255 is 100 %") << hex("a55a05540fff") << true << 100;
        // The voltage form has two bytes, low first: 2c 01 is 0x012c = 300. The rows fit a scale
        // from 320 (0 %) to 420 (100 %), so 380 gives 380 - 320 = 60 %, and values outside are
        // clamped.
        QTest::newRow("V 300 clamps to 0 %") << hex("a55a0954062c01") << true << 0;
        QTest::newRow("V 320") << hex("a55a0954064001") << true << 0;
        QTest::newRow("V 380 is 60 %") << hex("a55a0954067c01") << true << 60;
        QTest::newRow("V 420") << hex("a55a095406a401") << true << 100;
        QTest::newRow("V 500 clamps to 100 %") << hex("a55a095406f401") << true << 100;
        QTest::newRow("length 9, voltage cut short") << hex("a55a09540640") << false << 0;
    }
    void battery()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, hasBattery);
        QFETCH(int, battery);
        const Response r = parseResponse(frame);
        QCOMPARE(r.hasBattery, hasBattery);
        QCOMPARE(r.battery, battery);
    }

    void information_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("hasLinkModel");
        QTest::addColumn<int>("linkModel");
        QTest::addColumn<QString>("serial");  // empty: no serial
        const QByteArray serial = hex("0a1b2c3d4e5f");
        // Layout by index: header 0-4, serial 5-10, seven zeros 11-17, link model 18, two more
        // zeros. The cuts below are placed around these indexes.
        const QByteArray longForm = hex("a55a145406") + serial + QByteArray(7, '\0') + hex("04") + QByteArray(2, '\0');
        QTest::newRow("long form") << longForm << true << 4 << "0a1b2c3d4e5f";
        QTest::newRow("long form ends at byte 18") << longForm.left(19) << true << 4 << "0a1b2c3d4e5f";
        QTest::newRow("long form without byte 18") << longForm.left(18) << false << 0 << "0a1b2c3d4e5f";
        // Ten bytes hold five of the six serial bytes; a partial serial is not reported at all.
        QTest::newRow("long form without full serial") << longForm.left(10) << false << 0 << "";
        QTest::newRow("short form") << hex("a55a0c5406") + serial + hex("0000") << false << 0 << "0a1b2c3d4e5f";
        QByteArray other = longForm;
        // The length byte picks the form: 0x14 is the long one and 0x0c the short one. With 13
        // neither applies, although the bytes behind it are a complete long form. Writing here
        // detaches the copy, so longForm is unchanged.
        other[2] = 13;
        QTest::newRow("other length byte") << other << false << 0 << "";
    }
    void information()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, hasLinkModel);
        QFETCH(int, linkModel);
        QFETCH(QString, serial);
        const Response r = parseResponse(frame);
        QCOMPARE(r.id, 0x06);
        QCOMPARE(r.hasLinkModel, hasLinkModel);
        QCOMPARE(r.linkModel, linkModel);
        QCOMPARE(r.hasSerial, !serial.isEmpty());
        QCOMPARE(r.serial, serial);
        QVERIFY(!r.hasBattery);
    }

    void dpiAndWheel()
    {
        Response r = parseResponse(hex("a55a0754044006"));
        QVERIFY(r.hasDpi);
        QCOMPARE(int(r.dpi), 1600);
        // Cut after the low byte of the value: half a DPI value sets no flag.
        QVERIFY(!parseResponse(hex("a55a07540440")).hasDpi);
        r = parseResponse(hex("a55a06540201"));
        QVERIFY(r.hasWheel);
        QCOMPARE(r.wheel, 1);
        r = parseResponse(hex("a55a065433010203"));
        QCOMPARE(r.id, 0x33);  // unrecognised id: an answer that carries nothing
        QVERIFY(!r.hasWheel && !r.hasDpi && !r.hasBattery && !r.hasModel && !r.hasSerial);
        // An audio frame is no response, so the id keeps its "none" value of -1.
        QCOMPARE(parseResponse(hex("9d0138ad00")).id, -1);
    }

    void model_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("hasModel");
        QTest::addColumn<QString>("productModel");
        QTest::addColumn<QString>("modelName");  // derived from a current name "unknown"
        QTest::addColumn<QString>("firmware");   // after the model quirk
        QTest::newRow("WyK518") << modelFrame("WyK518", 1, 0) << true << "WyK518" << "K518" << "1.0";
        // The "A" is put in front for this model with 1.0 only; the same model with 1.2 keeps its
        // number.
        QTest::newRow("JovZE08 1.0 is A1.0") << modelFrame("JovZE08", 1, 0) << true << "JovZE08" << "ZE08" << "A1.0";
        QTest::newRow("JovZE08 1.2") << modelFrame("JovZE08", 1, 2) << true << "JovZE08" << "ZE08" << "1.2";
        QTest::newRow("Hb prefix") << modelFrame("HbT402", 2, 10) << true << "HbT402" << "T402" << "2.10";
        // Two characters, the length of "Wy", come off the front rather than the brand itself:
        // "xx" goes, and "WyK3" is upper-cased.
        QTest::newRow("brand in the middle drops leading chars") << modelFrame("xxWyK3", 1, 1) << true << "xxWyK3" << "WYK3"
                                                          << "1.1";
        // Without a brand the current name is kept, upper-cased like the others: "unknown" becomes
        // "UNKNOWN".
        QTest::newRow("no brand keeps the model") << modelFrame("K999", 1, 1) << true << "K999" << "UNKNOWN" << "1.1";
        QTest::newRow("no FF in 64 bytes") << hex("a55a40540b") + QByteArray(70, 'A') << false << "" << "" << "";
        // 5 + 59 bytes fill indexes 0 to 63, so the FF lands at 66, outside the searched range.
        QTest::newRow("FF beyond byte 63") << hex("a55a40540b") + QByteArray(59, 'A') + hex("0100ff") << false << ""
                                           << "" << "";
        QTest::newRow("FF in the length byte") << hex("a55aff540b4142010000") << false << "" << "" << "";
        QTest::newRow("FF at 7: empty text") << hex("a55a06540b0100ff") << true << "" << "UNKNOWN" << "1.0";
        // The version is the two bytes before the FF, here the header's own 54 and 0b, which read
        // as 84 and 11.
        QTest::newRow("FF at 5") << hex("a55a06540bff") << true << "" << "UNKNOWN" << "84.11";
        // Removing the slashes leaves "Wy....etcx", and the run of dots then shrinks to one.
        QTest::newRow("path characters removed") << modelFrame("Wy../../etc/x", 1, 0) << true << "Wy.etcx" << ".ETCX"
                                                 << "1.0";
        QTest::newRow("control characters removed") << modelFrame("Wy K5\n18\t_a-b", 1, 0) << true << "Wy K518_a-b"
                                                    << " K518_A-B" << "1.0";
    }
    void model()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, hasModel);
        QFETCH(QString, productModel);
        QFETCH(QString, modelName);
        QFETCH(QString, firmware);
        const Response r = parseResponse(frame);
        QCOMPARE(r.id, 0x0B);
        QCOMPARE(r.hasModel, hasModel);
        // The remaining columns are blank fillers in the rows without a model.
        if (!hasModel)
            return;
        QCOMPARE(r.productModel, productModel);
        QCOMPARE(modelNameFromProduct(r.productModel, QStringLiteral("unknown")), modelName);
        QCOMPARE(firmwareForProduct(r.productModel, r.firmware), firmware);
    }

    void safeModel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "WyK518" << "WyK518";
        QTest::newRow("blank dot underscore hyphen") << "WyBT5.2 Mouse_a-b" << "WyBT5.2 Mouse_a-b";
        QTest::newRow("dot dot") << ".." << ".";
        QTest::newRow("many dots") << "a.....b" << "a.b";
        QTest::newRow("slashes and backslashes") << "a/b\\c" << "abc";
        QTest::newRow("traversal") << "../../x" << ".x";
        // Shows the order needed: shrinking the dots before removing the slash would leave "..".
        QTest::newRow("dots around slash") << "./." << ".";
        // The explicit length 5 carries the text past its embedded NUL; without it the string
        // would end after "a".
        QTest::newRow("nul and newline") << QString::fromLatin1("a\0b\nc", 5) << "abc";
        QTest::newRow("letters of other scripts") << "鼠标K3" << "鼠标K3";
    }
    void safeModel()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(safeModelText(text), safe);
        // Checked apart from the expected column, so a row with a wrong expectation cannot let
        // ".." through.
        QVERIFY(!safeModelText(text).contains(QLatin1String("..")));
    }

    // Every prefix of every valid response parses without reading past its
    // end: fields appear only once the frame reaches them.
    void truncatedResponses()
    {
        const QList<QByteArray> frames = {
            hex("a55a145406") + hex("0a1b2c3d4e5f") + QByteArray(7, '\0') + hex("040000"),
            hex("a55a0954067c01"), hex("a55a0754044006"), hex("a55a06540201"), hex("a55a05540f50"),
            modelFrame("WyK518", 1, 0)};
        for (const QByteArray& full : frames) {
            // Runs from the empty frame up to and including the full one. The checks work one way:
            // a field that appears too early fails, a missing one does not.
            for (int n = 0; n <= full.size(); ++n) {
                // A copy that owns exactly n bytes.
                const QByteArray frame(full.constData(), n);
                const Response r = parseResponse(frame);
                if (n < 5)
                    QCOMPARE(r.id, -1);
                // Each bound is the index of the field's last byte plus one: link model 18, serial
                // 10, two-byte values 6, single bytes 5.
                if (r.hasLinkModel)
                    QVERIFY(n >= 19);
                if (r.hasSerial)
                    QVERIFY(n >= 11);
                if (r.hasDpi || r.batteryFromVoltage)
                    QVERIFY(n >= 7);
                if (r.hasWheel || r.hasBattery)
                    QVERIFY(n >= 6);
                // The closing FF is the last byte of modelFrame, so no shorter prefix can yield a
                // model.
                if (r.hasModel)
                    QCOMPARE(n, full.size());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFrameProtocol)
#include "test_frameprotocol.moc"
