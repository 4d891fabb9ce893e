#pragma once
#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// Where PlayPcmAudio writes: an audio output in push mode. The real one is
// the default Qt Multimedia output; tests give their own.
class PcmSink
{
public:
    virtual ~PcmSink() = default;
    // False when the output cannot take 16 kHz, 16-bit, mono PCM.
    virtual bool open() = 0;
    virtual int periodSize() const = 0;
    virtual int bufferSize() const = 0;
    virtual int bytesFree() const = 0;
    // Bytes taken, or -1 on an error of the output.
    virtual qint64 write(const char* data, qint64 size) = 0;
    virtual bool failed() const = 0;
    virtual void close() = 0;
};

// Plays the raw recording "sound.pcm" (working directory) on its own thread
// and reports the outcome with resultReady: "succeed.", "Error: (文件打开失败!   )"
// or "Error: (输出设备不支持该格式，不能播放音频。)".
//
// Pieces are written as the output has room for them; while it has none the
// thread sleeps about half a period instead of polling. A stalled or failing
// output ends the playback with an error, and the object stops and joins the
// thread when destroyed.
class PlayPcmAudio : public QThread
{
    Q_OBJECT
public:
    using SinkFactory = std::function<std::unique_ptr<PcmSink>()>;

    explicit PlayPcmAudio(QObject* parent = nullptr);
    ~PlayPcmAudio() override;

    QString playPcmFile();

    // The file to play (default "sound.pcm"), the output (default: the
    // system's default audio output) and how long an output may take no
    // byte before the playback gives up.
    void setFileName(const QString& name) { m_fileName = name; }
    void setSinkFactory(SinkFactory factory) { m_sinkFactory = std::move(factory); }
    void setStallLimit(int ms) { m_stallLimitMs = ms; }

    // Ends a running playback early (also done by the destructor).
    void stop() { m_stop = true; }

    static const QString kSucceed;
    static const QString kOpenFailed;
    static const QString kFormatUnsupported;
    static const QString kOutputFailed;

signals:
    void resultReady(QString result);

protected:
    void run() override;

private:
    QString m_fileName = QStringLiteral("sound.pcm");
    SinkFactory m_sinkFactory;
    int m_stallLimitMs = 3000;
    std::atomic<bool> m_stop{false};
};

// The default audio output in push mode for the program's PCM format; null
// when the audio output is unavailable.
std::unique_ptr<PcmSink> defaultPcmSink();
