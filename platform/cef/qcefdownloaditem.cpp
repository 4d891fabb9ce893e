/*
 * Keeps a copy of a download's progress and state, and lets the caller start or cancel it. start()
 * and cancel() pass the request to the engine's download and then call refresh(), which copies the
 * current values. Once the download is Gone, refresh() leaves the last copied values alone, so the
 * getters still answer.
 */
#include "platform/cef/qcefdownloaditem.h"

#include "platform/cef/cefengine.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using CefEngine::Download;

QCefDownloadItem::QCefDownloadItem(std::shared_ptr<Download> item, int id)
    : m_item(std::move(item)), m_id(id)
{
    if (m_item) {
        m_url = m_item->url();
        m_suggestedName = m_item->suggestedFileName();
        m_mimeType = m_item->mimeType();
    }
    refresh();
}

// Completion is tested first so that an empty file reads 100. Otherwise an unknown or zero size
// gives -1, and 512 of 2048 bytes gives 25.
int QCefDownloadItem::percentComplete() const
{
    if (m_complete)
        return 100;
    if (m_total <= 0)
        return -1;
    return int(m_received * 100 / m_total);
}

void QCefDownloadItem::refresh()
{
    if (!m_item || m_item->state() == Download::Gone)
        return;
    m_total = m_item->totalBytes();
    m_received = m_item->receivedBytes();
    if (!m_item->downloadFileName().isEmpty())
        m_fullPath = QDir(m_item->downloadDirectory()).filePath(m_item->downloadFileName());
    const Download::State state = m_item->state();
    m_inProgress = state == Download::InProgress;
    m_complete = state == Download::Completed;
    m_canceled = state == Download::Cancelled || state == Download::Interrupted;
}

void QCefDownloadItem::start(const QString& path, bool showDialog)
{
    if (!m_item || m_item->state() != Download::Requested) {
        qWarning() << "QCefDownloadItem: download" << m_id << "can no longer be started";
        return;
    }
    const QString name = m_suggestedName.isEmpty() ? QStringLiteral("download") : m_suggestedName;
    QString target = path;
    // With the suggested name "a.zip", the existing folder "/tmp" becomes "/tmp/a.zip"; a path
    // that is no folder is taken as the file itself.
    if (target.isEmpty())
        target = QDir(m_item->downloadDirectory()).filePath(name);
    else if (QFileInfo(target).isDir())
        target = QDir(target).filePath(name);
    if (showDialog) {
        target = QFileDialog::getSaveFileName(nullptr, QString(), target);
        if (target.isEmpty()) {
            cancel();
            return;
        }
    }
    const QFileInfo info(target);
    m_item->setDownloadDirectory(info.absolutePath());
    m_item->setDownloadFileName(info.fileName());
    m_item->accept();
    refresh();
}

void QCefDownloadItem::cancel()
{
    if (m_item)
        m_item->cancel();
    refresh();
    // Marked here as well because refresh() changes nothing when the download is gone; a completed
    // one stays complete.
    if (!m_complete) {
        m_canceled = true;
        m_inProgress = false;
    }
}
