#pragma once
#include <QByteArray>
#include <QScopedPointer>
#include <QWidget>

#include <deque>

// Draws the mouse's live microphone signal as a line: a sliding window of the
// most recent PCM samples (16 kHz, signed 16-bit, mono). The wheel zooms, a
// drag with the left button pans.
class WaveformWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaveformWidget(QWidget* parent = nullptr);
    ~WaveformWidget() override;

    // The window holds at most this many samples (four mSBC frames).
    static constexpr int kWindowSamples = 480;
    // Samples in one decoded mSBC frame.
    static constexpr int kFrameSamples = 120;

    const std::deque<qint16>& samples() const;
    double scale() const;
    double offset() const;

public slots:
    // One chunk of the device's decoded audio: 240 bytes (one frame) slide
    // the window, 960 bytes (four frames) replace it, other sizes are
    // ignored.
    void appendChunk(const QByteArray& pcm);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Private;
    QScopedPointer<Private> d;
};
