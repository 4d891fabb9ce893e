#pragma once
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

// Plays the pictures of a folder, in the name order of their files, as a
// looping animation: each repaint shows the next frame; a 50 ms timer
// repaints. A frame is read and scaled at its first showing and kept.
class CWidgetAE : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetAE(const QString& folder = QString(), QWidget* parent = nullptr);

    void setDir(const QString& folder);
    void setFrameSize(const QSize& size);
    void start();
    void stop();

    bool isRunning() const { return m_timerId != 0; }
    int timerId() const { return m_timerId; }
    int currentIndex() const { return m_index; }
    QStringList framePaths() const { return m_frames; }
    QSize frameSize() const { return m_frameSize; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& scaledFrame(int index);

    QSize m_frameSize;
    QString m_folder;
    QStringList m_frames;
    QVector<QImage> m_scaled;   // the frames read and scaled to m_scaledSize
    QVector<bool> m_loaded;
    QSize m_scaledSize;
    int m_index = 0;
    int m_timerId = 0;
};
