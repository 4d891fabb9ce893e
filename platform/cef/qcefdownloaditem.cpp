#include "platform/cef/qcefdownloaditem.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWebEngineDownloadItem>

QCefDownloadItem::QCefDownloadItem(QWebEngineDownloadItem* item, int id)
    : m_item(item), m_id(id)
{
    if (item) {
        m_url = item->url().toString();
        m_suggestedName = item->suggestedFileName();
        m_mimeType = item->mimeType();
    }
    refresh();
}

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
    if (!m_item)
        return;
    m_total = m_item->totalBytes();
    m_received = m_item->receivedBytes();
    if (!m_item->downloadFileName().isEmpty())
        m_fullPath = QDir(m_item->downloadDirectory()).filePath(m_item->downloadFileName());
    const auto state = m_item->state();
    m_inProgress = state == QWebEngineDownloadItem::DownloadInProgress;
    m_complete = state == QWebEngineDownloadItem::DownloadCompleted;
    m_canceled = state == QWebEngineDownloadItem::DownloadCancelled
        || state == QWebEngineDownloadItem::DownloadInterrupted;
}

void QCefDownloadItem::start(const QString& path, bool showDialog)
{
    if (!m_item || m_item->state() != QWebEngineDownloadItem::DownloadRequested) {
        qWarning() << "QCefDownloadItem: download" << m_id << "can no longer be started";
        return;
    }
    const QString name = m_suggestedName.isEmpty() ? QStringLiteral("download") : m_suggestedName;
    QString target = path;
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
    if (!m_complete) {
        m_canceled = true;
        m_inProgress = false;
    }
}
