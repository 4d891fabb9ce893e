/*
 * Holds a shared pointer to each running download, so that an item lives on between its start and
 * its last update. A new item enters the map first, is then started or canceled, and leaves the
 * map once it has ended. The single instance is made on the heap and deleted by shutdown(), whose
 * delete runs cancelAll(); a later getInstance() would make a new one.
 */
#include "ui/downloadmanager.h"

#include "platform/cef/qcefdownloaditem.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

DownloadManager* s_manager = nullptr;

void logItem(const char* heading, const QCefDownloadItem& item)
{
    qDebug().noquote() << heading << "\n  id: " << item.id() << "\n  name: " << item.suggestedFileName()
                       << "\n  path: " << item.fullPath() << "\n  percent: " << item.percentComplete()
                       << "%, " << item.totalBytes() << "/" << item.receivedBytes()
                       << "\n  canceled: " << item.isCanceled() << "\n  complete: " << item.isComplete();
}

} // namespace

DownloadManager& DownloadManager::getInstance()
{
    if (!s_manager) {
        s_manager = new DownloadManager;
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &DownloadManager::shutdown);
    }
    return *s_manager;
}

void DownloadManager::shutdown()
{
    delete s_manager;
    s_manager = nullptr;
}

DownloadManager::~DownloadManager()
{
    cancelAll();
}

void DownloadManager::cancelAll()
{
    // The map is copied and emptied first, so an UpdateDownloadItem call made during cancel()
    // cannot change the container being walked.
    const auto items = m_items;
    m_items.clear();
    for (const auto& item : items)
        if (item && !item->isComplete() && !item->isCanceled())
            item->cancel();
}

void DownloadManager::AddNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item)
{
    if (!item)
        return;
    logItem("DownloadManager::AddNewDownloadItem:", *item);
    // Stored before the start, so an update that arrives while start() runs already finds the
    // entry to remove.
    m_items.insert(item->id(), item);
    if (m_chooser) {
        const QString path = m_chooser(item->suggestedFileName());
        if (path.isEmpty())
            item->cancel();
        else
            item->start(path, false);
    } else {
        item->start(QString(), true);
    }
    // Canceled in the dialog: no update may follow.
    if (item->isCanceled())
        m_items.remove(item->id());
}

void DownloadManager::UpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item)
{
    if (!item)
        return;
    logItem("DownloadManager::UpdateDownloadItem:", *item);
    if (item->isCanceled() || item->isComplete())
        m_items.remove(item->id());
}
