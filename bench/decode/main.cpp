// Cost of decoding one second of receiver audio through decodeHidAudioFrame
// (header checks, the shared decoder, the per-packet PCM byte array) against
// a bare libsbc decode loop over the same mSBC frames, with the program's
// own message handler installed: once with file logging off (goal: ratio
// <= 1.2) and once with it on (every per-packet line written to Log.txt).
#include "base/logging.h"
#include "device/msbc.h"
#include "tests/device/msbcfixture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector>

#include <sbc/sbc.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSeconds = 60;
constexpr int kFrames = kSeconds * 16000 / 120;
constexpr int kRounds = 7;

QVector<QByteArray> receiverFrames()
{
    static const int h2[4] = {0x08, 0x38, 0xC8, 0xF8};
    const QVector<QByteArray> msbc = fixture::encodeMsbc(fixture::speechPcm(kFrames * 120));
    QVector<QByteArray> frames;
    frames.reserve(kFrames);
    for (int i = 0; i < msbc.size(); ++i)
        frames << fixture::hidFrame(msbc[i], h2[i % 4]);
    return frames;
}

} // namespace

// Best time of decoding every frame through the program's path (ns).
qint64 oursBest(const QVector<QByteArray>& frames, long long& checksum)
{
    qint64 best = -1;
    for (int round = 0; round < kRounds; ++round) {
        MsbcDecoder* decoder = msbcDecoder();
        decoder->reset();
        QElapsedTimer t;
        t.start();
        for (const QByteArray& f : frames) {
            char out[kMsbcPcmBytes];
            const short n = decodeHidAudioFrame(f.constData(), f.size(), out);
            const QByteArray pcm(out, n);
            checksum += pcm.at(n / 2);
        }
        const qint64 ns = t.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    return best;
}

int main()
{
    const QVector<QByteArray> frames = receiverFrames();
    qint64 bareBest = -1;
    long long checksum = 0;

    for (int round = 0; round < kRounds; ++round) {
        sbc_t dec;
        sbc_init_msbc(&dec, 0);
        dec.endian = SBC_LE;
        char out[240];
        QElapsedTimer t;
        t.start();
        for (const QByteArray& f : frames) {
            size_t written = 0;
            sbc_decode(&dec, f.constData() + 3, 58, out, sizeof out, &written);
            checksum += out[written / 2];
        }
        const qint64 ns = t.nsecsElapsed();
        bareBest = bareBest < 0 ? ns : std::min(bareBest, ns);
        sbc_finish(&dec);
    }

    // The log file goes to a scratch program directory.
    QTemporaryDir home;
    qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
    installMessageHandler(consoleMessageHandler);
    const qint64 offBest = oursBest(frames, checksum);
    installMessageHandler(fileMessageHandler);
    const qint64 onBest = oursBest(frames, checksum);
    installMessageHandler(nullptr);

    const double bareUs = bareBest / 1000.0 / kSeconds;
    const double offUs = offBest / 1000.0 / kSeconds;
    const double onUs = onBest / 1000.0 / kSeconds;
    std::printf("decode: %d frames (%d s of audio), best of %d rounds\n", kFrames, kSeconds, kRounds);
    std::printf("  bare libsbc loop:                 %.1f us per second of audio\n", bareUs);
    std::printf("  decodeHidAudioFrame, log off:     %.1f us per second of audio\n", offUs);
    std::printf("  decodeHidAudioFrame, log to file: %.1f us per second of audio\n", onUs);
    std::printf("  ratio, file logging off:          %.3f (goal <= 1.2)\n", offUs / bareUs);
    std::printf("  ratio, file logging on:           %.3f   [checksum %lld]\n", onUs / bareUs, checksum);
    return 0;
}
