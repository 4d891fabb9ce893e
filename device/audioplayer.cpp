#include "device/audioplayer.h"

#include <QAudioFormat>
#include <QAudioOutput>
#include <QBuffer>
#include <QDebug>
#include <QMediaContent>
#include <QMediaPlayer>

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent),
      m_buffer(new QBuffer(this))
{
}

void AudioPlayer::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(QAudioFormat(), this);
    // At the end of the data (or a stop) the buffer closes, so the next play
    // opens it again from the start.
    connect(m_player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State state) {
        if (state == QMediaPlayer::StoppedState && m_buffer->isOpen())
            m_buffer->close();
    });
}

AudioPlayer::~AudioPlayer()
{
    if (m_player)
        m_player->stop();
}

void AudioPlayer::setAudioData(const QByteArray& data)
{
    ensurePlayer();
    m_player->stop();
    if (m_buffer->isOpen())
        m_buffer->close();
    m_buffer->setData(data);
    m_player->setMedia(QMediaContent(), m_buffer);
}

void AudioPlayer::play()
{
    if (m_buffer->size() > 0 && !m_buffer->isOpen() && !m_buffer->open(QIODevice::ReadOnly))
        qWarning() << "Failed to open buffer";
    ensurePlayer();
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
