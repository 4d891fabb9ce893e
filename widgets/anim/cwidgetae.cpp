#include "widgets/anim/cwidgetae.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimerEvent>

CWidgetAE::CWidgetAE(const QString& folder, QWidget* parent) : QWidget(parent)
{
    m_clock.start();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CWidgetAE::frameIfDueSoon);
    setDir(folder);
}

void CWidgetAE::setDir(const QString& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    stop();
    const QFileInfoList entries = folder.isEmpty()
        ? QFileInfoList()
        : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.isEmpty()) {
        qWarning() << "AE Dir is Empty!";
        return;
    }
    m_frames.clear();
    for (const QFileInfo& fi : entries)
        m_frames << fi.filePath();
    m_scaled.clear();
    // The new list may be shorter than the old one.
    m_index = 0;
    setFrameSize(QSize(200, 200));
    start();
}

void CWidgetAE::setFrameSize(const QSize& size)
{
    m_frameSize = size;
    setFixedSize(size);
    resize(size);
}

void CWidgetAE::start()
{
    if (m_timerId != 0)
        return;
    m_nextDue = m_clock.elapsed() + kFrameMs;
    armTimer();
}

void CWidgetAE::armTimer()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(int(qMax<qint64>(0, m_nextDue - m_clock.elapsed())), Qt::CoarseTimer);
}

void CWidgetAE::nextFrame(bool paintNow)
{
    // Painted at once when the thread is up anyway: a posted repaint would
    // take one more turn of the event loop.
    if (paintNow)
        repaint();
    else
        update();
    m_nextDue += kFrameMs;
    // After a stall the frames go on from now, without a burst.
    const qint64 now = m_clock.elapsed();
    if (m_nextDue <= now)
        m_nextDue = now + kFrameMs;
    armTimer();
}

void CWidgetAE::frameIfDueSoon()
{
    if (m_timerId != 0 && isVisible() && m_nextDue - m_clock.elapsed() <= kEarlyMs)
        nextFrame(true);
}

void CWidgetAE::stop()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void CWidgetAE::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        nextFrame();
    else
        QWidget::timerEvent(event);
}

void CWidgetAE::paintEvent(QPaintEvent*)
{
    if (m_index < 0 || m_index >= m_frames.size())
        return;
    const QImage& image = scaledFrame(m_index);
    if (!image.isNull()) {
        QPainter p(this);
        p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    }
    m_index = (m_index + 1) % m_frames.size();
}

const QImage& CWidgetAE::scaledFrame(int index)
{
    // Each frame is read and scaled once for a frame size, not at every
    // repaint: the animation repaints twenty times a second.
    if (m_scaledSize != m_frameSize || m_scaled.size() != m_frames.size()) {
        m_scaled = QVector<QImage>(m_frames.size());
        m_loaded = QVector<bool>(m_frames.size(), false);
        m_scaledSize = m_frameSize;
    }
    if (!m_loaded[index]) {
        QImage image(m_frames.at(index));
        if (!image.isNull())
            image = image.scaled(m_frameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_scaled[index] = image;
        m_loaded[index] = true;
    }
    return m_scaled[index];
}
