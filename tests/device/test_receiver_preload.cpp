// Runs with the virtual receiver's shared library in LD_PRELOAD, the way the
// program is started against it: the transport's hidapi calls must reach the
// preloaded library, configured through $TAVRIK_FAKE_RECEIVER.
#include "device/frameprotocol.h"
#include "device/hidinterface.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestReceiverPreload : public QObject
{
    Q_OBJECT
private slots:
    void preloadedReceiverAnswers()
    {
        // Without the preload the hidapi calls would go to the real library and perhaps to real
        // hardware, so the test stops before connecting.
        QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("fakereceiver")), "run through CTest");
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("receiver.conf"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The remark after the model value has to be dropped together with the spaces before it,
        // since the model is compared exactly below.
        f.write("# preload test\nmodel=WyZE08   # the product model\nserial=00112233aabb\nframes=20\n");
        f.close();
        // Set after the file is closed, so its text is complete, and before connectDevice, so the
        // receiver can find its settings from the first call.
        qputenv("TAVRIK_FAKE_RECEIVER", config.toLocal8Bit());

        HidInterface* hid = HidInterface::instance();
        QCOMPARE(hid->connectDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654")), 1);
        QSignalSpy spy(hid, &HidInterface::onData);
        QCOMPARE(hid->sendCmd(2), 8);
        // Command 2 brings at least two answers, read in order of arrival: the first carries the
        // serial, the second the product model.
        QTRY_VERIFY(spy.count() >= 2);
        const FrameProtocol::Response info = FrameProtocol::parseResponse(spy.at(0).at(0).toByteArray());
        QCOMPARE(info.serial, QStringLiteral("00112233aabb"));
        QCOMPARE(FrameProtocol::parseResponse(spy.at(1).at(0).toByteArray()).productModel, QStringLiteral("WyZE08"));

        // Drops the earlier answers, so that the count below covers just the audio frames, 20 as
        // set by frames=20.
        spy.clear();
        QCOMPARE(hid->sendCmd(1), 8);
        QTRY_COMPARE(spy.count(), 20);
        for (const QList<QVariant>& args : spy)
            QVERIFY(FrameProtocol::isAudioFrame(args.at(0).toByteArray()));
        hid->sendCmd(0);
        hid->disconnectDevice();
    }
};

QTEST_GUILESS_MAIN(TestReceiverPreload)
#include "test_receiver_preload.moc"
