#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

// Plays the pictures of a folder, in the name order of their files, as a
// looping animation: each repaint shows the next frame; a frame is due every
// 50 ms. A frame is read and scaled at its first showing and kept.
//
// The frame timer wakes the thread only when nothing else does: while the
// widget is shown, a frame due within kEarlyMs is drawn when the thread's
// event loop is about to sleep anyway (during a recording the receiver's
// audio wakes it every 15 ms). The next frame stays due 50 ms after the
// last one was due, so the rate holds at 20 frames a second.
class CWidgetAE : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetAE(const QString& folder = QString(), QWidget* parent = nullptr);

    void setDir(const QString& folder);
    void setFrameSize(const QSize& size);
    void start();
    void stop();

    static constexpr int kFrameMs = 50;
    static constexpr int kEarlyMs = 16;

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
    void frameIfDueSoon();
    void nextFrame(bool paintNow = false);
    void armTimer();

    QSize m_frameSize;
    QString m_folder;
    QStringList m_frames;
    QVector<QImage> m_scaled;   // the frames read and scaled to m_scaledSize
    QVector<bool> m_loaded;
    QSize m_scaledSize;
    int m_index = 0;
    int m_timerId = 0;
    QElapsedTimer m_clock;
    qint64 m_nextDue = 0; // on m_clock
};
