/*
 * A static handler appends messages to the live object it finds through a shared pointer, so only
 * one capture may live at a time; the previous handler gets nothing until the destructor puts it
 * back.
 */
#pragma once
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt message while alive (test helper).
class LogCapture
{
public:
    LogCapture() { s_self = this; m_prev = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(m_prev); s_self = nullptr; }
    QStringList lines() const { QMutexLocker l(&m_mutex); return m_lines; }
    bool contains(const QString& text) const
    {
        // lines() returns a copy taken under the lock, so the search runs without holding it.
        for (const QString& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }
    void clear() { QMutexLocker l(&m_mutex); m_lines.clear(); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (s_self) {
            QMutexLocker l(&s_self->m_mutex);
            s_self->m_lines << msg;
        }
    }
    static inline LogCapture* s_self = nullptr;
    QtMessageHandler m_prev = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
