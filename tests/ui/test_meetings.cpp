/*
 * Follows finished meetings from the minutes window through the list into an SQLite file, and
 * checks that translations and summaries arriving later reach the right row. Many tests call or
 * emit on the minutes window what a live meeting would, then compare the list's table with what a
 * separate database connection reads. They share one temporary folder and one database path, and
 * init() removes the file so that ids begin at 1 again. The summary tests add a loopback HTTPS
 * server, whose address must be in service.ini before a summary is requested. The export and
 * transcript tests use a minutes window alone, without a list.
 */
#include "tests/fakes/fakehttpsserver.h"
#include "tests/support/curltestenv.h"
#include "tests/support/logcapture.h"
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "ui/meetingstore.h"
#include "widgets/el/awesome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

// Lets the enum be held in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QZASRResultType)

// Meeting history, the minutes window and its summary against a loopback
// content service.
class TestMeetings : public QObject
{
    Q_OBJECT
private:
    // Supplies the certificates of the fake servers and the home folder whose service.ini names
    // the content server.
    CurlTestEnv m_env;
    // Holds the database, the exported file and whatever is written under a relative name; the
    // folder goes when the test object does.
    QTemporaryDir m_work;

    // One path for the list and for the tests' own connections, so a check reads the very file the
    // list wrote.
    QString dbPath() const { return m_work.filePath(QStringLiteral("test.db")); }
    static void noWarn(const QString&, const QString&) {}
    // Names no content mode, so the table exists at once; the waiting list below passes
    // ContentBuild::OnFirstShow instead.
    std::unique_ptr<MeetingList> makeList()
    {
        return std::make_unique<MeetingList>(nullptr, dbPath(), &TestMeetings::noWarn);
    }
    // Stores a meeting as its end would, then its translation.
    static void record(MeetingList& list, const QString& text)
    {
        // The order matters: the list stores the meeting within this emit and moves currentId() to
        // the new row, which the next line reads as the translation's target.
        emit list.minutes()->meetingFinished(text);
        emit list.minutes()->tranlateFinish(list.currentId(), text + QStringLiteral(" (tr)"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        QVERIFY(m_work.isValid());
        QDir::setCurrent(m_work.path()); // "sound.pcm" and "pcm2wav.wav" live in the working folder
        QVERIFY(el::Awesome::instance()->initFontAwesome());
    }
    // Runs before each test and each data row. Lists are local to their tests, so their
    // connections are gone by the time the file is removed.
    void init() { QFile::remove(dbPath()); }

    // A file made earlier by the same CREATE statement opens and reads,
    // and keeps its seven-column layout.
    void existingDatabaseOpens()
    {
        {
            // The inner block ends this connection before the list opens the same file.
            SQLiteDB db;
            QVERIFY(db.openDatabase(dbPath()));
            QVERIFY(db.exec(MeetingStore::kCreateSql));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO users (meeting_name, meeting_time, meeting_content, "
                                           "meeting_translate, meeting_wav) VALUES ('2024/01/02 03:04:05', "
                                           "'00:10:00', 'old text', 'old tr', X'52494646')")));
        }
        auto list = makeList();
        QCOMPARE(list->table()->rowCount(), 1);
        QCOMPARE(list->table()->item(0, 0)->text(), QStringLiteral("2024/01/02 03:04:05"));
        QCOMPARE(list->table()->item(0, 2)->text(), QStringLiteral("old text"));
        // rowId() turns a table row into a database id; openMeetingRecord() takes the id, never
        // the row.
        list->openMeetingRecord(list->rowId(0));
        QCOMPARE(list->minutes()->translationBox()->toPlainText(), QStringLiteral("old tr"));
        // The blob literal X'52494646' above is these four bytes, so the recording must come back
        // unchanged.
        QCOMPARE(list->minutes()->audioData(), QByteArray("RIFF"));
        QCOMPARE(list->currentId(), 1);
        list->minutes()->hide();
        list.reset();
        SQLiteDB db;
        QVERIFY(db.openDatabase(dbPath()));
        const auto cols = db.runQuery(QStringLiteral("SELECT name, type FROM pragma_table_info('users')"));
        QCOMPARE(cols.size(), 7);
        QCOMPARE(cols.last().value(0).toString(), QStringLiteral("meeting_wav"));
        // SQLite reports a declared type as the CREATE statement has it, so this pins the
        // statement's exact text: created_at belongs to the type here and is not an eighth column.
        QCOMPARE(cols.last().value(1).toString(), QStringLiteral("BLOBcreated_at DATETIME"));
    }

