/*
 * Runs SQLiteDB against real databases, in memory or in a temporary folder, to check opening,
 * bound values and error reporting. A failure shows in two places with different lifetimes:
 * lastQueryFailed speaks of the latest statement, while lastError keeps its text through later
 * successes. Each test opens its own database, so they can run in any order.
 */
#include "base/sqlitedb.h"
#include "tests/support/logcapture.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSQLiteDB : public QObject
{
    Q_OBJECT
private slots:
    void openInMissingFolderFails();
    void selectConstant();
    void statementFailures_data();
    void statementFailures();
    void roundTripKeepsValues();
    void errorStaysUntilNextError();
};

void TestSQLiteDB::openInMissingFolderFails()
{
    QTemporaryDir dir;
    // The capture must exist before the call whose message it is to catch.
    LogCapture log;
    SQLiteDB db;
    // SQLite creates a missing database file but not the folders above it, so this path cannot be
    // opened.
    QVERIFY(!db.openDatabase(dir.filePath(QStringLiteral("missing/folder/x.db"))));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(log.contains(QStringLiteral("Database open error:")));
}

void TestSQLiteDB::selectConstant()
{
    SQLiteDB db;
    QVERIFY(db.openDatabase(QStringLiteral(":memory:")));
    const auto rows = db.runQuery(QStringLiteral("SELECT 1"), {});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).size(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), 1);
    QVERIFY(db.lastError().isEmpty());
    QVERIFY(!db.lastQueryFailed());
}

void TestSQLiteDB::statementFailures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    // The statement itself is valid; only the count is wrong, with two values for one placeholder.
    QTest::newRow("more values than placeholders") << QStringLiteral("SELECT ?") << QVariantList{1, 2};
    QTest::newRow("syntax error") << QStringLiteral("SELEC 1") << QVariantList{};
    QTest::newRow("missing table") << QStringLiteral("SELECT * FROM nowhere") << QVariantList{};
}

void TestSQLiteDB::statementFailures()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    SQLiteDB db;
    QVERIFY(db.openDatabase(QStringLiteral(":memory:")));
    LogCapture log;
    const auto rows = db.runQuery(sql, values.toVector());
    // An empty result is not proof of failure, as a SELECT without matches gives one too. The flag
    // checked next tells them apart.
    QVERIFY(rows.isEmpty());
    QVERIFY(db.lastQueryFailed());
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(log.contains(QStringLiteral("Query error:")));
}

// Text with quotes and Chinese, a BLOB with zero bytes and a NULL come back
// as they went in: values are bound, never part of the statement's text.
void TestSQLiteDB::roundTripKeepsValues()
{
    // Declared before the database so that it is destroyed after it: the file is closed before its
    // folder is removed.
    QTemporaryDir dir;
    SQLiteDB db;
    QVERIFY(db.openDatabase(dir.filePath(QStringLiteral("t.db"))));
    QVERIFY(db.runQuery(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, s TEXT, b BLOB, n TEXT)"))
                .isEmpty());
    // CREATE TABLE returns no rows either way, so only this flag shows that it worked.
    QVERIFY(!db.lastQueryFailed());
    const QString text = QStringLiteral("会议'); DROP TABLE t; --");
    // The length is given because the text starts with a zero byte, where a constructor without it
    // would stop. Three bytes, a space and "RIFF" make 8.
    const QByteArray blob("\x00\x01\xff RIFF", 8);
    // The last value is a null variant of string type, which is stored as NULL and not as an empty
    // text.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t (s, b, n) VALUES (?, ?, ?)"),
                    {text, blob, QVariant(QVariant::String)}));
    // The first row of a new AUTOINCREMENT table gets id 1, which the SELECT below relies on.
    QCOMPARE(db.lastInsertId().toInt(), 1);
    const auto rows = db.runQuery(QStringLiteral("SELECT s, b, n FROM t WHERE id = ?"), {1});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), text);
    QCOMPARE(rows[0][1].toByteArray(), blob);
    QVERIFY(rows[0][2].isNull());
}

void TestSQLiteDB::errorStaysUntilNextError()
{
    SQLiteDB db;
    QVERIFY(db.openDatabase(QStringLiteral(":memory:")));
    db.runQuery(QStringLiteral("SELECT * FROM nowhere"));
    const QString first = db.lastError();
    QVERIFY(first.contains(QStringLiteral("nowhere")));
    db.runQuery(QStringLiteral("SELECT 2"));
    // The success clears the flag but not the text. A caller must therefore ask lastQueryFailed
    // and not whether lastError is empty.
    QVERIFY(!db.lastQueryFailed());
    QCOMPARE(db.lastError(), first);
}

QTEST_GUILESS_MAIN(TestSQLiteDB)
#include "test_sqlitedb.moc"
