#pragma once
#include <QSize>
#include <QStringList>
#include <QWidget>

// Plays the pictures of a folder, in the name order of their files, as a
// looping animation: each repaint shows the next frame; a 50 ms timer
// repaints.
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
    QSize m_frameSize;
    QString m_folder;
    QStringList m_frames;
    int m_index = 0;
    int m_timerId = 0;
};
