// A meeting end to end: the minutes window starts it through the dispatcher,
// the mouse (MouseDevice over the virtual receiver) records, the fake
// DashScope service transcribes, the window shows the growing transcript,
// the translation follows the end, and the meeting is stored in test.db.
// Saves <build>/screenshots/meeting-minutes-live.png while the meeting runs.
#include "cloud/aliyunmeetingapi.h"
#include "device/audioplayer.h"
#include "device/mousedevice.h"
#include "dispatch/meetingrecogniser.h"
#include "dispatch/mouseaccess.h"
#include "tests/fakes/aliyun/fakedashscope.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/voicefixture.h"
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextBrowser>

using namespace voicefixture;

// One recording passes through real window, dispatcher and mouse objects, with only the services
// and the receiver faked. The set-up prepares what the meeting needs, and the single test then
// checks the stages in the order the data reaches them: receiver, transcript box, translation box,
// list row, database row.
class TestMeetingE2e : public QObject
{
    Q_OBJECT
    Services m_services;
    QString m_outDir;

private slots:
    // A QVERIFY that fails here makes Qt Test skip the meeting itself.
    void initTestCase()
    {
        QVERIFY(m_services.start());
        // The database is looked for in this directory at the end. The change also decides the
        // fallback below: without TAVRIK_BINARY_DIR the screenshots go under the home directory.
        QVERIFY(QDir::setCurrent(m_services.env.home.path()));
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void meetingFromTheMouseIsTranscribedAndStored()
    {
        m_services.newDictation();
        FakeDashScope dash(m_services.env.ca.serverConfiguration());
        QVERIFY(dash.isListening());
        dash.addResult(8000, QStringLiteral("大家好，今天讨论第三季度的发布计划。"), true);
        dash.addResult(16000, QStringLiteral("首先请产品组介绍进展。"), true);
        const QString transcript = QStringLiteral("大家好，今天讨论第三季度的发布计划。首先请产品组介绍进展。");
        const QString translation =
            QStringLiteral("Hello everyone, today we discuss the Q3 release plan. First, the product team reports.");
        // Registered for both sentences joined without a separator, the same string the transcript
        // box must show, not for each sentence.
        m_services.translator->addTranslation(transcript, QStringLiteral("en"), translation);
        // The host comes from the running fake, so this has to follow its construction.
        m_services.env.ca.writeServiceIni(m_services.env.home.path(),
                                          {{"aliyun/meetingHost", dash.host()},
                                           {"aliyun/meetingAppId", QStringLiteral("tw-app-1")},
                                           {"aliyun/meetingApiKey", QStringLiteral("sk-fake-meeting-key")}});
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("1"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));

        // The mouse over the virtual receiver, speaking.
        fakereceiver::configureFromText("audio=speech\n");
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.connect();
        // Both names count as not yet identified; the meeting must not start until the mouse
        // reports another model.
        QTRY_VERIFY_WITH_TIMEOUT(mouse.model() != QLatin1String("unknown") && mouse.model() != QLatin1String("ZE08"),
                                 10000);

        FunControlCenter fcc;
        // The access is made from a pointer to the local mouse, which is declared before the
        // dispatcher and so outlives it.
        fcc.setMouse(MouseAccess::of(&mouse));
        fcc.meetingRecogniser()->client()->setSendInterval(20);
        QSignalSpy shown(&fcc, &FunControlCenter::showMeetingText);

        MeetingList list(nullptr, QString(), [](const QString&, const QString&) {});
        AudioPlayer player;
        list.wireDispatcher(&fcc, &player);
        MeetingMinutes* minutes = list.minutes();
        minutes->resize(1280, 720);
        minutes->show();
        QVERIFY(QTest::qWaitForWindowExposed(minutes));

        // The same call starts and stops, so the receiver's recording state is awaited after each
        // one.
        minutes->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(fakereceiver::stats().recording, 10000);
        // An exact match, reached while still recording: the picture below therefore holds both
        // sentences.
        QTRY_COMPARE_WITH_TIMEOUT(minutes->transcriptBox()->toPlainText(), transcript, 20000);
        QVERIFY(!shown.isEmpty());
        QVERIFY(minutes->grab().save(m_outDir + "/meeting-minutes-live.png"));

        minutes->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!fakereceiver::stats().recording, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(minutes->translationBox()->toPlainText(), translation, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(list.table()->rowCount(), 1, 5000);
        QCOMPARE(list.table()->item(0, 2)->text(), transcript);
        // The task is ended over HTTPS beside the translation: its answer may come last.
        QTRY_COMPARE_WITH_TIMEOUT(dash.stoppedDataIds(), dash.createdDataIds(), 5000);
        QVERIFY(minutes->meetingStatus().isEmpty());

        // The record in test.db, in the program directory, with the recording.
        QVERIFY(QFile::exists(m_services.env.home.filePath("test.db")));
        // Runs at once on the default connection, which this test doesn't open itself.
        QSqlQuery query(QStringLiteral("select meeting_content, meeting_translate, length(meeting_wav) from users"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), transcript);
        QCOMPARE(query.value(1).toString(), translation);
        // A plain WAV header takes 44 bytes, so a length of exactly 44 would be a recording
        // without sound and fails.
        QVERIFY(query.value(2).toInt() > 44);
        // No second row: the meeting was stored once.
        QVERIFY(!query.next());
        QVERIFY(minutes->audioData().size() > 44);
    }
};

QTEST_MAIN(TestMeetingE2e)
#include "test_meeting_e2e_x11.moc"
