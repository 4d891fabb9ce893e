// Meetings through the dispatcher with the meeting service switched on: the
// fake DashScope service takes the mouse's audio while a meeting streams,
// and nothing else; a failure ends the meeting and is shown.
#include "cloud/aliyunmeetingapi.h"
#include "dispatch/meetingrecogniser.h"
#include "tests/fakes/aliyun/fakedashscope.h"
#include "tests/support/meetingfixture.h"

using namespace voicefixture;

namespace {
struct MeetingText
{
    bool success;
    QString message;
    QZASRResultType type;
};
} // namespace

class TestDispatchMeeting : public QObject
{
    Q_OBJECT
    Services m_services;
    std::unique_ptr<FakeDashScope> m_dash;
    meetingfixture::Mouse m_mouse{m_services};

    // Starts a meeting and waits until the service asks for audio.
    void startStreaming(FunControlCenter& fcc)
    {
        fcc.startMeetingRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(fcc.meetingRecogniser()->client()->isStreamingAudio(), 10000);
    }

    static QList<MeetingText> texts(const QSignalSpy& spy)
    {
        QList<MeetingText> out;
        for (const QList<QVariant>& args : spy)
            out.append({args.at(0).toBool(), args.at(1).toString(), args.at(2).value<QZASRResultType>()});
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init()
    {
        m_services.newDictation();
        m_dash.reset(new FakeDashScope(m_services.env.ca.serverConfiguration()));
        QVERIFY(m_dash->isListening());
        meetingfixture::pointAt(m_services, m_dash->host());
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("1"));
        m_mouse.recordStarts = m_mouse.recordStops = 0;
    }

    // Meeting, then a voice input, then another meeting: the voice input's
    // audio reaches neither meeting, and each meeting gets exactly its own.
    void voiceInputBetweenMeetingsNeverLeaks()
    {
        FunControlCenter fcc;
        m_mouse.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);

