#pragma once
#include <QByteArray>
#include <QString>

#include <sbc/sbc.h>

// mSBC decoding of the mouse's voice frames and the WAV files made of the
// decoded PCM (16000 Hz, 16-bit signed little-endian, one channel).

// Sizes of the audio units.
constexpr int kMsbcFrameBytes = 57;          // one mSBC frame, sync byte 0xAD
constexpr int kMsbcPaddedBytes = 58;         // the frame and its pad byte
constexpr int kMsbcPcmBytes = 240;           // 120 samples of one frame
constexpr int kPcmBytesPerSecond = 32000;
constexpr int kHidAudioMsbcOffset = 3;       // mSBC bytes in a receiver audio frame
constexpr int kBleSubFrameBytes = 61;        // tag, H2 byte, 58 mSBC bytes, one unread byte
constexpr int kBleSubFrames = 4;
constexpr int kBleAudioMaxPcmBytes = kBleSubFrames * kMsbcPcmBytes;

// One libsbc decoder in its mSBC configuration. It keeps filter state from
// frame to frame, so one stream uses one decoder.
class MsbcDecoder
{
public:
    MsbcDecoder();
    ~MsbcDecoder();
    MsbcDecoder(const MsbcDecoder&) = delete;
    MsbcDecoder& operator=(const MsbcDecoder&) = delete;

    // Decodes one padded mSBC frame (58 bytes) into out, which holds
    // kMsbcPcmBytes. Returns the PCM bytes written: 240, or 0 when the frame
    // does not decode (logged).
    int decodeFrame(const char* msbc, char* out);

    // Forgets the filter state, e.g. before a new recording.
    void reset();

    // Samples of the last decoded frame, 0 before the first one.
    int lastSampleCount() const { return m_lastSamples; }

private:
    sbc_t m_sbc;
    int m_lastSamples = 0;
};

// The process-wide decoder of the live audio path, created on first use.
MsbcDecoder* msbcDecoder();

// Decodes one receiver audio frame of the given length (the 64-byte report
// without its report id). Returns the PCM bytes written to out (0 or 240);
// out must hold 240 bytes. Frames too short for their mSBC bytes give 0.
short decodeHidAudioFrame(const char* frame, int length, char* out);
short decodeHidAudioFrame(MsbcDecoder& decoder, const char* frame, int length, char* out);

// Decodes one Bluetooth LE audio frame of the given length: up to four
// sub-frames at offsets 1, 62, 123, 184. Returns the PCM bytes written to
// out (0 to 960); out must hold 960 bytes. A sub-frame with a wrong header
// ends the frame; one that does not decode is skipped without losing the
// others.
short decodeBleAudioFrames(const char* frame, int length, char* out);
short decodeBleAudioFrames(MsbcDecoder& decoder, const char* frame, int length, char* out);

// Decodes the raw receiver capture "sound.bin" (64-byte reports) of the
// working directory into the headerless PCM file "soundbin.wav".
bool decodeSoundFile();
bool decodeSoundFile(const QString& inputPath, const QString& outputPath);

// The canonical 44-byte RIFF WAVE header of PCM data.
QByteArray wavHeader(int dataBytes, int channels, int sampleRate, int bitsPerSample);

// Writes the WAV header and the whole input file into the output file.
// False when either file cannot be opened or a write fails.
bool pcmToWav(const QString& inputPath, const QString& outputPath, int channels, int sampleRate,
              int bitsPerSample);
