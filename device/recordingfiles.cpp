#include "device/recordingfiles.h"

#include "device/deliveryscope.h"
#include "device/frameprotocol.h"
#include "device/msbc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

const QString kSoundBin = QStringLiteral("sound.bin");
const QString kSoundPcm = QStringLiteral("sound.pcm");

// Appends bytes to a capture file. The capture files stay open while audio
// comes; the bytes wait in the file's buffer until the next flush.
void appendToFile(QFile& file, const QByteArray& bytes)
{
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qDebug() << "open failed" << file.errorString();
        return;
    }
    file.write(bytes);
}

} // namespace

RecordingFiles::RecordingFiles(QObject* parent) : QObject(parent)
{
    m_chunk = QByteArray(m_chunkBytes, '\0');
    m_soundBin.setFileName(kSoundBin);
    m_soundPcm.setFileName(kSoundPcm);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &RecordingFiles::flushCaptureFiles);
}

RecordingFiles::~RecordingFiles()
{
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
    m_soundBin.close();
    m_soundPcm.close();
}

void RecordingFiles::setChunkBytes(int bytes)
{
    m_chunkBytes = qMax(bytes, kBleAudioMaxPcmBytes);
    m_chunk = QByteArray(m_chunkBytes, '\0');
    m_chunkCount = 0;
}

void RecordingFiles::begin()
{
    // A new recording starts new files.
    m_soundPcm.close();
    m_soundBin.close();
    m_soundPcm.setFileName(kSoundPcm);
    QFile::remove(kSoundPcm);
    m_soundBin.setFileName(kSoundBin);
    QFile::remove(kSoundBin);
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
    QDir folder(m_chunkFolder);
    if (folder.exists() && !folder.removeRecursively())
        qDebug() << "remove failed" << m_chunkFolder;
    if (!QDir().mkpath(m_chunkFolder))
        qDebug() << "create failed" << m_chunkFolder;
    m_chunkNames.clear();
    m_chunkActive = m_chunking;
    if (m_chunkActive && !openChunkFile(0)) {
        qDebug() << "open file failed, reopen";
        openChunkFile(0);
    }
    m_chunkCount = 0;
    m_chunk.fill('\0');
    m_recording = true;
}

void RecordingFiles::flushCaptureFiles()
{
    m_flushTimer.stop();
    if (m_soundBin.isOpen())
        m_soundBin.flush();
    if (m_soundPcm.isOpen())
        m_soundPcm.flush();
}

// At the end of a delivery: the first packets after a flush are written at
// once, the next ones when kFlushMs have passed since, or by the timer when
// no packet comes by then.
void RecordingFiles::flushIfDue()
{
    // The timer runs from a write until the files are written again.
    if (m_flushTimer.isActive() && m_sinceFlush.elapsed() < kFlushMs)
        return;
    flushCaptureFiles();
    m_sinceFlush.start();
    // Rides on the packets; fires only when they stop.
    m_flushTimer.start(kFlushMs + kFlushMs / 4);
}

void RecordingFiles::end()
{
    flushCaptureFiles();
    if (m_chunkActive)
        finishChunk(-1);
    m_chunkActive = false;
    m_chunking = false;
    m_recording = false;
}

void RecordingFiles::appendAudio(const QByteArray& frame, const QByteArray& pcm)
{
    m_audioSinceResponse = true;
    appendToFile(m_soundBin, frame);
    appendToFile(m_soundPcm, pcm);
    DeliveryScope::atEnd(this, [this] { flushIfDue(); });

    if (m_chunkActive) {
        const int n = pcm.size();
        // A chunk closes at the first packet that would not fit in it.
        if (m_chunkCount > 0 && m_chunkCount + n > m_chunkBytes) {
            finishChunk(m_chunkNames.size());
            if (!openChunkFile(m_chunkNames.size()))
                qDebug() << "open failed" << m_chunkFile.errorString();
        }
        const int take = qMin(n, m_chunkBytes - m_chunkCount);
        memcpy(m_chunk.data() + m_chunkCount, pcm.constData(), size_t(take));
        m_chunkCount += take;
    }
}

void RecordingFiles::answerArrived(const QString& model, int linkModel)
{
    flushCaptureFiles();
    // Answers during a recording (battery polling over the receiver goes on)
    // leave the file to the first answer after it, instead of rewriting the
    // whole recording every few seconds.
    if (m_recording)
        return;
    if (m_audioSinceResponse)
        writeRecordFile(model, linkModel);
    m_audioSinceResponse = false;
}

void RecordingFiles::linkLost(const QString& model, int linkModel)
{
    if (m_recording)
        end();
    answerArrived(model, linkModel);
}

void RecordingFiles::removeRecordFile()
{
    if (!m_lastRecordFile.isEmpty() && QFileInfo::exists(m_lastRecordFile))
        QFile::remove(m_lastRecordFile);
}

void RecordingFiles::writeRecordFile(const QString& model, int linkModel)
{
    removeRecordFile();
    QString link;
    if (linkModel == 2)
        link = QStringLiteral("Ble1");
    else if (linkModel == 3)
        link = QStringLiteral("Ble2");
    else if (FrameProtocol::isReceiverLinkModel(linkModel))
        link = QStringLiteral("Hid");
    const QString name = QStringLiteral("record%1_%2_%3_%4.wav")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")),
                                  FrameProtocol::safeModelText(model), link,
                                  QCoreApplication::applicationVersion());
    qDebug() << name;
    if (!pcmToWav(kSoundPcm, name, 1, 16000, 16))
        qDebug() << "open failed" << name;
    m_lastRecordFile = name;
}

QString RecordingFiles::chunkName(int index) const
{
    return m_chunkFolder + QStringLiteral("/soundTmp") + QString::number(index) + QStringLiteral(".wav");
}

bool RecordingFiles::openChunkFile(int index)
{
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
    m_chunkFile.setFileName(chunkName(index));
    return m_chunkFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Writes the collected PCM as the chunk numbered by the names so far. num is
// the number sent with audioWavFile: the chunk's index, or -1 for the last
// chunk of a recording, which is always announced so that a consumer never
// waits for it in vain.
void RecordingFiles::finishChunk(int num)
{
    const int index = m_chunkNames.size();
    const QString name = chunkName(index);
    if (!m_chunkFile.isOpen() && !openChunkFile(index)) {
        qDebug() << "open file failed, reopen";
        openChunkFile(index);
    }
    bool written = false;
    if (m_chunkFile.isOpen()) {
        written = m_chunkFile.write(wavHeader(m_chunkCount, 1, 16000, 16)) == 44
            && m_chunkFile.write(m_chunk.constData(), m_chunkCount) == m_chunkCount;
        m_chunkFile.close();
    }
    if (!written)
        qDebug() << "open failed" << m_chunkFile.errorString();
    if (written || num < 0) {
        m_chunkNames << name;
        emit audioWavFile(name, num < 0 ? -1 : index);
    }
    m_chunkCount = 0;
    m_chunk.fill('\0');
}
