#pragma once
#include "base/sqlitedb.h"
#include "ui/meetingminutes.h"
#include "ui/meetingstore.h"
#include "widgets/deferredcontent.h"
#include "widgets/dialogs/dialogkit.h"

#include <functional>
#include <memory>

class AudioPlayer;
class FunControlCenter;
class QTableWidget;
class QVBoxLayout;

// The history of recorded meetings: one table row per meeting with buttons
// to open or delete it, and a button that opens the minutes window for a
// new meeting. Owns the minutes window and the meeting database; stores
// every meeting when it ends, and later its translation and summary. Built with
// ContentBuild::OnFirstShow, the table and the database wait until the list
// is shown or a meeting is stored or opened; the minutes window is there
// from the start.
class MeetingList : public DeferredContent<StackedWidgetBase>
{
    Q_OBJECT
public:
    // dbPath: the database file (MeetingStore::defaultPath() when empty).
    // warn shows a critical box (title, text); replaceable by tests.
    explicit MeetingList(QWidget* parent = nullptr, const QString& dbPath = QString(),
                         std::function<void(const QString&, const QString&)> warn = {},
                         ContentBuild when = ContentBuild::Now);
    ~MeetingList() override;

    MeetingMinutes* minutes() { return &m_minutes; }
    QTableWidget* table() const { return m_table; }
    int currentId() const { return m_currentId; }

    void loadMeetingRecords();
    void openMeetingRecord(int id);
    void deleteMeetingRecord(int id);
    void saveMeetingSummary(int recordId, const QString& html);
    // Stores the meeting the minutes window has ended, with its recording,
    // start and duration.
    void insertMeetingRecord(const QString& origin, const QString& translate);
    // The translation of a stored meeting arrived.
    void saveMeetingTranslation(int recordId, const QString& translate);
    // The minutes window's requests go to the dispatcher (meeting start and
    // stop, translation), the dispatcher's results to the window, and its
    // playback buttons to player.
    void wireDispatcher(FunControlCenter* dispatcher, AudioPlayer* player);
    // Shows the minutes window empty, for a new meeting.
    void createMeeting();
    // The id carried by a table row's buttons (-1 when none).
    int rowId(int row) const;

protected:
    bool event(QEvent* e) override;
    void buildContent() override;

private:
    void buildTable();
    void retranslateUi();
    void addRowButtons(QTableWidget* table, int row, int id);
    void setMeetingRow(int row, int id, const QString& name, const QString& time, const QString& content);
    int rowOfId(int id) const;

    QTableWidget* m_table = nullptr;
    el::Button* m_createButton = nullptr;
    MeetingMinutes m_minutes;
    std::unique_ptr<SQLiteDB> m_db;
    std::unique_ptr<MeetingStore> m_store;
    QString m_dbPath;
    std::function<void(const QString&, const QString&)> m_warn;
    int m_currentId = -1;
    QVBoxLayout* m_contentLayout = nullptr;
};
