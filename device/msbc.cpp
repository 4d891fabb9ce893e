/*
 * Turns mSBC frames into PCM and wraps PCM in WAV files. The live overloads without a decoder
 * argument share one process-wide decoder, so filter state carries over from call to call until
 * reset; decoding a capture file uses a decoder of its own and leaves the live one untouched. Both
 * frame formats are checked for their header bytes first and then go through decodeFrame, whose
 * result of 0 means that no PCM was produced.
 */
#include "device/msbc.h"

#include "base/logging.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <cstring>
#include <memory>

MsbcDecoder::MsbcDecoder()
{
    // The init call clears the whole sbc_t, so the byte order has to be set after it.
    sbc_init_msbc(&m_sbc, 0);
    m_sbc.endian = SBC_LE;
}

MsbcDecoder::~MsbcDecoder()
{
    sbc_finish(&m_sbc);
}

void MsbcDecoder::reset()
{
    // libsbc's reinit clears the mSBC mode once a frame has been decoded,
    // so the decoder is set up anew.
    sbc_finish(&m_sbc);
    sbc_init_msbc(&m_sbc, 0);
    m_sbc.endian = SBC_LE;
    m_lastSamples = 0;
}

int MsbcDecoder::decodeFrame(const char* msbc, char* out)
{
    size_t written = 0;
    // sbc_decode returns the bytes consumed, or a negative error, and reports the output size in
    // written: 240 bytes make 120 samples. A failure leaves m_lastSamples at the previous frame's
    // count.
    const ssize_t used = sbc_decode(&m_sbc, msbc, kMsbcPaddedBytes, out, kMsbcPcmBytes, &written);
    const int samples = used > 0 ? int(written / 2) : 0;
    if (samples <= 0) {
        qDebug() << "decoder fail !!\r\n";
        return 0;
    }
    m_lastSamples = samples;
    return samples * 2;
}

MsbcDecoder* msbcDecoder()
{
    // The static keeps ownership, so callers must not delete the pointer. Only its creation is
    // thread-safe; the decoder has no lock.
    static const std::shared_ptr<MsbcDecoder> shared = std::make_shared<MsbcDecoder>();
    return shared.get();
}

namespace {

// Second H2 synchronisation byte: low nibble 8 (0x08, 0x38, 0xC8, 0xF8).
bool isH2Sequence(char b)
{
    return (static_cast<unsigned char>(b) & 0x0F) == 0x08;
}

} // namespace

short decodeHidAudioFrame(MsbcDecoder& decoder, const char* frame, int length, char* out)
{
    qCDebug(lcPacket) << "decodeHiddata：c: " << 4;
    // The minimum is 3 + 58 = 61 bytes; a 60-byte frame gives 0 before any byte is read.
    if (!frame || length < kHidAudioMsbcOffset + kMsbcPaddedBytes)
        return 0;
    if (frame[1] != 0x01 || !isH2Sequence(frame[2]))
        return 0;
    return short(decoder.decodeFrame(frame + kHidAudioMsbcOffset, out));
}

short decodeHidAudioFrame(const char* frame, int length, char* out)
{
    return decodeHidAudioFrame(*msbcDecoder(), frame, length, out);
}

short decodeBleAudioFrames(MsbcDecoder& decoder, const char* frame, int length, char* out)
{
    if (!frame)
        return 0;
    int produced = 0;
    // Sub-frame 3 starts at 184 and needs 184 + 2 + 58 = 244 bytes, so its unread last byte may be
    // absent. A 200-byte frame stops after three sub-frames, at most 720 PCM bytes.
    for (int i = 0; i < kBleSubFrames; ++i) {
        const int offset = 1 + kBleSubFrameBytes * i;
        // Tag, H2 byte and the 58 mSBC bytes must lie within the frame.
        if (offset + 2 + kMsbcPaddedBytes > length)
            break;
        const char tag = frame[offset];
        if ((tag != 1 && tag != 2) || !isH2Sequence(frame[offset + 1]))
            break;
        // A failed decode adds 0, so the next sub-frame's PCM closes up to the previous one with
        // no gap left for the lost part.
        produced += decoder.decodeFrame(frame + offset + 2, out + produced);
    }
    return short(produced);
}

