#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// One SQLite database through Qt's "QSQLITE" driver on the default
// connection. Statements are prepared and their values bound by position,
// never spliced into the text. Errors never throw: a failed open returns
// false, a failed statement an empty result; both log a warning and keep the
// driver's text as lastError(), so a caller can tell a failure from an empty
// result. GUI thread only; the program holds one instance.
class SQLiteDB : public QObject
{
    Q_OBJECT
public:
    explicit SQLiteDB(QObject* parent = nullptr);
    ~SQLiteDB() override;

    // Opens (and creates when missing) the database file.
    bool openDatabase(const QString& path);
    // Runs one statement with the values bound to its positional
    // placeholders ("?") in order. Returns the result rows, each a vector of
    // the record's columns; empty for statements without a result set and on
    // failure.
    QVector<QVector<QVariant>> runQuery(const QString& sql, const QVector<QVariant>& values = {});
    // Like runQuery for statements without a result set; true on success.
    bool exec(const QString& sql, const QVector<QVariant>& values = {});
    // Id of the row the last successful INSERT made (invalid otherwise).
    QVariant lastInsertId() const { return m_lastInsertId; }
    void closeDatabase();
    bool isOpen() const { return m_db.isOpen(); }

    // The driver's text of the last error; empty until one occurs. Kept
    // until the next error replaces it.
    QString lastError() const { return m_lastError; }
    // True when the most recent statement failed.
    bool lastQueryFailed() const { return m_lastFailed; }

private:
    QSqlDatabase m_db;
    QString m_lastError;
    QVariant m_lastInsertId;
    bool m_lastFailed = false;
};
