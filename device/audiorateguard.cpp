/*
 * A token bucket: elapsed time refills the budget up to the allowance, and each admitted packet
 * spends its size.
 */
#include "device/audiorateguard.h"

#include <QtGlobal>

AudioRateGuard::AudioRateGuard()
{
    m_clock.start();
}

bool AudioRateGuard::admit(int pcmBytes)
{
    const qint64 now = m_clock.elapsed();
    // 100 ms since the last call add 6400 bytes.
    m_budget = qMin(kAllowanceBytes, m_budget + double(now - m_lastMs) * kBytesPerMs * kRateFactor);
    m_lastMs = now;
    if (m_budget < pcmBytes) {
        ++m_dropped;
        return false;
    }
    m_budget -= pcmBytes;
    return true;
}

int AudioRateGuard::reset()
{
    const int dropped = m_dropped;
    m_lastMs = m_clock.elapsed();
    m_budget = kAllowanceBytes;
    m_dropped = 0;
    return dropped;
}