        startStreaming(fcc);
        QCOMPARE(m_mouse.recordStarts, 1);
        QVERIFY(!fcc.currentMeetingDataId().isEmpty());
        m_mouse.sendAudio('\x11', 9600);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->audio().size(), 9600, 5000);
        QCOMPARE(m_dash->audio(), QByteArray(9600, '\x11'));
        fcc.stopMeetingRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->stoppedDataIds().size(), 1, 5000);
        QCOMPARE(m_mouse.recordStops, 1);
        QVERIFY(fcc.currentMeetingDataId().isEmpty());

        // A voice input with the meeting service off duty: its text is pasted.
        m_services.iat->addSession(sentence());
        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(keys.value(0), kSentence, 10000);

        startStreaming(fcc);
        m_mouse.sendAudio('\x33', 6400);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->audio().size(), 6400, 5000);
        QTest::qWait(300); // the send timer has had time to send anything left over
        QCOMPARE(m_dash->audio(), QByteArray(6400, '\x33'));
        fcc.stopMeetingRecognition();
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->stoppedDataIds().size(), 2, 5000);
        QCOMPARE(m_dash->createdDataIds(), m_dash->stoppedDataIds());
        QCOMPARE(m_mouse.recordStarts, 2);
        QCOMPARE(m_mouse.recordStops, 2);
        // A stop of a stopped meeting ends no task again.
        fcc.stopMeetingRecognition();
        QTest::qWait(100);
        QCOMPARE(m_dash->stoppedDataIds().size(), 2);
        QCOMPARE(m_mouse.recordStops, 2);
    }

    // Sentences arrive one by one: the window is given the transcript so far,
    // and the end of the meeting carries the whole of it as the end of audio.
    void resultsGrowTheTranscript()
    {
        m_dash->addResult(3200, QStringLiteral("大家好，"), false);
        m_dash->addResult(6400, QStringLiteral("大家好，我们开始。"), true);
        m_dash->addResult(9600, QStringLiteral("第一项议程。"), true);
        FunControlCenter fcc;
        m_mouse.attach(fcc);
        QSignalSpy shown(&fcc, &FunControlCenter::showMeetingText);
        QSignalSpy json(&fcc, &FunControlCenter::showMeetingJson);
        QSignalSpy sentences(&fcc, &FunControlCenter::aliyunRecognitionText);

        startStreaming(fcc);
        m_mouse.sendAudio('\x22', 9600);
        QTRY_COMPARE_WITH_TIMEOUT(sentences.count(), 3, 5000);
        fcc.stopMeetingRecognition();
        QTRY_VERIFY_WITH_TIMEOUT(!texts(shown).isEmpty() && texts(shown).last().type == QZASRResultType::EndOfAudio,
                                 5000);

        QStringList continued;
        for (const MeetingText& t : texts(shown))
            if (t.type == QZASRResultType::Continue)
                continued << t.message;
        QCOMPARE(continued, (QStringList{QStringLiteral("大家好，"), QStringLiteral("大家好，我们开始。"),
                                         QStringLiteral("大家好，我们开始。第一项议程。")}));
        const QList<MeetingText> all = texts(shown);
        QCOMPARE(all.first().type, QZASRResultType::None); // the task was created
        QCOMPARE(all.at(all.size() - 2).type, QZASRResultType::Finish);
        QCOMPARE(all.last().message, QStringLiteral("大家好，我们开始。第一项议程。"));
        QCOMPARE(sentences.at(2).at(0).toString(), QStringLiteral("第一项议程。"));
        // The web page learns the task's id.
        QVERIFY(!json.isEmpty());
        QVERIFY(json.first().at(0).toString().contains(m_dash->createdDataIds().value(0)));
    }

    // A failure while the meeting starts or runs ends it: the error is
    // shown, the recording stops, the task made is ended, the id forgotten.
    void failureEndsTheMeeting_data()
    {
        QTest::addColumn<int>("tokenMode");
        QTest::addColumn<bool>("taskFails");
        QTest::newRow("token refused") << int(FakeDashScope::TokenMode::HttpError) << false;
        QTest::newRow("empty token") << int(FakeDashScope::TokenMode::EmptyToken) << false;
        QTest::newRow("token not json") << int(FakeDashScope::TokenMode::NotJson) << false;
        QTest::newRow("task failed while streaming") << int(FakeDashScope::TokenMode::Ok) << true;
    }
    void failureEndsTheMeeting()
    {
        QFETCH(int, tokenMode);
        QFETCH(bool, taskFails);
        m_dash->setTokenMode(FakeDashScope::TokenMode(tokenMode));
        if (taskFails) {
            m_dash->addResult(3200, QStringLiteral("会议开始。"), true);
            m_dash->failAfterAudio(6400, QStringLiteral("InternalError"), QStringLiteral("engine failure"));
        }
        FunControlCenter fcc;
        m_mouse.attach(fcc);
        QSignalSpy shown(&fcc, &FunControlCenter::showMeetingText);
        fcc.startMeetingRecognition();
        if (taskFails) {
            QTRY_VERIFY_WITH_TIMEOUT(fcc.meetingRecogniser()->client()->isStreamingAudio(), 10000);
            m_mouse.sendAudio('\x44', 6400);
        }
        auto errorShown = [&] {
            for (const MeetingText& t : texts(shown))
                if (t.type == QZASRResultType::Error && !t.success && !t.message.isEmpty())
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(errorShown(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_dash->stoppedDataIds(), m_dash->createdDataIds(), 5000);
        QCOMPARE(m_mouse.recordStarts, 1);
        QCOMPARE(m_mouse.recordStops, 1);
        QVERIFY(fcc.currentMeetingDataId().isEmpty());
        QVERIFY(!fcc.meetingRecogniser()->isActive());
        if (taskFails) // what was heard is kept as the meeting's end
            QCOMPARE(texts(shown).last().type, QZASRResultType::EndOfAudio);
        // The window's stop after the failure ends nothing again.
        fcc.stopMeetingRecognition();
        QTest::qWait(100);
        QCOMPARE(m_dash->stoppedDataIds().size(), 1);
        QCOMPARE(m_mouse.recordStops, 1);
    }

    // Without the meeting credentials nothing is sent and the window learns why.
    void unconfiguredServiceSaysSo()
    {
        m_services.env.ca.writeServiceIni(m_services.env.home.path(), {{"aliyun/meetingApiKey", QString()}});
        FunControlCenter fcc;
        m_mouse.attach(fcc);
        QSignalSpy shown(&fcc, &FunControlCenter::showMeetingText);
        fcc.startMeetingRecognition();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(texts(shown).first().type, QZASRResultType::Error);
        QTest::qWait(100);
        QVERIFY(m_dash->httpPaths().isEmpty());
        QCOMPARE(m_mouse.recordStarts, 0);
    }
};

QTEST_MAIN(TestDispatchMeeting)
#include "test_dispatchmeeting.moc"
