// The audio output's part that uses Qt Multimedia (see audiobackend.h):
// built as the module libtavrik-audio.so, loaded with the first playback.
#include "device/audiobackend.h"
#include "device/playpcmaudio.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QMediaContent>
#include <QMediaPlayer>

namespace {

// One second is 16000 samples of 2 bytes on one channel, 32000 bytes, so 100 ms take 3200.
// QtPcmSink uses this both to ask the device and to open it, so the two cannot differ.
QAudioFormat pcmFormat()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setSampleSize(16);
    format.setChannelCount(1);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

// Push-mode output: the caller writes PCM bytes as bytesFree allows. The size queries, write and
// failed use the output without a check, so they need a successful open and must not follow close.
class QtPcmSink : public PcmSink
{
public:
    bool open() override
    {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        if (device.isNull() || !device.isFormatSupported(pcmFormat()))
            return false;
        m_output = std::make_unique<QAudioOutput>(device, pcmFormat());
        m_device = m_output->start();
        return m_device != nullptr && m_output->error() == QAudio::NoError;
    }
    int periodSize() const override { return m_output->periodSize(); }
    int bufferSize() const override { return m_output->bufferSize(); }
    int bytesFree() const override { return m_output->bytesFree(); }
    qint64 write(const char* data, qint64 size) override { return m_device->write(data, size); }
    // An underrun is left out on purpose of the list: it only means that data came too late, and
    // playback can go on.
    bool failed() const override
    {
        return m_output->error() == QAudio::OpenError || m_output->error() == QAudio::IOError
            || m_output->error() == QAudio::FatalError;
    }
    // Works without a prior open and a second time as well. The device belongs to the output, so
    // its pointer is cleared once the output is gone.
    void close() override
    {
        if (m_output)
            m_output->stop();
        m_output.reset();
        m_device = nullptr;
    }

private:
    std::unique_ptr<QAudioOutput> m_output;
    QIODevice* m_device = nullptr;
};

class MediaPlayer : public AudioBackend::MediaPlayer
{
public:
    explicit MediaPlayer(std::function<void()> stopped)
        : m_player(new QMediaPlayer),
          // Made with the default format, as the player has always had it;
          // not used for playback.
          m_output(new QAudioOutput(QAudioFormat()))
    {
        // Runs on a change to the stopped state, whether by stop or at the end of the media;
        // pausing does not call back.
        QObject::connect(m_player, &QMediaPlayer::stateChanged, m_player,
                         [stopped = std::move(stopped)](QMediaPlayer::State state) {
                             if (state == QMediaPlayer::StoppedState && stopped)
                                 stopped();
                         });
    }
    ~MediaPlayer() override
    {
        // Stopping a player that is still active can call the stopped callback from here, so what
        // the callback uses must still exist at this point.
        m_player->stop();
        delete m_player;
        delete m_output;
    }
    // The player reads from file during playback without owning it, so the caller keeps it open
    // and alive that long.
    void setSource(QIODevice* file) override { m_player->setMedia(QMediaContent(), file); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { m_player->stop(); }

private:
    QMediaPlayer* m_player;
    QAudioOutput* m_output;
};

class Backend : public AudioBackend::Backend
{
public:
    std::unique_ptr<PcmSink> defaultPcmSink() override { return std::make_unique<QtPcmSink>(); }
    std::unique_ptr<AudioBackend::MediaPlayer> mediaPlayer(std::function<void()> stopped) override
    {
        return std::make_unique<MediaPlayer>(std::move(stopped));
    }
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name in the loaded module.
// The one instance stays the module's own: callers must not delete it.
extern "C" Q_DECL_EXPORT AudioBackend::Backend* tavrikAudioBackend()
{
    static Backend backend;
    return &backend;
}
