/*
 * Runs SQL on Qt's default connection and hands back whole result sets as rows of variants. Both
 * ways to run a statement go through runQuery(), which records failure and insert id in members
 * that the next call overwrites.
 */
#include "base/sqlitedb.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

SQLiteDB::SQLiteDB(QObject* parent)
    : QObject(parent)
    , m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")))
{
}

SQLiteDB::~SQLiteDB()
{
    closeDatabase();
    // Give the default connection back, so that a later instance registers
    // it afresh instead of replacing a live one.
    const QString name = m_db.connectionName();
    // The handle has to go before removeDatabase(), which expects no copy in use; the name is read
    // earlier because an empty handle no longer has it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool SQLiteDB::openDatabase(const QString& path)
{
    m_db.setDatabaseName(path);
    if (m_db.open())
        return true;
    m_lastError = m_db.lastError().text();
    qWarning() << "Database open error:" << m_lastError;
    return false;
}

QVector<QVector<QVariant>> SQLiteDB::runQuery(const QString& sql, const QVector<QVariant>& values)
{
    QVector<QVector<QVariant>> rows;
    QSqlQuery query(m_db);
    // A failed prepare shows up as a failed execution; its text is the more
    // telling one.
    const bool prepared = query.prepare(sql);
    // Saved now because exec() can replace the query's last error.
    const QString prepareError = prepared ? QString() : query.lastError().text();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // Cleared first so that a failed statement cannot leave the previous insert's id.
    m_lastInsertId = QVariant();
    if (!query.exec()) {
        m_lastFailed = true;
        m_lastError = prepared ? query.lastError().text() : prepareError;
        qWarning() << "Query error:" << m_lastError;
        return rows;
    }
    m_lastFailed = false;
    m_lastInsertId = query.lastInsertId();
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVector<QVariant> row;
        row.reserve(record.count());
        for (int c = 0; c < record.count(); ++c)
            row.append(record.value(c));
        rows.append(row);
    }
    return rows;
}

bool SQLiteDB::exec(const QString& sql, const QVector<QVariant>& values)
{
    runQuery(sql, values);
    // Rows cannot tell success, since a statement that yields none also returns an empty list.
    return !m_lastFailed;
}

void SQLiteDB::closeDatabase()
{
    if (m_db.isOpen())
        m_db.close();
}
