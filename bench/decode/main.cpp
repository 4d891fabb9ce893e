// Cost of decoding one second of receiver audio through decodeHidAudioFrame
// (header checks, the shared decoder, the per-packet PCM byte array) against
// a bare libsbc decode loop over the same mSBC frames. Goal: ratio <= 1.2.
#include "device/msbc.h"
#include "tests/device/msbcfixture.h"

#include <QByteArray>
#include <QElapsedTimer>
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

int main()
{
    const QVector<QByteArray> frames = receiverFrames();
    qint64 bareBest = -1, oursBest = -1;
    long long checksum = 0;

    for (int round = 0; round < kRounds; ++round) {
        {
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
        {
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
            oursBest = oursBest < 0 ? ns : std::min(oursBest, ns);
        }
    }

    const double bareUs = bareBest / 1000.0 / kSeconds;
    const double oursUs = oursBest / 1000.0 / kSeconds;
    std::printf("decode: %d frames (%d s of audio), best of %d rounds\n", kFrames, kSeconds, kRounds);
    std::printf("  bare libsbc loop:     %.1f us per second of audio\n", bareUs);
    std::printf("  decodeHidAudioFrame:  %.1f us per second of audio\n", oursUs);
    std::printf("  ratio:                %.3f (goal <= 1.2)   [checksum %lld]\n", oursUs / bareUs, checksum);
    return oursUs / bareUs <= 1.2 ? 0 : 1;
}
