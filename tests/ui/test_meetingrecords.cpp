// Meetings against the fake meeting and translation services, through the
// dispatcher, the minutes window and its store: every meeting is stored
// when it ends, with its start and duration, whoever started it (the
// minutes window or the web meeting page) and whatever becomes of its
// translation; a long transcript is translated in pieces; a failure of the
// meeting reaches the web meeting page in the service's own form.
#include "cloud/aliyunmeetingapi.h"
#include "cloud/servicefailure.h"
#include "dispatch/meetingrecogniser.h"
#include "tests/fakes/aliyun/fakedashscope.h"
#include "tests/support/meetingfixture.h"
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "ui/webmeeting.h"
#include "widgets/el/awesome.h"

#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextBrowser>

using namespace voicefixture;

namespace {

struct StoredMeeting
{
    QString name, time, content, translate;
    bool translateIsNull = false;
};

QList<StoredMeeting> storedMeetings()
{
    QList<StoredMeeting> out;
    QSqlQuery q(QStringLiteral("select meeting_name, meeting_time, meeting_content, meeting_translate from users "
                               "order by id"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(3).isNull()});
    return out;
}

// The page messages that tell of a failed task.
QList<QJsonObject> taskFailures(const QSignalSpy& pageMessages)
{
    QStringList pages;
    for (const auto& args : pageMessages)
        pages << args.at(0).toString();
    return meetingfixture::taskFailures(pages);
}

const QRegularExpression kStartTime(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
const QRegularExpression kDuration(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));

} // namespace