    // Insert, delete the middle of three, reopen: the rest keep their ids.
    void statementRoundTrips()
    {
        auto list = makeList();
        for (const char* t : {"one", "two <b>&amp;", "three"})
            record(*list, QString::fromUtf8(t));
        QCOMPARE(list->table()->rowCount(), 3);
        QCOMPARE(list->rowId(2), 3);
        // Each stored meeting becomes the current one, in the list and in the minutes window
        // alike.
        QCOMPARE(list->currentId(), 3);
        QCOMPARE(list->minutes()->recordId(), 3);
        // The argument is a database id. Without id 2, rows 0 and 1 stand for ids 1 and 3, so row
        // + 1 cannot serve as an id.
        list->deleteMeetingRecord(2);
        QCOMPARE(list->table()->rowCount(), 2);
        QCOMPARE(list->rowId(0), 1);
        QCOMPARE(list->rowId(1), 3);
        QCOMPARE(list->table()->item(1, 2)->text(), QStringLiteral("three"));
        list.reset();

        // A second list reads the file afresh, which shows that the ids come from the database and
        // not from the first list's memory.
        auto again = makeList();
        QCOMPARE(again->table()->rowCount(), 2);
        QCOMPARE(again->rowId(1), 3);
        SQLiteDB db;
        QVERIFY(db.openDatabase(dbPath()));
        MeetingStore store(db);
        const auto rec = store.load(1);
        QVERIFY(rec);
        QCOMPARE(rec->translate, QStringLiteral("one (tr)"));
        QVERIFY(rec->ai.isEmpty());
        // A missing id gives an empty result, so callers have to test it before reading its
        // fields.
        QVERIFY(!store.load(2));
        // No recording: an empty BLOB, not NULL.
        QCOMPARE(db.runQuery(QStringLiteral("SELECT typeof(meeting_wav) FROM users WHERE id = 1")).value(0).value(0),
                 QVariant(QStringLiteral("blob")));
        QVERIFY(store.saveSummary(3, QStringLiteral("<p>s</p>")));
        QCOMPARE(store.load(3)->ai, QStringLiteral("<p>s</p>"));
        QVERIFY(store.saveSummary(-1, QStringLiteral("x"))); // no row, no error
    }

    // A list whose content waits (as the main window's does) opens no
    // database until a meeting is stored, and stores it all the same, after
    // the ones already there; so does its minutes window.
    void waitingListStoresAFinishedMeeting()
    {
        // The temporary list dies at the end of this statement and closes its connection; the
        // check for no open connections below depends on that.
        record(*makeList(), QStringLiteral("earlier"));
        auto list = std::make_unique<MeetingList>(nullptr, dbPath(), &TestMeetings::noWarn,
                                                  ContentBuild::OnFirstShow);
        QVERIFY(!list->hasContent());
        QVERIFY(!list->table());
        QVERIFY(!list->minutes()->hasContent());
        // Connection names are global to the process, so a connection left open by an earlier test
        // would fail here too.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        // The dispatcher's results reach the minutes window, which builds its
        // content for them; the meeting's end stores it, its translation
        // follows into the record.
        list->minutes()->updateMeetingContent(true, QStringLiteral("later"), QZASRResultType::Continue);
        QCOMPARE(list->minutes()->transcriptBox()->toPlainText(), QStringLiteral("later"));
        QVERIFY(!list->hasContent());
        // The end marker carries no text and leaves the transcript as it is. The list builds its
        // content, opens the database and stores the row inside this call, as the checks below do
        // not wait.
        list->minutes()->updateMeetingContent(true, QString(), QZASRResultType::EndOfAudio);
        QVERIFY(list->hasContent());
        // The stored meeting and the new one: building the content late must still load the rows
        // already in the file.
        QCOMPARE(list->table()->rowCount(), 2);
        QCOMPARE(list->table()->item(1, 2)->text(), QStringLiteral("later"));
        QCOMPARE(list->currentId(), 2);
        QCOMPARE(list->minutes()->recordId(), 2);
        list->minutes()->updateTranslation(QStringLiteral("later (tr)"));
        QCOMPARE(list->minutes()->translationBox()->toPlainText(), QStringLiteral("later (tr)"));
        SQLiteDB db;
        QVERIFY(db.openDatabase(dbPath()));
        QCOMPARE(MeetingStore(db).load(2)->translate, QStringLiteral("later (tr)"));
    }

