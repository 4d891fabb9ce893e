// Streams N seconds (default 60) of receiver audio from the virtual receiver
// at the mouse's real rate (one report per 7.5 ms) through HidInterface's
// reader and the mSBC decoder. Goals: no report lost, and exactly
// N x 32000 bytes of PCM. Also prints the delay from the moment a report is
// due at the receiver to its arrival on the GUI thread.
#include "device/frameprotocol.h"
#include "device/hidinterface.h"
#include "device/msbc.h"
#include "tests/fakes/receiver/fakereceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const long frames = long(seconds) * 1000 * 1000 / 7500;
    fakereceiver::configureFromText("frames=" + std::to_string(frames) + "\nbuffer=64\naudio=speech");

    HidInterface* hid = HidInterface::instance();
    if (hid->connectDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654")) != 1) {
        std::fprintf(stderr, "virtual receiver did not open\n");
        return 1;
    }

    long audioReports = 0;
    qint64 pcmBytes = 0;
    QElapsedTimer clock;
    // Report k falls due 7.5 ms x k after the start command.
    std::vector<double> delaysMs;
    delaysMs.reserve(size_t(frames));
    QObject::connect(hid, &HidInterface::onData, [&](const QByteArray& frame) {
        if (!FrameProtocol::isAudioFrame(frame))
            return;
        delaysMs.push_back(clock.nsecsElapsed() / 1e6 - audioReports * 7.5);
        ++audioReports;
        char out[kMsbcPcmBytes];
        const short n = decodeHidAudioFrame(frame.constData(), frame.size(), out);
        const QByteArray pcm(out, n);  // what the device emits per packet
        pcmBytes += pcm.size();
    });

    clock.start();
    hid->sendCmd(1);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const fakereceiver::Stats s = fakereceiver::stats();
        const bool done = s.audioReports >= frames && audioReports + s.audioLost >= s.audioReports;
        if (done || clock.elapsed() > (seconds + 10) * 1000LL)
            app.quit();
    });
    check.start(100);
    app.exec();
    hid->sendCmd(0);

    const fakereceiver::Stats s = fakereceiver::stats();
    const qint64 expected = qint64(frames) * kMsbcPcmBytes;  // 60 s: 8000 frames, 60 x 32000 bytes
    std::printf("ingest: %d s of audio streamed in %.2f s wall time\n", seconds, clock.elapsed() / 1000.0);
    std::printf("  audio reports sent by the receiver: %ld\n", s.audioReports);
    std::printf("  audio reports received:             %ld\n", audioReports);
    std::printf("  audio reports lost:                 %ld (goal 0)\n", s.audioLost);
    std::printf("  PCM bytes decoded:                  %lld (goal %lld)\n", (long long)pcmBytes, (long long)expected);
    std::sort(delaysMs.begin(), delaysMs.end());
    auto percentile = [&](double p) {
        return delaysMs.empty() ? 0.0 : delaysMs[std::min(delaysMs.size() - 1, size_t(p * delaysMs.size()))];
    };
    double sum = 0;
    for (double d : delaysMs)
        sum += d;
    std::printf("  delay from due to arrival:           mean %.2f ms, median %.2f ms, 95th percentile %.2f ms,"
                " max %.2f ms\n",
                delaysMs.empty() ? 0.0 : sum / delaysMs.size(), percentile(0.5), percentile(0.95),
                delaysMs.empty() ? 0.0 : delaysMs.back());
    return (s.audioLost == 0 && pcmBytes == expected) ? 0 : 1;
}
