// The waveform follows the mouse's live audio: the virtual receiver plays
// speech, the device decodes it, and the widget draws the latest window.
// The picture is saved for review.
#include "device/hidinterface.h"
#include "device/mousedevice.h"
#include "dispatch/waveformwidget.h"
#include "tests/fakes/receiver/fakereceiver.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TestWaveformX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        fakereceiver::configureFromText("model=WyK518\nfirmware=1.2\nlink=4\naudio=speech\nframes=0");
    }

    void followsTheMouseWhileItRecords()
    {
        // The header row of the result dialog: a light background.
        QWidget row;
        row.setAutoFillBackground(true);
        QPalette pal = row.palette();
        pal.setColor(QPalette::Window, Qt::white);
        row.setPalette(pal);
        auto* layout = new QVBoxLayout(&row);
        layout->setContentsMargins(8, 8, 8, 8);
        auto* wave = new WaveformWidget(&row);
        wave->setMinimumSize(100, 30);
        layout->addWidget(wave);
        row.resize(480, 136);
        row.move(40, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));

        auto* mouse = MouseDevice::instance(QStringLiteral("0x5a51"), QStringLiteral("0x5654"));
        mouse->connect();
        QTRY_COMPARE_WITH_TIMEOUT(mouse->connectionKind(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(mouse->linkModel(), 4, 5000);
        mouse->startRecord();
        QTRY_COMPARE_WITH_TIMEOUT(int(wave->samples().size()), WaveformWidget::kWindowSamples, 5000);
        QTest::qWait(400);   // the window keeps sliding with the speech
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(row.winId()).toImage();
        mouse->stopRecord();
        QTRY_VERIFY(!fakereceiver::stats().recording);

        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        const QString dir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(shot.save(dir + "/waveform.png"));

        // Speech, not silence: the trace leaves the middle row, drawn in the
        // widget's navy.
        const QRect area = wave->geometry();
        const int mid = area.top() + area.height() / 2;
        int off = 0;
        int inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > c.red() + 40) {
                    ++inked;
                    off += qAbs(y - mid) > 4;
                }
            }
        }
        QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
        QVERIFY2(off > 20, qPrintable(QString::number(off)));
        MouseDevice::releaseInstance();
    }
};

QTEST_MAIN(TestWaveformX11)
#include "test_waveform_x11.moc"
