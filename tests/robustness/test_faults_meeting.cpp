// Faults of the meeting service (DashScope) while a meeting's task is
// created, while it streams, while it ends and while its result is fetched:
// each gives one error for the meeting window within a bound, and one
// task-failed message for the web meeting page when it ends the meeting,
// the text heard until the failure is kept as the meeting's end, the
// recording stops once, every task made is ended, and the next meeting works.
#include "cloud/aliyunmeetingapi.h"
#include "dispatch/meetingrecogniser.h"
#include "tests/fakes/aliyun/fakedashscope.h"
#include "tests/support/cloudfaults.h"
#include "tests/support/meetingfixture.h"

using namespace voicefixture;
using namespace cloudfaults;
using HttpFault = FakeDashScope::HttpFault;
using StreamFault = FakeDashScope::StreamFault;

namespace {
const QString kHeard = QStringLiteral("会议开始。");
// The client's bounds in this test: each request, and the stream's start
// and end (15 s and 10 s in the program).
constexpr int kTransferTimeoutMs = 3000;
constexpr int kStreamTimeoutMs = 3000;

enum class Fault {
    KeyRefused,
    CreateStalls,
    CreateDropped,
    CreateClosed,
    CreateGarbage,
    CreateServiceError,
    TokenStalls,
    ConnectStalls,
    HandshakeStalls,
    UpgradeStalls,
    Untrusted,
    NothingListening,
    StreamDropped,
    StreamStallsBeforeAudio,
    StreamClosed,
    StreamGarbage,
    StreamServiceError,
    StreamStallsAtEnd,
    StopTaskFails,
    StopTaskStalls,
};

// What the meeting window is given.
struct MeetingWatch
{
    explicit MeetingWatch(FunControlCenter& fcc)
    {
        QObject::connect(&fcc, &FunControlCenter::showMeetingText, &context,
                         [this](bool, const QString& text, QZASRResultType kind) { shown.append({kind, text}); });
        QObject::connect(&fcc, &FunControlCenter::showMeetingJson, &context,
                         [this](const QString& json) { pages << json; });
    }
    int count(QZASRResultType kind) const
    {
        int n = 0;
        for (const auto& s : shown)
            n += s.first == kind ? 1 : 0;
        return n;
    }
    QStringList texts(QZASRResultType kind) const
    {
        QStringList out;
        for (const auto& s : shown)
            if (s.first == kind)
                out << s.second;
        return out;
    }
    // The reasons of the page messages that tell of a failed task.
    QStringList taskFailures() const
    {
        QStringList out;
        for (const QJsonObject& output : meetingfixture::taskFailures(pages))
            out << output.value(QStringLiteral("errorMessage")).toString();
        return out;
    }
    QList<QPair<QZASRResultType, QString>> shown;
    QStringList pages;
    QObject context;
};
} // namespace

