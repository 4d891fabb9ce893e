/*
 * Plays a raw PCM file through a push-mode sink on a worker thread. Starting the thread runs the
 * playback and emits its return string as the result. The whole file is read into memory, then
 * written piece by piece as the sink frees room, and the sink is closed once its buffer has
 * drained. The stop flag is atomic and ends either loop, but the file name, sink factory and stall
 * limit are plain members, so set them before the thread starts.
 */
#include "device/playpcmaudio.h"

#include "device/audiobackend.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

const QString PlayPcmAudio::kSucceed = QStringLiteral("succeed.");
const QString PlayPcmAudio::kOpenFailed = QStringLiteral("Error: (文件打开失败!   )");
const QString PlayPcmAudio::kFormatUnsupported = QStringLiteral("Error: (输出设备不支持该格式，不能播放音频。)");
const QString PlayPcmAudio::kOutputFailed = QStringLiteral("Error: (音频输出失败)");

namespace {

constexpr int kBytesPerMs = 32;  // 16000 Hz * 2 bytes

} // namespace

std::unique_ptr<PcmSink> defaultPcmSink()
{
    AudioBackend::Backend* backend = AudioBackend::backend();
    return backend ? backend->defaultPcmSink() : nullptr;
}

PlayPcmAudio::PlayPcmAudio(QObject* parent) : QThread(parent)
{
}

PlayPcmAudio::~PlayPcmAudio()
{
    m_stop = true;
    // The playback loop checks the flag at least every period; the bound
    // only guards against an output that blocks in a call.
    if (!wait(5000))
        qWarning() << "PlayPcmAudio: playback thread did not end";
}

void PlayPcmAudio::run()
{
    m_stop = false;
    emit resultReady(playPcmFile());
}

QString PlayPcmAudio::playPcmFile()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return kOpenFailed;

    std::unique_ptr<PcmSink> sink = m_sinkFactory ? m_sinkFactory() : defaultPcmSink();
    if (!sink || !sink->open()) {
        qDebug() << "[. 输出设备不支持该格式，不能播放音频 .]";
        file.close();
        if (sink)
            sink->close();
        return kFormatUnsupported;
    }
    const QByteArray pcm = file.readAll();
    file.close();

    // A sink reporting a period of 0 or less still gets 32-byte pieces, so each write can make
    // progress.
    const int period = std::max(sink->periodSize(), kBytesPerMs);
    // A 640-byte period is 20 ms of audio and gives a 10 ms nap; under 64 bytes the division
    // yields 0, raised to 1 so the loop does not spin.
    const unsigned long napMs = std::max<unsigned long>(1, period / kBytesPerMs / 2);
    qint64 pos = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (pos < pcm.size() && !m_stop) {
        if (sink->failed()) {
            sink->close();
            return kOutputFailed;
        }
        if (sink->bytesFree() >= period) {
            const qint64 n = sink->write(pcm.constData() + pos, std::min<qint64>(period, pcm.size() - pos));
            if (n < 0) {
                sink->close();
                return kOutputFailed;
            }
            // A partial write advances by the bytes taken; 0 falls through to the stall check and
            // the nap, as if there were no room.
            if (n > 0) {
                pos += n;
                sinceProgress.restart();
                continue;
            }
        }
        // The clock restarts at each accepted write, so the limit bounds one unbroken stall, not
        // the length of the recording.
        if (sinceProgress.elapsed() > m_stallLimitMs) {
            qWarning() << "PlayPcmAudio: the output took nothing for" << m_stallLimitMs << "ms";
            sink->close();
            return kOutputFailed;
        }
        QThread::msleep(napMs);
    }
    // The output keeps what it buffered until it has played it.
    QElapsedTimer draining;
    draining.start();
    // The buffer's playing time plus one second: 6400 bytes allow 200 + 1000 = 1200 ms. Without
    // the bound, a sink that never reports itself empty would hold the thread.
    const qint64 drainLimit = sink->bufferSize() / kBytesPerMs + 1000;
    while (!m_stop && !sink->failed() && sink->bytesFree() < sink->bufferSize() && draining.elapsed() < drainLimit)
        QThread::msleep(napMs);
    sink->close();
    return kSucceed;
}
