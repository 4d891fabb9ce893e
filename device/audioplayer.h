#pragma once
#include <QByteArray>
#include <QObject>

#include <memory>

class QBuffer;
namespace AudioBackend { class MediaPlayer; }

// Plays a whole audio file held in memory (a stored meeting's WAV bytes).
// A stop rewinds: the next play starts from the beginning. The media player
// is made with the first data or play (it connects to the sound server).
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    void setAudioData(const QByteArray& data);
    void play();
    void pause();
    void stop();

    QBuffer* buffer() const { return m_buffer; }

private:
    // False when the audio output is unavailable.
    bool ensurePlayer();

    std::unique_ptr<AudioBackend::MediaPlayer> m_player;
    QBuffer* m_buffer = nullptr;
};