    // Translations come back in the order the meetings ended; each goes to
    // its own record, and is shown only while its meeting is. A failed one
    // leaves its record without a translation and the note on its meeting.
    void translationsFindTheirMeetings()
    {
        auto list = makeList();
        MeetingMinutes* w = list->minutes();
        for (const char* text : {"first", "second"}) {
            w->meetingStarted();
            w->updateMeetingContent(true, QString::fromLatin1(text), QZASRResultType::Continue);
            w->updateMeetingContent(true, QString(), QZASRResultType::EndOfAudio);
        }
        // Both meetings now await a translation, and the second is the one shown.
        QCOMPARE(list->table()->rowCount(), 2);
        // Replies carry no id and are matched by order: this one goes to meeting 1, the failure
        // below to meeting 2, and "stray" finds no meeting waiting.
        w->updateTranslation(QStringLiteral("first (tr)"));   // its meeting is no longer shown
        QVERIFY(w->translationBox()->toPlainText().isEmpty());
        w->translationFailed(QStringLiteral("Server error: {\"message\":\"busy\"}"));
        QVERIFY(w->translationNote().contains(QStringLiteral("Server error")));
        w->updateTranslation(QStringLiteral("stray"));   // awaited by no meeting
        QVERIFY(w->translationBox()->toPlainText().isEmpty());
        // Opening record 1 brings up its stored translation and clears the note, which belongs to
        // meeting 2.
        list->openMeetingRecord(1);
        QCOMPARE(w->translationBox()->toPlainText(), QStringLiteral("first (tr)"));
        QVERIFY(w->translationNote().isEmpty());
        SQLiteDB db;
        QVERIFY(db.openDatabase(dbPath()));
        MeetingStore store(db);
        QCOMPARE(store.load(1)->translate, QStringLiteral("first (tr)"));
        // QString's comparison treats null and empty as equal, so this accepts either.
        QCOMPARE(store.load(2)->translate, QString());
        QCOMPARE(store.load(2)->content, QStringLiteral("second"));
        w->hide();
    }