short decodeBleAudioFrames(const char* frame, int length, char* out)
{
    return decodeBleAudioFrames(*msbcDecoder(), frame, length, out);
}

bool decodeSoundFile()
{
    return decodeSoundFile(QStringLiteral("sound.bin"), QStringLiteral("soundbin.wav"));
}

bool decodeSoundFile(const QString& inputPath, const QString& outputPath)
{
    MsbcDecoder decoder;
    QFile::remove(outputPath);
    QFile output(outputPath);
    // The output is created before the input is tried, so a missing capture still leaves an empty
    // file and counts as success.
    if (!output.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qWarning() << "decodeSoundFile: cannot open output:" << output.errorString();
        return false;
    }
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return true;  // nothing captured: an empty result

    char record[64];
    char pcm[kMsbcPcmBytes];
    // A trailing piece shorter than 64 bytes ends the loop and is dropped. Records with other
    // header bytes are skipped, but one that fails to decode ends the run with false, and the PCM
    // written so far stays in the file.
    while (input.read(record, sizeof record) == qint64(sizeof record)) {
        if (record[1] != 0x01 || !isH2Sequence(record[2]))
            continue;
        const int n = decoder.decodeFrame(record + kHidAudioMsbcOffset, pcm);
        if (n == 0)
            return false;
        if (output.write(pcm, n) != n) {
            qWarning() << "decodeSoundFile: write failed:" << output.errorString();
            return false;
        }
    }
    return output.flush();
}

QByteArray wavHeader(int dataBytes, int channels, int sampleRate, int bitsPerSample)
{
    char p[44] = {};
    auto put32 = [&](int offset, quint32 v) { qToLittleEndian<quint32>(v, p + offset); };
    auto put16 = [&](int offset, quint16 v) { qToLittleEndian<quint16>(v, p + offset); };
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36 plus the data, so 240 bytes of
    // PCM give 276.
    put32(4, quint32(dataBytes) + 36);
    std::memcpy(p + 8, "WAVE", 4);
    std::memcpy(p + 12, "fmt ", 4);
    put32(16, 16);
    put16(20, 1);
    put16(22, quint16(channels));
    put32(24, quint32(sampleRate));
    // Bytes per second, multiplied out before the division: 1 * 16000 * 16 / 8 = 32000. The block
    // size below is 1 * 16 / 8 = 2.
    put32(28, quint32(channels) * quint32(sampleRate) * quint32(bitsPerSample) / 8);
    put16(32, quint16(channels * bitsPerSample / 8));
    put16(34, quint16(bitsPerSample));
    std::memcpy(p + 36, "data", 4);
    put32(40, quint32(dataBytes));
    return QByteArray(p, sizeof p);
}

bool pcmToWav(const QString& inputPath, const QString& outputPath, int channels, int sampleRate,
              int bitsPerSample)
{
    QFile input(inputPath);
    const bool inputOpen = input.open(QIODevice::ReadOnly);
    QFile output(outputPath);
    // Opened even when the input failed, so an existing output file is emptied in that case too.
    const bool outputOpen = output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!inputOpen || !outputOpen) {
        qWarning() << "pcmToWav: cannot open" << (inputOpen ? outputPath : inputPath);
        return false;
    }
    const QByteArray data = input.readAll();
    // readAll has no error result of its own; a size that differs from the file's reveals a short
    // read.
    if (data.size() != input.size()) {
        qWarning() << "pcmToWav: read failed:" << input.errorString();
        return false;
    }
    const QByteArray header = wavHeader(data.size(), channels, sampleRate, bitsPerSample);
    const bool written = output.write(header) == header.size() && output.write(data) == data.size() && output.flush();
    if (!written) {
        qWarning() << "pcmToWav: write failed:" << output.errorString();
        return false;
    }
    output.close();
    // Closing can fail as well, so the error state is read only afterwards.
    return output.error() == QFileDevice::NoError;
}
