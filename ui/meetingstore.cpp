/*
 * Turns meeting records into rows of the users table and back, through an SQLiteDB held by
 * reference, so the database object has to outlive the store. The statements are constants; the
 * methods pass their values as plain lists and read results by column position, so a statement and
 * the method that runs it have to change together. open() and createTable() come before the other
 * operations.
 */
#include "ui/meetingstore.h"

#include "base/appdir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const QString MeetingStore::kCreateSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT,meeting_name TEXT,meeting_time TEXT,"
    "meeting_content TEXT,meeting_translate TEXT,meeting_AI TEXT,meeting_wav BLOBcreated_at DATETIME DEFAULT "
    "CURRENT_TIMESTAMP)");
// list() reads these columns as 0 id, 1 name, 2 duration, 3 transcript. The recordings are left
// out, so listing a long history does not load them.
const QString MeetingStore::kListSql = QStringLiteral("SELECT id, meeting_name, meeting_time, meeting_content FROM users");
const QString MeetingStore::kOpenSql =
    QStringLiteral("select meeting_content, meeting_translate, meeting_AI, meeting_wav from users where id = :id");
const QString MeetingStore::kDeleteSql = QStringLiteral("delete from users where id=:id");
const QString MeetingStore::kSaveSummarySql = QStringLiteral("update users set meeting_AI=:ai where id=:id");
const QString MeetingStore::kSaveTranslationSql =
    QStringLiteral("update users set meeting_translate=:trans where id=:id");
const QString MeetingStore::kInsertSql = QStringLiteral(
    "INSERT INTO users (meeting_name, meeting_time, meeting_content, meeting_translate, meeting_wav)VALUES (:name, "
    ":time, :content, :trans, :wav)");

QString MeetingStore::defaultPath()
{
    const QString dir = appDir();
    const QFileInfo info(dir);
    if (info.isDir() && info.isWritable())
        return QDir(dir).filePath(QStringLiteral("test.db"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The data folder may not exist yet, and SQLite creates a missing file but not a missing
    // folder.
    QDir().mkpath(data);
    return QDir(data).filePath(QStringLiteral("test.db"));
}

QVector<MeetingStore::Row> MeetingStore::list()
{
    QVector<Row> rows;
    for (const auto& r : m_db.runQuery(kListSql))
        rows.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    return rows;
}

std::optional<MeetingStore::Record> MeetingStore::load(int id)
{
    const auto rows = m_db.runQuery(kOpenSql, {id});
    // No row means an unknown id or a failed query; failed() tells the two apart.
    if (rows.isEmpty())
        return std::nullopt;
    const auto& r = rows.first();
    return Record{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toByteArray()};
}

bool MeetingStore::remove(int id) { return m_db.exec(kDeleteSql, {id}); }

bool MeetingStore::saveSummary(int id, const QString& html) { return m_db.exec(kSaveSummarySql, {html, id}); }

bool MeetingStore::saveTranslation(int id, const QString& translate)
{
    return m_db.exec(kSaveTranslationSql, {translate, id});
}

int MeetingStore::insert(const QString& name, const QString& time, const QString& content, const QString& translate,
                         const QByteArray& wav)
{
    // An empty recording is stored as an empty BLOB, not NULL.
    if (!m_db.exec(kInsertSql, {name, time, content, translate, wav.isNull() ? QByteArray("") : wav}))
        return -1;
    // Read directly after the insert, because another insert on the same connection would replace
    // the value.
    return m_db.lastInsertId().toInt();
}
