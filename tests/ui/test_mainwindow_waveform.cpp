// The result dialog's waveform in the program's own wiring: the main window
// takes the mouse from the device factory, as the program does, the virtual
// receiver sends one short recording, and the waveform gets each of its
// samples once.
#include "device/mousedevice.h"
#include "dispatch/tradialogue.h"
#include "dispatch/waveformwidget.h"
#include "tests/device/mousetiming.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "ui/mainwindow.h"
#include "widgets/el/awesome.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

class TestMainWindowWaveform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        MainWindow::Prompts p = MainWindow::defaultPrompts();
        p.information = [](QWidget*, const QString&, const QString&, const QString&) { return 2; };
        MainWindow::setPrompts(p);
    }

    void oneRecordingReachesTheWaveformOnce()
    {
        constexpr int kFrames = 3;   // fewer samples than the waveform's window
        fakereceiver::configureFromText("model=WyK518\nlink=4\naudio=speech\nframes=" + std::to_string(kFrames));
        // The factory's mouse, which the window takes as well (no provider
        // of the test's own).
        MouseDevice* mouse = qobject_cast<MouseDevice*>(
            HIDDevice::createDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654")));
        QVERIFY(mouse);
        mouse->setTiming(fastMouseTiming());

        {
            MainWindow window;
            QTRY_COMPARE_WITH_TIMEOUT(mouse->linkModel(), 4, 10000);

            // The first display builds the dialog's content, its waveform
            // with it, after the window's wiring is in place.
            QSharedPointer<TraDialogue> dialog = TraDialogue::instance();
            dialog->showRecognizing(QStringLiteral("语音输入"));
            WaveformWidget* waveform = dialog->waveform();
            QVERIFY(waveform);
            QVERIFY(waveform->samples().empty());

            QByteArray recorded;
            connect(mouse, &MouseDevice::onAudioData, this, [&recorded](const QByteArray& pcm) { recorded += pcm; });
            mouse->startRecord();
            QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), kFrames * WaveformWidget::kFrameSamples * 2, 5000);
            mouse->stopRecord();
            QTRY_VERIFY(!fakereceiver::stats().recording);
            QCOMPARE(fakereceiver::stats().audioReports, long(kFrames));
            QCOMPARE(recorded.size(), kFrames * WaveformWidget::kFrameSamples * 2);

            // Each sample of the recording once, in order.
            QByteArray held;
            for (qint16 s : waveform->samples()) {
                char le[2];
                qToLittleEndian(s, le);
                held.append(le, 2);
            }
            QCOMPARE(int(waveform->samples().size()), kFrames * WaveformWidget::kFrameSamples);
            QVERIFY(held == recorded);
            dialog->hide();
        }
        MouseDevice::releaseInstance();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestMainWindowWaveform)
#include "test_mainwindow_waveform.moc"
