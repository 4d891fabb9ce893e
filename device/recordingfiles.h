#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The files a recording leaves in the working directory: "sound.bin" (the
// audio frames as received), "sound.pcm" (their PCM), WAV chunks of six
// seconds in "wavfileTmp" when chunking is on, and the record WAV of the last
// recording, written at the mouse's first answer after its audio. A file that
// cannot be written is logged; the audio path goes on.
//
// While audio comes (about 133 packets a second) the capture files' bytes
// reach the system at most kFlushMs apart, not at every packet: the files
// are whole when the recording ends, at every answer of the mouse (the
// record WAV is made from them then), when the link goes and kFlushMs after
// the last packet; while a recording runs they are at most kFlushMs behind.
class RecordingFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int kChunkBytes = 192000;   // six seconds of PCM
    static constexpr int kFlushMs = 200;

    explicit RecordingFiles(QObject* parent = nullptr);
    ~RecordingFiles() override;

    // Size of a chunk's PCM; at least one Bluetooth LE packet (960 bytes).
    void setChunkBytes(int bytes);
    int chunkBytes() const { return m_chunkBytes; }
    // Chunks on or off for the next recording; the end of a recording
    // switches them off.
    void setChunking(bool on) { m_chunking = on; }
    bool chunking() const { return m_chunking; }

    // A recording starts: the capture files of the last one are deleted, the
    // chunk folder is emptied and, with chunking on, the first chunk opened.
    void begin();
    // One audio packet: the frame as received and its PCM (may be empty).
    void appendAudio(const QByteArray& frame, const QByteArray& pcm);
    // The recording stops: the last chunk is written and announced with -1.
    void end();
    // An answer of the mouse. The first one after the audio of a finished
    // recording writes "sound.pcm" as the record WAV, named after the model
    // and the link model, and deletes the previous record WAV.
    void answerArrived(const QString& model, int linkModel);
    // The link went away: no answer will come. A recording still running
    // ends (its last chunk is announced) and the record WAV of the audio
    // that arrived is written now.
    void linkLost(const QString& model, int linkModel);
    // Deletes the last record WAV (at shutdown).
    void removeRecordFile();

    bool isRecording() const { return m_recording; }
    QString lastRecordFile() const { return m_lastRecordFile; }
    QStringList chunkNames() const { return m_chunkNames; }
    QString chunkFolder() const { return m_chunkFolder; }

signals:
    // A finished chunk; num is its index, -1 for the last one of a recording.
    void audioWavFile(QString fileName, int num);

private:
    void writeRecordFile(const QString& model, int linkModel);
    void flushCaptureFiles();
    void flushIfDue();
    bool openChunkFile(int index);
    void finishChunk(int num);
    QString chunkName(int index) const;

    bool m_chunking = false;
    bool m_chunkActive = false;  // this recording writes chunks
    QString m_chunkFolder = QStringLiteral("wavfileTmp");
    QStringList m_chunkNames;
    QFile m_chunkFile;
    QByteArray m_chunk;          // fixed capacity m_chunkBytes
    int m_chunkCount = 0;
    int m_chunkBytes = kChunkBytes;

    bool m_audioSinceResponse = false;
    bool m_recording = false;    // between begin and end
    QString m_lastRecordFile;
    QFile m_soundBin;
    QFile m_soundPcm;
    QElapsedTimer m_sinceFlush;  // since the last write at the end of a delivery
    QTimer m_flushTimer;         // writes the last packets when no more come
};