class TestMeetingRecords : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeDashScope> m_dash;
    meetingfixture::Mouse m_mouse{m_services};
    std::unique_ptr<FunControlCenter> m_fcc;
    std::unique_ptr<MeetingList> m_list;

    QString dbPath() const { return m_services.env.home.filePath(QStringLiteral("test.db")); }
    MeetingMinutes* minutes() const { return m_list->minutes(); }
    QLabel* translationNote() const { return minutes()->findChild<QLabel*>(QStringLiteral("translationNote")); }

    // The meeting of the minutes window's record button: the service hears
    // the mouse, then the button ends the meeting.
    void recordMeeting(int audioBytes)
    {
        minutes()->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(m_fcc->meetingRecogniser()->client()->isStreamingAudio(), 10000);
        m_mouse.sendAudio('\x11', audioBytes);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->audio().size(), audioBytes, 10000);
        QTest::qWait(200); // the last results are in
        minutes()->toggleRecording();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(QDir::setCurrent(m_services.env.home.path()));
        QVERIFY(el::Awesome::instance()->initFontAwesome());
    }

    void init()
    {
        // A translator of its own for each test: its requests are this test's.
        m_services.translator.reset(new FakeXfyunTranslator(m_services.env.ca.serverConfiguration()));
        m_services.newDictation();
        m_dash.reset(new FakeDashScope(m_services.env.ca.serverConfiguration()));
        QVERIFY(m_dash->isListening());
        meetingfixture::pointAt(m_services, m_dash->host());
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("1"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
        m_mouse.recordStarts = m_mouse.recordStops = 0;
        m_list.reset();
        QFile::remove(dbPath());
        m_fcc.reset(new FunControlCenter);
        m_mouse.attach(*m_fcc);
        m_fcc->meetingRecogniser()->client()->setSendInterval(10);
        m_list.reset(new MeetingList(nullptr, dbPath(), [](const QString&, const QString&) {}));
        m_list->wireDispatcher(m_fcc.get(), nullptr);
    }

    void cleanup()
    {
        m_list.reset();
        m_fcc.reset();
    }

    // The meeting is stored when it ends, with its start and duration; its
    // translation is added when it arrives, and a failed one leaves the
    // meeting stored, with a note in the minutes window.
    void storedWhateverTheTranslationDoes_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("translated");
        QTest::newRow("translated") << int(FakeXfyunTranslator::Failure::None) << true;
        QTest::newRow("translator fails") << int(FakeXfyunTranslator::Failure::HttpError) << false;
        QTest::newRow("translator answers garbage") << int(FakeXfyunTranslator::Failure::NotJson) << false;
        QTest::newRow("translator refuses the text") << int(FakeXfyunTranslator::Failure::ServiceError) << false;
        QTest::newRow("translator hangs up") << int(FakeXfyunTranslator::Failure::CloseEarly) << false;
    }
    void storedWhateverTheTranslationDoes()
    {
        QFETCH(int, failure);
        QFETCH(bool, translated);
        const QString transcript = QStringLiteral("大家好，会议开始。第一项议程。");
        m_dash->addResult(3200, QStringLiteral("大家好，会议开始。"), true);
        m_dash->addResult(6400, QStringLiteral("第一项议程。"), true);
        m_services.translator->addTranslation(transcript, QStringLiteral("en"),
                                              QStringLiteral("Hello, the meeting begins. First item."));
        m_services.translator->setFailure(FakeXfyunTranslator::Failure(failure));

        recordMeeting(6400);
        QTRY_COMPARE_WITH_TIMEOUT(m_services.translator->requests().size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_list->table()->rowCount(), 1, 10000);
        QCOMPARE(m_list->table()->item(0, 2)->text(), transcript);
        if (translated) {
            QTRY_COMPARE_WITH_TIMEOUT(minutes()->translationBox()->toPlainText(),
                                      QStringLiteral("Hello, the meeting begins. First item."), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(storedMeetings().value(0).translate,
                                      QStringLiteral("Hello, the meeting begins. First item."), 5000);
            QVERIFY(!translationNote() || translationNote()->isHidden());
        } else {
            QVERIFY(translationNote());
            QTRY_VERIFY_WITH_TIMEOUT(!translationNote()->isHidden(), 10000);
            QVERIFY(!translationNote()->text().isEmpty());
            QVERIFY(minutes()->translationBox()->toPlainText().isEmpty());
        }
        const QList<StoredMeeting> stored = storedMeetings();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).content, transcript);
        QVERIFY2(kStartTime.match(stored.at(0).name).hasMatch(), qPrintable(stored.at(0).name));
        QVERIFY2(kDuration.match(stored.at(0).time).hasMatch(), qPrintable(stored.at(0).time));
        if (!translated) {
            QVERIFY(stored.at(0).translate.isEmpty());
            QVERIFY(!stored.at(0).translateIsNull);
        }
        QCOMPARE(minutes()->transcriptBox()->toPlainText(), transcript);
        QCOMPARE(m_list->currentId(), 1);
    }

    // A transcript over the translator's 5000 characters is translated in
    // pieces within the limit, in order, and the pieces' translations are
    // joined into the meeting's.
    void longTranscriptTranslatedInPieces()
    {
        QString transcript;
        for (int i = 0; i < 12; ++i) {
            const QString sentence =
                QStringLiteral("第%1段：").arg(i + 1) + QString(900, QChar(0x4f1a)) + QStringLiteral("。");
            m_dash->addResult(3200 * (i + 1), sentence, true);
            transcript += sentence;
        }
        QVERIFY(transcript.size() > 2 * 5000);

        recordMeeting(3200 * 12);
        // The fake translator gives back a text it does not know unchanged.
        QTRY_COMPARE_WITH_TIMEOUT(minutes()->translationBox()->toPlainText(), transcript, 20000);
        const QList<FakeHttpRequest> requests = m_services.translator->requests();
        QCOMPARE(requests.size(), 3);
        QString sent;
        for (const FakeHttpRequest& r : requests) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            const QString piece = QString::fromUtf8(QByteArray::fromBase64(
                body.value("data").toObject().value("text").toString().toLatin1()));
            QVERIFY(piece.size() <= 5000);
            QVERIFY2(piece.endsWith(QStringLiteral("。")), qPrintable(piece.right(5)));
            sent += piece;
        }
        QCOMPARE(sent, transcript);
        QVERIFY(m_services.translator->refusals().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedMeetings().value(0).translate, transcript, 5000);
        QVERIFY(!translationNote() || translationNote()->isHidden());
    }

    // A meeting that the web meeting page starts and stops is stored with
    // its start and duration like one of the minutes window.
    void webPageMeetingStoredWithStartAndDuration()
    {
        m_dash->addResult(3200, QStringLiteral("网页会议开始。"), true);
        WebMeeting page(m_fcc.get(), nullptr);
        const auto call = [&page](const char* method, const QVariantList& arguments) {
            QVERIFY(QMetaObject::invokeMethod(&page, "onInvokeMethod", Q_ARG(int, 1), Q_ARG(qint64, 0),
                                              Q_ARG(QString, QString::fromLatin1(method)),
                                              Q_ARG(QVariantList, arguments)));
        };
        call("startRecording", {QVariantMap{{"parameters", QVariantMap()}}});
        QTRY_VERIFY_WITH_TIMEOUT(m_fcc->meetingRecogniser()->client()->isStreamingAudio(), 10000);
        QCOMPARE(m_mouse.recordStarts, 1);
        m_mouse.sendAudio('\x22', 6400);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->audio().size(), 6400, 10000);
        QTest::qWait(1100); // a meeting of a second at least
        call("stopAliyunMeeting", {});
        QTRY_COMPARE_WITH_TIMEOUT(m_list->table()->rowCount(), 1, 10000);
        QVERIFY(!minutes()->isVisible());
        const QList<StoredMeeting> stored = storedMeetings();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).content, QStringLiteral("网页会议开始。"));
        QVERIFY2(kStartTime.match(stored.at(0).name).hasMatch(), qPrintable(stored.at(0).name));
        QVERIFY2(kDuration.match(stored.at(0).time).hasMatch(), qPrintable(stored.at(0).time));
        QVERIFY2(stored.at(0).time >= QStringLiteral("00:00:01"), qPrintable(stored.at(0).time));
        QCOMPARE(m_list->table()->item(0, 0)->text(), stored.at(0).name);
        QCOMPARE(m_list->table()->item(0, 1)->text(), stored.at(0).time);
        QTRY_COMPARE_WITH_TIMEOUT(storedMeetings().value(0).translate, QStringLiteral("网页会议开始。"), 10000);
    }

    // A failure of the meeting reaches the web meeting page once, as a
    // task-failed message of the service's own form (the service's own
    // message as it came; any other in the words the window is given); the
    // events the page had before (the task's creation, the service's
    // messages) still come.
    void failureReachesThePage_data()
    {
        using servicefailure::Kind;
        using servicefailure::text;
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("windowText");
        QTest::newRow("key refused") << 0 << "InvalidApiKey" << text(Kind::KeyRefused) << text(Kind::KeyRefused);
        QTest::newRow("connection dropped") << 1 << "ClientError" << "" << "";
        QTest::newRow("service's task failed") << 2 << "InternalError" << "engine failure"
                                               << text(Kind::ServiceError);
        QTest::newRow("not configured") << 3 << "ClientError" << "" << "";
    }
    void failureReachesThePage()
    {
        QFETCH(int, fault);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, windowText);
        m_dash->addResult(3200, QStringLiteral("会议开始。"), true);
        if (fault == 0)
            m_dash->setApiKey(QStringLiteral("sk-another-key"));
        else if (fault == 1)
            m_dash->dropAfterAudio(6400);
        else if (fault == 2)
            m_dash->failAfterAudio(6400, QStringLiteral("InternalError"), QStringLiteral("engine failure"));
        else
            m_services.env.ca.writeServiceIni(m_services.env.home.path(), {{"aliyun/meetingApiKey", QString()}});
        QSignalSpy pageMessages(m_fcc.get(), &FunControlCenter::showMeetingJson);
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::showMeetingText);
        m_fcc->startAliyunMeeting(QJsonObject());
        const bool streams = fault == 1 || fault == 2;
        if (streams) {
            QTRY_VERIFY_WITH_TIMEOUT(m_fcc->meetingRecogniser()->client()->isStreamingAudio(), 10000);
            m_mouse.sendAudio('\x33', 6400);
        }
        QTRY_COMPARE_WITH_TIMEOUT(taskFailures(pageMessages).size(), 1, 10000);
        QTest::qWait(300);
        const QList<QJsonObject> failures = taskFailures(pageMessages);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).value("errorCode").toString(), code);
        const QString errorMessage = failures.at(0).value("errorMessage").toString();
        QVERIFY(!errorMessage.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(errorMessage, message);
        // The message the minutes window is given.
        const QString expectedShown = windowText.isEmpty() ? errorMessage : windowText;
        bool same = false;
        for (const auto& args : shown)
            same |= args.at(2).value<QZASRResultType>() == QZASRResultType::Error
                && args.at(1).toString() == expectedShown;
        QVERIFY(same);
        if (streams) {
            // Before it: the task's creation and the service's own messages.
            QVERIFY(pageMessages.first().at(0).toString().contains(QStringLiteral("create-task")));
            QVERIFY(pageMessages.size() > 2);
        }
        QCOMPARE(m_mouse.recordStops, m_mouse.recordStarts);
    }
};

QTEST_MAIN(TestMeetingRecords)
#include "test_meetingrecords.moc"