class TestFaultsMeeting : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeDashScope> m_dash;
    meetingfixture::Mouse m_mouse{m_services};

    void pointAt(const QString& host) { meetingfixture::pointAt(m_services, host); }

    // The dispatcher takes the mouse's audio and runs its recording; the
    // meeting client has this test's bounds.
    void attach(FunControlCenter& fcc)
    {
        m_mouse.attach(fcc);
        AliyunMeetingApi* client = fcc.meetingRecogniser()->client();
        client->setSendInterval(10);
        client->setTransferTimeout(kTransferTimeoutMs);
        client->setStreamTimeout(kStreamTimeoutMs);
    }

    // A whole meeting with the service well: what was heard is its end.
    void meetingWorks(FunControlCenter& fcc, MeetingWatch& watch)
    {
        m_dash->addResult(3200, QStringLiteral("第二次会议。"), true);
        const int ends = watch.count(QZASRResultType::EndOfAudio);
        const int errors = watch.count(QZASRResultType::Error);
        fcc.startMeetingRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(fcc.meetingRecogniser()->client()->isStreamingAudio(), 10000);
        m_mouse.sendAudio('\x33', 6400);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->audio().size(), 6400, 5000);
        fcc.stopMeetingRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(watch.count(QZASRResultType::EndOfAudio), ends + 1, 10000);
        QVERIFY(watch.shown.last().second.endsWith(QStringLiteral("第二次会议。")));
        QTRY_VERIFY_WITH_TIMEOUT(m_dash->stoppedDataIds().contains(m_dash->createdDataIds().last()), 5000);
        QCOMPARE(watch.count(QZASRResultType::Error), errors);
        QCOMPARE(m_mouse.recordStops, m_mouse.recordStarts);
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init()
    {
        m_services.newDictation();
        m_dash.reset(new FakeDashScope(m_services.env.ca.serverConfiguration()));
        QVERIFY(m_dash->isListening());
        pointAt(m_dash->host());
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("1"));
        m_mouse.recordStarts = m_mouse.recordStops = 0;
    }

    void faultEndsTheMeetingOnce_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("heard");   // kept as the meeting's end
        QTest::newRow("creating: key refused") << int(Fault::KeyRefused) << QString();
        QTest::newRow("creating: stalls") << int(Fault::CreateStalls) << QString();
        QTest::newRow("creating: connection dropped mid-reply") << int(Fault::CreateDropped) << QString();
        QTest::newRow("creating: closes without answering") << int(Fault::CreateClosed) << QString();
        QTest::newRow("creating: answers garbage") << int(Fault::CreateGarbage) << QString();
        QTest::newRow("creating: service error reply") << int(Fault::CreateServiceError) << QString();
        QTest::newRow("creating: token stalls") << int(Fault::TokenStalls) << QString();
        QTest::newRow("creating: connect never answered") << int(Fault::ConnectStalls) << QString();
        QTest::newRow("creating: stalls before the handshake") << int(Fault::HandshakeStalls) << QString();
        QTest::newRow("creating: upgrade never answered") << int(Fault::UpgradeStalls) << QString();
        QTest::newRow("creating: untrusted certificate") << int(Fault::Untrusted) << QString();
        QTest::newRow("creating: nothing listening") << int(Fault::NothingListening) << QString();
        QTest::newRow("streaming: connection dropped") << int(Fault::StreamDropped) << kHeard;
        QTest::newRow("streaming: stalls before the audio") << int(Fault::StreamStallsBeforeAudio) << QString();
        QTest::newRow("streaming: closes without answering") << int(Fault::StreamClosed) << kHeard;
        QTest::newRow("streaming: answers garbage") << int(Fault::StreamGarbage) << kHeard;
        QTest::newRow("streaming: service error reply") << int(Fault::StreamServiceError) << kHeard;
        QTest::newRow("streaming: stalls at the end") << int(Fault::StreamStallsAtEnd) << kHeard;
        QTest::newRow("ending the task: service error reply") << int(Fault::StopTaskFails) << kHeard;
        QTest::newRow("ending the task: stalls") << int(Fault::StopTaskStalls) << kHeard;
    }

    void faultEndsTheMeetingOnce()
    {
        QFETCH(int, fault);
        QFETCH(QString, heard);
        std::unique_ptr<SilentPeer> silent;
        std::unique_ptr<StalledConnectPeer> stalledConnect;
        std::unique_ptr<FakeDashScope> untrusted;
        m_dash->addResult(3200, kHeard, true);
        switch (Fault(fault)) {
        case Fault::KeyRefused:
            m_dash->setApiKey(QStringLiteral("sk-another-key"));
            break;
        case Fault::CreateStalls:
            m_dash->setHttpFault(QStringLiteral("createTask"), HttpFault::Stall);
            break;
        case Fault::CreateDropped:
            m_dash->setHttpFault(QStringLiteral("createTask"), HttpFault::DropMidReply);
            break;
        case Fault::CreateClosed:
            m_dash->setHttpFault(QStringLiteral("createTask"), HttpFault::CloseEarly);
            break;
        case Fault::CreateGarbage:
            m_dash->setHttpFault(QStringLiteral("createTask"), HttpFault::Garbage);
            break;
        case Fault::CreateServiceError:
            m_dash->setHttpFault(QStringLiteral("createTask"), HttpFault::ServiceError);
            break;
        case Fault::TokenStalls:
            m_dash->setHttpFault(QStringLiteral("token"), HttpFault::Stall);
            break;
        case Fault::ConnectStalls:
            stalledConnect.reset(new StalledConnectPeer);
            QVERIFY(stalledConnect->isValid());
            pointAt(stalledConnect->host());
            break;
        case Fault::HandshakeStalls:
            silent.reset(new SilentPeer);
            pointAt(silent->host());
            break;
        case Fault::UpgradeStalls:
            m_dash->setStreamFault(StreamFault::SilentUpgrade);
            break;
        case Fault::Untrusted:
            untrusted.reset(new FakeDashScope(m_services.env.ca.selfSignedConfiguration()));
            pointAt(untrusted->host());
            break;
        case Fault::NothingListening:
            pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
            break;
        case Fault::StreamDropped:
            m_dash->dropAfterAudio(6400);
            break;
        case Fault::StreamStallsBeforeAudio:
            m_dash->setStreamFault(StreamFault::SilentRunTask);
            break;
        case Fault::StreamClosed:
            m_dash->closeAfterAudio(6400);
            break;
        case Fault::StreamGarbage:
            m_dash->garbleAfterAudio(6400);
            break;
        case Fault::StreamServiceError:
            m_dash->failAfterAudio(6400, QStringLiteral("InternalError"), QStringLiteral("engine failure"));
            break;
        case Fault::StreamStallsAtEnd:
            m_dash->setStreamFault(StreamFault::SilentFinish);
            break;
        case Fault::StopTaskFails:
            m_dash->setHttpFault(QStringLiteral("stopTask"), HttpFault::ServiceError);
            break;
        case Fault::StopTaskStalls:
            m_dash->setHttpFault(QStringLiteral("stopTask"), HttpFault::Stall);
            break;
        }

        FunControlCenter fcc;
        attach(fcc);
        MeetingWatch watch(fcc);
        QElapsedTimer clock;
        clock.start();
        fcc.startMeetingRecognition();
        AliyunMeetingApi* client = fcc.meetingRecogniser()->client();
        const auto failed = [&watch] { return watch.count(QZASRResultType::Error) > 0; };
        // The meeting streams, or fails before: then the clock runs from its start.
        QVERIFY(QTest::qWaitFor([&] { return client->isStreamingAudio() || failed(); }, kShownWithinMs + 5000));
        if (!failed()) {
            clock.restart();
            m_mouse.sendAudio('\x22', 9600);
            if (!QTest::qWaitFor(failed, 1000)) {   // the user ends the meeting
                clock.restart();
                fcc.stopMeetingRecognition();
            }
        }
        QVERIFY(faulttable::shownWithin(clock, failed, kShownWithinMs + 5000));
        const QString error = watch.texts(QZASRResultType::Error).value(0);
        qInfo().noquote() << QTest::currentDataTag() << "error:" << error;
        faulttable::nothingFollows();

        QCOMPARE(watch.count(QZASRResultType::Error), 1);
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains(kHeard));
        // The page is told of a failure that ends the meeting once: the
        // service's own task-failed message as the service sent it, any other
        // in the words the window is given; the end of a task after the
        // meeting is the window's only.
        const bool afterTheMeeting = Fault(fault) == Fault::StopTaskFails || Fault(fault) == Fault::StopTaskStalls;
        const QString pageText = Fault(fault) == Fault::StreamServiceError ? QStringLiteral("engine failure") : error;
        QCOMPARE(watch.taskFailures(), afterTheMeeting ? QStringList() : QStringList{pageText});
        // What was heard is kept as the meeting's end; nothing else ends it.
        QCOMPARE(watch.texts(QZASRResultType::EndOfAudio), heard.isEmpty() ? QStringList() : QStringList{heard});
        QVERIFY(watch.count(QZASRResultType::Finish) <= 1);
        // The recording, once started, is stopped once; every task made is
        // ended; the meeting is over.
        QVERIFY(m_mouse.recordStarts <= 1);
        QCOMPARE(m_mouse.recordStops, m_mouse.recordStarts);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->stoppedDataIds().size(),
                                  Fault(fault) == Fault::StopTaskFails || Fault(fault) == Fault::StopTaskStalls
                                      ? 0
                                      : m_dash->createdDataIds().size(),
                                  5000);
        QVERIFY(!fcc.meetingRecogniser()->isActive());
        QVERIFY(fcc.currentMeetingDataId().isEmpty());
        // The window's stop after the failure ends nothing again.
        fcc.stopMeetingRecognition();
        QTest::qWait(200);
        QCOMPARE(m_mouse.recordStops, m_mouse.recordStarts);
        QCOMPARE(watch.count(QZASRResultType::Error), 1);

        // The next meeting, with the service well, works.
        silent.reset();
        stalledConnect.reset();
        untrusted.reset();
        m_dash->clearFaults();
        m_dash->setApiKey(meetingfixture::kApiKey);
        pointAt(m_dash->host());
        meetingWorks(fcc, watch);
    }

    // The meeting's result is fetched after the meeting: a failing fetch is
    // one error, the page is given nothing, and the next fetch works.
    void faultWhileFetchingTheResult_data()
    {
        QTest::addColumn<int>("fault");   // HttpFault, or -1 untrusted, -2 nothing listening
        QTest::newRow("stalls") << int(HttpFault::Stall);
        QTest::newRow("connection dropped mid-reply") << int(HttpFault::DropMidReply);
        QTest::newRow("closes without answering") << int(HttpFault::CloseEarly);
        QTest::newRow("answers garbage") << int(HttpFault::Garbage);
        QTest::newRow("service error reply") << int(HttpFault::ServiceError);
        QTest::newRow("untrusted certificate") << -1;
        QTest::newRow("nothing listening") << -2;
    }

    void faultWhileFetchingTheResult()
    {
        QFETCH(int, fault);
        FunControlCenter fcc;
        attach(fcc);
        MeetingWatch watch(fcc);
        meetingWorks(fcc, watch);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(300);   // the stream's last messages are in
        const QString dataId = m_dash->createdDataIds().value(0);
        const int pages = watch.pages.size();
        const int shown = watch.shown.size();

        std::unique_ptr<FakeDashScope> untrusted;
        if (fault == -1) {
            untrusted.reset(new FakeDashScope(m_services.env.ca.selfSignedConfiguration()));
            pointAt(untrusted->host());
        } else if (fault == -2) {
            pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        } else {
            m_dash->setHttpFault(QStringLiteral("getTask"), HttpFault(fault));
        }
        QElapsedTimer clock;
        clock.start();
        fcc.queryAliyunMeetingTask(dataId);
        QVERIFY(faulttable::shownWithin(clock, [&] { return watch.count(QZASRResultType::Error) > 0; },
                                        kShownWithinMs + 5000));
        const QString error = watch.texts(QZASRResultType::Error).value(0);
        qInfo().noquote() << QTest::currentDataTag() << "error:" << error;
        faulttable::nothingFollows();
        QCOMPARE(watch.shown.size(), shown + 1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(watch.pages.size(), pages);

        // With the service well again the result reaches the page.
        untrusted.reset();
        m_dash->clearFaults();
        pointAt(m_dash->host());
        fcc.queryAliyunMeetingTask(dataId);
        QTRY_COMPARE_WITH_TIMEOUT(watch.pages.size(), pages + 1, 10000);
        QVERIFY(watch.pages.last().contains(dataId));
        QCOMPARE(watch.shown.size(), shown + 1);
    }
};

QTEST_MAIN(TestFaultsMeeting)
#include "test_faults_meeting.moc"
