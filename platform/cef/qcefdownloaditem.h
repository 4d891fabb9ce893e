#pragma once
#include <QString>

#include <memory>

class QCefView;
namespace CefEngine { class Download; }

// One download of a view. The view hands it to QCefView::onNewDownloadItem,
// where start() must be called to keep it; a download not started there is
// canceled. Every change then reaches QCefView::onUpdateDownloadItem. The
// values stay readable after the engine has let go of the download.
class QCefDownloadItem
{
public:
    int id() const { return m_id; }
    QString url() const { return m_url; }
    QString suggestedFileName() const { return m_suggestedName; }
    QString fullPath() const { return m_fullPath; }
    QString mimeType() const { return m_mimeType; }
    int percentComplete() const;
    qint64 totalBytes() const { return m_total; }
    qint64 receivedBytes() const { return m_received; }
    bool isInProgress() const { return m_inProgress; }
    bool isCanceled() const { return m_canceled; }
    bool isComplete() const { return m_complete; }

    // Saves the download to path (a file, or a folder for the suggested
    // name; empty: the download folder). With showDialog the user chooses
    // the place, starting from path; closing the dialog cancels.
    void start(const QString& path, bool showDialog = true);
    void cancel();

private:
    friend class QCefView;
    QCefDownloadItem(std::shared_ptr<CefEngine::Download> item, int id);
    void refresh();

    std::shared_ptr<CefEngine::Download> m_item;
    int m_id = 0;
    QString m_url;
    QString m_suggestedName;
    QString m_fullPath;
    QString m_mimeType;
    qint64 m_total = -1;
    qint64 m_received = 0;
    bool m_inProgress = false;
    bool m_canceled = false;
    bool m_complete = false;
};
