#pragma once
// Test fixtures: mSBC frames made with libsbc's own encoder, wrapped in the
// receiver and Bluetooth LE audio-frame layouts.
#include "tests/fakes/receiver/fakereceiver.h"

#include <QByteArray>
#include <QVector>

#include <sbc/sbc.h>

namespace fixture {

inline QVector<qint16> speechPcm(int samples, long start = 0)
{
    QVector<qint16> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = fakereceiver::speechLikeSample(start + i);
    return pcm;
}

// 57-byte mSBC frames of the PCM (whole frames of 120 samples only).
inline QVector<QByteArray> encodeMsbc(const QVector<qint16>& pcm)
{
    sbc_t enc;
    sbc_init_msbc(&enc, 0);
    enc.endian = SBC_LE;
    QVector<QByteArray> frames;
    for (int i = 0; i + 120 <= pcm.size(); i += 120) {
        QByteArray out(57, '\0');
        ssize_t written = 0;
        sbc_encode(&enc, pcm.constData() + i, 240, out.data(), out.size(), &written);
        frames << out.left(int(written));
    }
    sbc_finish(&enc);
    return frames;
}

// 64-byte receiver audio report: 9D 01 <h2> <57 mSBC> <pad> <3 unread>.
inline QByteArray hidFrame(const QByteArray& msbc, int h2 = 0x38, int tag = 0x01)
{
    QByteArray f;
    f.append(char(0x9D)).append(char(tag)).append(char(h2)).append(msbc);
    f.append(char(0));
    f.append(QByteArray(3, '\x55'));
    return f;
}

// One Bluetooth LE sub-frame: tag, H2 byte, 57 mSBC bytes, pad, unread byte.
inline QByteArray bleSubFrame(const QByteArray& msbc, int tag = 1, int h2 = 0x08)
{
    QByteArray s;
    s.append(char(tag)).append(char(h2)).append(msbc).append(char(0)).append(char(0x55));
    return s;
}

} // namespace fixture
