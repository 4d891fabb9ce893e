#pragma once
#include "base/sqlitedb.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The meeting history in the SQLite file "test.db", table users. Every
// statement binds its values.
class MeetingStore
{
public:
    // The table as stored files have it. "BLOBcreated_at DATETIME" is the
    // declared type of meeting_wav: there is no created_at column, and
    // existing files rely on exactly this layout.
    static const QString kCreateSql;
    static const QString kListSql;
    static const QString kOpenSql;
    static const QString kDeleteSql;
    static const QString kSaveSummarySql;
    static const QString kSaveTranslationSql;
    static const QString kInsertSql;

    struct Row
    {
        int id = -1;
        QString name;    // start, "yyyy/MM/dd hh:mm:ss"
        QString time;    // duration, "hh:mm:ss"
        QString content; // transcript
    };
    struct Record
    {
        QString content, translate;
        QString ai; // the summary's HTML; empty when none was saved
        QByteArray wav;
    };

    // "test.db" in the program directory when it is writable, else in the
    // user's data folder.
    static QString defaultPath();

    explicit MeetingStore(SQLiteDB& db) : m_db(db) {}
    bool open(const QString& path) { return m_db.openDatabase(path); }
    bool createTable() { return m_db.exec(kCreateSql); }
    void close() { m_db.closeDatabase(); }
    // Rows in the database's order; empty also on failure (see failed()).
    QVector<Row> list();
    std::optional<Record> load(int id);
    bool remove(int id);
    bool saveSummary(int id, const QString& html);
    bool saveTranslation(int id, const QString& translate);
    // The new record's id, or -1.
    int insert(const QString& name, const QString& time, const QString& content, const QString& translate,
               const QByteArray& wav);
    QString lastError() const { return m_db.lastError(); }
    bool failed() const { return m_db.lastQueryFailed(); }

private:
    SQLiteDB& m_db;
};
