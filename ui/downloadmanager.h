#pragma once
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QCefDownloadItem;

// The downloads of the web views, by id, from their start until they
// complete or are canceled. One per process, made on first use; shutdown()
// cancels what is left and must run before the browser context ends (main
// calls it after the windows are gone; the application's aboutToQuit does
// too).
class DownloadManager
{
public:
    static DownloadManager& getInstance();
    static void shutdown();

    // Keeps the item and starts it: the user picks the place in the save
    // dialog (or the chooser set below picks it; empty cancels).
    void AddNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item);
    // Drops the item once it is canceled or complete.
    void UpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item);

    int count() const { return m_items.size(); }
    bool contains(int id) const { return m_items.contains(id); }

    // Replaces the save dialog (tests): gets the suggested name, gives the
    // target path.
    using PathChooser = std::function<QString(const QString& suggestedName)>;
    void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

private:
    DownloadManager() = default;
    ~DownloadManager();
    void cancelAll();

    QMap<int, QSharedPointer<QCefDownloadItem>> m_items;
    PathChooser m_chooser;
};
