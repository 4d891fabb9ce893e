#pragma once
#include <QElapsedTimer>

// Keeps the audio a link passes on near the rate the mouse speaks: at most
// twice real time, with a few seconds' allowance for the backlog after a
// stall. A link that floods faster (a fault: the mouse cannot speak faster
// than it does) has the excess dropped, so that what the recognisers queue
// grows no faster than in a normal recording. Amounts are PCM bytes
// (16 kHz, 16-bit, mono).
class AudioRateGuard
{
public:
    static constexpr int kRateFactor = 2;
    static constexpr int kBytesPerMs = 32;
    static constexpr double kAllowanceBytes = 3000.0 * kBytesPerMs;   // three seconds

    AudioRateGuard();

    // Audio of this many PCM bytes arrives: true to pass it on, false to
    // drop it.
    bool admit(int pcmBytes);
    // A new recording: the full allowance again. Returns the packets
    // dropped since the last reset.
    int reset();
    int dropped() const { return m_dropped; }

private:
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    double m_budget = kAllowanceBytes;
    int m_dropped = 0;
};
