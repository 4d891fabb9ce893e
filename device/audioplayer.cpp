#include "device/audioplayer.h"

#include "device/audiobackend.h"

#include <QBuffer>
#include <QDebug>

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent),
      m_buffer(new QBuffer(this))
{
}

bool AudioPlayer::ensurePlayer()
{
    if (m_player)
        return true;
    AudioBackend::Backend* backend = AudioBackend::backend();
    if (!backend)
        return false;
    // At the end of the data (or a stop) the buffer closes, so the next play
    // opens it again from the start.
    m_player = backend->mediaPlayer([this] {
        if (m_buffer->isOpen())
            m_buffer->close();
    });
    return true;
}

AudioPlayer::~AudioPlayer()
{
    // The player stops before the buffer it reads goes.
    m_player.reset();
}

void AudioPlayer::setAudioData(const QByteArray& data)
{
    if (m_player)
        m_player->stop();
    if (m_buffer->isOpen())
        m_buffer->close();
    m_buffer->setData(data);
    if (ensurePlayer())
        m_player->setSource(m_buffer);
}

void AudioPlayer::play()
{
    if (m_buffer->size() > 0 && !m_buffer->isOpen() && !m_buffer->open(QIODevice::ReadOnly))
        qWarning() << "Failed to open buffer";
    if (ensurePlayer())
        m_player->play();
}

void AudioPlayer::pause()
{
    if (m_player)
        m_player->pause();
}

void AudioPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