    // 3725 s is 3600 + 120 + 5, hence 01:02:05. Hours wrap at a day: 25 * 3600 = 90000 s, less
    // 86400, leaves 3600 s, shown as 01:00:00.
    void duration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3725 s") << qint64(3725) << "01:02:05";
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("25 hours wraps") << qint64(25 * 3600) << "01:00:00";
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(MeetingMinutes::formatDuration(seconds), text);
    }

    void exportDocument()
    {
        // The "</div>" has to come out as text, or it would close the element that wraps the
        // transcript; the line break becomes "<br>" and a newline.
        const QString transcript = QStringLiteral("a < b & \"c\" 'd'\n</div>next");
        // The body is passed as HTML and is not escaped again, so plain text must go through
        // plainToHtml() first.
        const QString doc = MeetingMinutes::buildHtmlDocument(QStringLiteral("实时会议内容"),
                                                              MeetingMinutes::plainToHtml(transcript));
        const QString expected = QStringLiteral(
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
            "<html>\n<head>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
            "<title>实时会议内容</title>\n<style>\n"
            "body { font-family: 'Microsoft YaHei', Arial, sans-serif; }\n"
            "h1 { color: #0066cc; }\n"
            "table { border-collapse: collapse; width: 100%; }\n"
            "th, td { border: 1px solid #ddd; padding: 8px; text-align: left; }\n"
            "th { background-color: #f2f2f2; }\n"
            "</style>\n</head>\n<body>\n<h1>实时会议内容</h1>\n"
            "<div>a &lt; b &amp; &quot;c&quot; &#39;d&#39;<br>\n&lt;/div&gt;next</div>\n"
            "</body>\n</html>");
        QCOMPARE(doc, expected);
    }

    // A Word extension is kept as typed, capitals included; another one counts as part of the
    // name, so "m.txt" becomes "m.txt.doc".
    void extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::newRow("none") << "/t/minutes" << "/t/minutes.doc";
        QTest::newRow(".DOCX kept") << "/t/m.DOCX" << "/t/m.DOCX";
        QTest::newRow(".doc kept") << "/t/m.doc" << "/t/m.doc";
        QTest::newRow(".txt gets .doc") << "/t/m.txt" << "/t/m.txt.doc";
    }
    void extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QCOMPARE(MeetingMinutes::withDocExtension(name), saved);
    }

    // The export through the window's save: the name gets ".doc", the file
    // holds the document in UTF-8 with the transcript escaped.
    void exportWritesFile()
    {
        MeetingMinutes w;
        w.transcriptBox()->setPlainText(QStringLiteral("会议 <x> & y"));
        const QString base = m_work.filePath(QStringLiteral("export"));
        QString caption, filter, message;
        // Takes the place of the file dialog. The returned name has no extension, so finding base
        // + ".doc" proves that the window added it.
        w.askSaveName = [&](QWidget*, const QString& c, const QString&, const QString& f) {
            caption = c;
            filter = f;
            return base;
        };
        bool ok = false;
        w.showMessage = [&](QWidget*, bool good, const QString&, const QString& text) { ok = good; message = text; };
        w.exportLeftContentToWord();
        QVERIFY(ok);
        QCOMPARE(filter, QStringLiteral("Word 文档 (*.doc *.docx)"));
        QFile f(base + ".doc");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("<div>会议 &lt;x&gt; &amp; y</div>")));
        QVERIFY(message.endsWith(base + ".doc"));
        // A folder that does not exist: the warning, no file.
        w.askSaveName = [&](QWidget*, const QString&, const QString&, const QString&) {
            return m_work.filePath(QStringLiteral("none/x"));
        };
        w.exportRightTopToWord();
        // ok is still true from the first export, so this passes only if the failed one reported
        // itself through showMessage.
        QVERIFY(!ok);
    }

    // Which results change the transcript.
    void transcriptRules()
    {
        MeetingMinutes w;
        QSignalSpy translate(&w, &MeetingMinutes::translateRequested);
        w.setAppendMode(true);
        w.toggleRecording(); // reads asr_engine: default is not append
        // Set again because toggleRecording() has just replaced the mode with the configured one.
        w.setAppendMode(true);
        // These four results give "XY": the confirmed "X" and its Finish count once, the next
        // Finish appends "Y", and the error's text stays out.
        w.updateMeetingContent(true, "X", QZASRResultType::Confirm);
        w.updateMeetingContent(true, "X", QZASRResultType::Finish);
        w.updateMeetingContent(true, "Y", QZASRResultType::Finish);
        w.updateMeetingContent(false, "E", QZASRResultType::Error);
        QCOMPARE(w.transcriptBox()->toPlainText(), QStringLiteral("XY"));
        // The second toggle ends the meeting and asks for the translation of the whole transcript
        // in one request.
        w.toggleRecording();
        QCOMPARE(translate.size(), 1);
        QCOMPARE(translate.first().first().toString(), QStringLiteral("XY"));
        // The meeting before has ended, so this text starts a new transcript: "Z", not "XYZ".
        w.updateMeetingContent(true, "Z", QZASRResultType::Finish);
        QCOMPARE(w.transcriptBox()->toPlainText(), QStringLiteral("Z"));

        w.setAppendMode(false);
        // Outside append mode a result replaces the text: "A", not "ZA".
        w.updateMeetingContent(true, "A", QZASRResultType::Continue);
        QCOMPARE(w.transcriptBox()->toPlainText(), QStringLiteral("A"));
        w.updateMeetingContent(true, "", QZASRResultType::EndOfAudio);
        QCOMPARE(translate.size(), 2);
        QCOMPARE(translate.last().first().toString(), QStringLiteral("A"));
        // A meeting ends once: a second end marker asks for nothing more.
        w.updateMeetingContent(true, "", QZASRResultType::EndOfAudio);
        QCOMPARE(translate.size(), 2);
    }

    // Status 200 is not enough for success: a JSON error or an empty body under 200 must save
    // nothing either. The stall row gets no complete reply and has to end by the request's own
    // limits.
    void summary_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("saved");
        QTest::newRow("success") << 200 << QByteArray("<h3>要点</h3><p>决定 A</p>") << false << true;
        QTest::newRow("error status") << 500 << QByteArray("<html>Internal Error</html>") << false << false;
        QTest::newRow("json error body") << 200 << QByteArray(R"({"code":500,"msg":"busy"})") << false << false;
        QTest::newRow("empty body") << 200 << QByteArray() << false << false;
        QTest::newRow("stall") << 200 << QByteArray() << true << false;
    }
    // A summary goes to the record it was asked for, even when the window
    // shows another meeting by the time it arrives; a failure saves nothing.
    void summary()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stall);
        QFETCH(bool, saved);
        // Declared before the server because the handler writes to it by reference; it is
        // destroyed after the server.
        QByteArray seen;
        FakeHttpsServer server(m_env.ca.serverConfiguration(), [&](const FakeHttpRequest& r) {
            seen = r.body;
            FakeHttpResponse resp;
            resp.status = status;
            resp.contentType = "text/html; charset=utf-8";
            resp.body = body;
            resp.stall = stall;
            return resp;
        });
        // Each data row starts its own server, so the address of the row before must not remain.
        QFile::remove(m_env.home.filePath("service.ini"));
        m_env.ca.writeServiceIni(m_env.home.path(), {{QStringLiteral("maker/contentServer"), server.origin()}});

        auto list = makeList();
        record(*list, QStringLiteral("first meeting"));
        record(*list, QStringLiteral("second meeting"));
        // Recording left meeting 2 current; the summary is to be asked for meeting 1.
        list->openMeetingRecord(1);
        MeetingMinutes* w = list->minutes();
        // Must be set before the request, so that the stall row fails within the wait below.
        w->summaryLimits = HttpLimits{2000, 3000, 0, 0};
        QSignalSpy done(w, &MeetingMinutes::aiSummaryFinish);
        QSignalSpy failed(w, &MeetingMinutes::aiSummaryFailed);
        LogCapture log;
        w->generateSummary();
        list->openMeetingRecord(2); // the user moves on before the reply
        // Either outcome ends the wait, and the sum of exactly 1 rules out both signals having
        // come by then.
        QTRY_VERIFY_WITH_TIMEOUT(done.size() + failed.size() == 1, 10000);
        QVERIFY(seen.contains("name=\"meeting_content\""));
        QVERIFY(seen.contains("first meeting"));

        SQLiteDB db;
        QVERIFY(db.openDatabase(dbPath()));
        // Read with plain SQL because the checks must tell NULL, meaning no summary was saved,
        // from an empty text.
        const auto rows = db.runQuery(QStringLiteral("SELECT id, meeting_AI FROM users ORDER BY id"));
        QVERIFY(rows.value(1).value(1).isNull()); // never the other record
        QCOMPARE(!rows.value(0).value(1).isNull(), saved);
        if (saved) {
            QVERIFY(rows.value(0).value(1).toString().contains(QStringLiteral("决定 A")));
            // The signal's first argument is the id of the record that asked, not of the one now
            // shown.
            QCOMPARE(done.first().first().toInt(), 1);
        }
        QVERIFY(w->summaryBox()->toPlainText().isEmpty()); // record 2 has none
        // Neither the summary nor the server's error page may appear in a log line.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("决定")) && !line.contains(QStringLiteral("Internal Error")),
                     qPrintable(line));
        w->hide();
    }

    // Summary shown on the record that asked; an error keeps what was there.
    void summaryShownOrKept()
    {
        FakeHttpsServer server(m_env.ca.serverConfiguration(), [](const FakeHttpRequest&) {
            FakeHttpResponse r;
            r.status = 502;
            r.body = "bad gateway";
            return r;
        });
        QFile::remove(m_env.home.filePath("service.ini"));
        m_env.ca.writeServiceIni(m_env.home.path(), {{QStringLiteral("maker/contentServer"), server.origin()}});
        // No list is attached here, so only the window's own handling of the failure is tested.
        MeetingMinutes w;
        w.transcriptBox()->setPlainText(QStringLiteral("text"));
        w.summaryBox()->setHtml(QStringLiteral("<p>earlier summary</p>"));
        QSignalSpy failed(&w, &MeetingMinutes::aiSummaryFailed);
        w.generateSummary();
        // wait() sees only signals emitted after it starts, so the failure has to arrive through
        // the event loop and not within generateSummary().
        QVERIFY(failed.wait(10000));
        QCOMPARE(w.summaryBox()->toPlainText(), QStringLiteral("earlier summary"));
    }
};

// Creates the QApplication that the widgets need. The .moc include follows because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestMeetings)
#include "test_meetings.moc"
