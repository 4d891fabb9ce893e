#pragma once
#include <QByteArray>
#include <QObject>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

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

    // Null until the first data or play.
    QMediaPlayer* player() const { return m_player; }
    QBuffer* buffer() const { return m_buffer; }

private:
    void ensurePlayer();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;  // made with the default format, not used for playback
    QBuffer* m_buffer = nullptr;
};
