/*
 * Runs the meeting client against a local fake of the service and checks what it sends, what it
 * reports and in which order. A networked test creates the fake, writes its host into the settings
 * with pointAt, then makes the client and a Recorder and starts the meeting; PCM enters through
 * the signal of FakeMouseAudio. The certificate authority and the home directory are shared by the
 * tests, so the settings must be rewritten before each client is made. Everything from the network
 * arrives through the event loop, hence the QTRY waits, and the fixed waits where something must
 * not happen. Result kinds, request bodies and task ids are checked through static functions
 * without a fake.
 */
#include "cloud/aliyunmeetingapi.h"
#include "tests/fakes/aliyun/fakedashscope.h"
#include "tests/fakes/testca.h"
#include "tests/support/logcapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Kind = AliyunMeetingApi::MeetingResultType;

// Stands in for the mouse: emits PCM pieces as the device does, hooked to
// the client as its owner hooks it.
class FakeMouseAudio : public QObject
{
    Q_OBJECT
signals:
    // Sender and client live in one thread, so the connection is direct: when emit returns, the
    // client has already taken or refused the piece. The queue checks right after feed depend on
    // that.
    void onAudioData(QByteArray audio);
};

// Every report of a meeting, from the callback ("cb") and the signal ("sig"), in order.
struct Event
{
    // Holds "cb" or "sig", matched as plain text by the Recorder's queries.
    QString via;
    bool check;
    QString message;
    Kind type;
};

// Both sources append to one list, so positions in it can be compared across callback and signal.
// The lambdas keep a pointer to this object, so it must not be copied or moved and must live while
// reports can arrive.
class Recorder
{
public:
    // Connects on construction; made before the meeting starts, the recorder misses no signal.
    explicit Recorder(AliyunMeetingApi* api)
    {
        QObject::connect(api, &AliyunMeetingApi::meetingResultBlock, api,
                         [this](bool c, const QString& m, Kind t) { events.append({QStringLiteral("sig"), c, m, t}); });
    }
    AliyunMeetingApi::Callback callback()
    {
        return [this](bool c, QString m, Kind t) { events.append({QStringLiteral("cb"), c, m, t}); };
    }
    int count(const QString& via, Kind type) const
    {
        int n = 0;
        // Each comparison adds 0 or 1, so n ends as the number of matches.
        for (const Event& e : events)
            n += (e.via == via && e.type == type);
        return n;
    }
    // Gives the position of the first match. The -1 for a missing event is smaller than every real
    // position, so a test that compares order with "<" must first check that the earlier event
    // exists.
    int indexOf(const QString& via, Kind type) const
    {
        for (int i = 0; i < events.size(); ++i)
            if (events[i].via == via && events[i].type == type)
                return i;
        return -1;
    }
    // Comparing the returned list with an expected one checks text, order and number of reports in
    // one step.
    QStringList messages(const QString& via, Kind type) const
    {
        QStringList out;
        for (const Event& e : events)
            if (e.via == via && e.type == type)
                out << e.message;
        return out;
    }
    QList<Event> events;
};

class TestAliyunMeetingApi : public QObject
{
    Q_OBJECT
private:
    // The fakes take their server configuration from this authority, and writeServiceIni stores
    // the client's settings, so both sides come from the same object.
    TestCa m_ca;
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_home;
    const QString m_appId = QStringLiteral("tw-app-1");
    const QString m_key = QStringLiteral("sk-fake-meeting-key");

    void pointAt(const FakeDashScope& fake)
    {
        // Each fake has its own host, so the settings of the previous test must go first. On the
        // first call there is no file and the failed removal has no effect.
        QFile::remove(m_home.filePath(QStringLiteral("service.ini")));
        m_ca.writeServiceIni(m_home.path(), {{QStringLiteral("aliyun/meetingHost"), fake.host()}});
    }
    // Only begins the meeting and returns before any report; callers wait for the event they need.
    void start(AliyunMeetingApi& api, Recorder& rec)
    {
        api.startMeetingWithCreate(m_appId, m_key, QStringLiteral("pcm"), 16000, QString(), QJsonObject(),
                                   rec.callback());
    }
    // Emits pcm in pieces of `piece` bytes.
    static void feed(FakeMouseAudio& source, const QByteArray& pcm, int piece)
    {
        // mid() shortens the last piece when the size is not a multiple of the piece size, so no
        // byte is lost or added.
        for (int i = 0; i < pcm.size(); i += piece)
            emit source.onAudioData(pcm.mid(i, piece));
    }
    // The pattern repeats every 97 bytes, which does not divide the chunk sizes used here, so a
    // swapped or repeated chunk shows up in a comparison. Different seeds tell the recordings of
    // one test apart.
    static QByteArray pcm(int bytes, char seed)
    {
        QByteArray out(bytes, Qt::Uninitialized);
        for (int i = 0; i < bytes; ++i)
            out[i] = char(seed + i % 97);
        return out;
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps the other tests from running, so they can rely on the
        // certificates and the directory.
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        QVERIFY(m_home.isValid());
        // Must be set before the first client is made, because the settings file that pointAt
        // writes lies in this directory.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
    }

    // The check flag is false for the two failures, TaskFailed and Error, and true for the other
    // kinds. The numbers are fixed here too, so reordering the enum fails the test.
    void resultKinds_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("check");
        QTest::newRow("1") << 1 << "ReadyToSend" << true;
        QTest::newRow("2") << 2 << "RecognizeResult" << true;
        QTest::newRow("4") << 4 << "MeetingEnded" << true;
        QTest::newRow("5") << 5 << "TaskFailed" << false;
        QTest::newRow("6") << 6 << "TaskCreated" << true;
        QTest::newRow("7") << 7 << "TaskFinished" << true;
        QTest::newRow("8") << 8 << "Error" << false;
        QTest::newRow("9") << 9 << "TaskInfo" << true;
    }
    void resultKinds()
    {
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(bool, check);
        const QMetaEnum e = QMetaEnum::fromType<AliyunMeetingApi::MeetingResultType>();
        QCOMPARE(QString::fromLatin1(e.valueToKey(value)), name);
        QCOMPARE(AliyunMeetingApi::checkFor(Kind(value)), check);
        // valueToKey returns null for a value without an enumerator, which shows that the gap in
        // the numbering is kept.
        QVERIFY(!e.valueToKey(3)); // 3 does not occur
        // A new enumerator fails here until it is given a row and this count is raised.
        QCOMPARE(e.keyCount(), 8);
        QCOMPARE(QString::fromLatin1(e.scope()) + "::" + e.name(),
                 QStringLiteral("AliyunMeetingApi::MeetingResultType"));
    }

    // The expected default analysis is taken from a body built with no custom object. The rows
    // thus check how custom members are merged without repeating the defaults.
    void createTaskBody_data()
    {
        QTest::addColumn<QString>("phraseId");
        QTest::addColumn<QJsonObject>("custom");
        QTest::addColumn<QJsonObject>("analysis");   // expected section
        QTest::addColumn<bool>("defaultTranscription");
        const QJsonObject defaults =
            AliyunMeetingApi::createTaskBody("a", "pcm", 16000, QString(), {})["parameters"].toObject()["analysis"].toObject();
        QTest::newRow("empty custom changes nothing") << QString() << QJsonObject() << defaults << true;
        // The custom object takes the place of the default one and is not merged into it: only
        // "model" remains. The transcription section, which it does not mention, keeps its
        // defaults.
        QTest::newRow("analysis replaced whole")
            << QString() << QJsonObject{{"analysis", QJsonObject{{"model", "x"}}}} << QJsonObject{{"model", "x"}}
            << true;
        // The two sections are independent: a custom transcription removes the default language
        // hints while analysis stays as it was. The unknown member must not appear among the
        // parameters.
        QTest::newRow("other members ignored, phraseId kept")
            << QStringLiteral("p-7") << QJsonObject{{"other", 1}, {"transcription", QJsonObject{{"model", "y"}}}}
            << defaults << false;
    }
    void createTaskBody()
    {
        QFETCH(QString, phraseId);
        QFETCH(QJsonObject, custom);
        QFETCH(QJsonObject, analysis);
        QFETCH(bool, defaultTranscription);
        const QJsonObject body = AliyunMeetingApi::createTaskBody("app", "pcm", 16000, phraseId, custom);
        QCOMPARE(body["model"].toString(), QStringLiteral("tingwu-meeting"));
        const QJsonObject input = body["input"].toObject();
        QCOMPARE(input["task"].toString(), QStringLiteral("createTask"));
        QCOMPARE(input["type"].toString(), QStringLiteral("realtime"));
        QCOMPARE(input["sampleRate"].toInt(), 16000);
        // An empty phrase id leaves the member out of the request; it is not sent as an empty
        // string.
        QCOMPARE(input.contains("phraseId"), !phraseId.isEmpty());
        const QJsonObject parameters = body["parameters"].toObject();
        QCOMPARE(parameters["analysis"].toObject(), analysis);
        QCOMPARE(parameters["audio"].toObject(), QJsonObject({{"audioChannelMode", ""}}));
        QCOMPARE(parameters.contains("other"), false);
        const QJsonObject transcription = parameters["transcription"].toObject();
        // Compares two truth values, so the test also fails when the default hints are present
        // although a custom transcription should have replaced them.
        QCOMPARE(transcription["languageHints"].toArray() == QJsonArray({"cn", "en"}), defaultTranscription);
        if (defaultTranscription) {
            // The fallback of -1 tells a missing member from a real 0.
            QCOMPARE(transcription["diarizationSpeakerCount"].toInt(-1), 0);
            QCOMPARE(transcription["translationTargetLang"].toArray(), QJsonArray({"ja"}));
        }
    }

    // The id is the value in lower-case hex without leading zeros, filled up with zeros on the
    // right to 16 characters. 0xabcde gives five digits and eleven zeros.
    void taskId_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("id");
        QTest::newRow("five digits") << quint32(0xabcde) << "abcde00000000000";
        QTest::newRow("eight digits") << quint32(0xffffffff) << "ffffffff00000000";
        QTest::newRow("zero") << quint32(0) << "0000000000000000";
    }
    void taskId()
    {
        QFETCH(quint32, value);
        QFETCH(QString, id);
        QCOMPARE(AliyunMeetingApi::makeTaskId(value), id);
    }

    // A meeting against the service: create, token, run-task, paced audio,
    // results, finish; then the task is ended and forgotten.
    void meetingEndToEnd()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        QVERIFY(fake.isListening());
        fake.addResult(3360, QStringLiteral("第一句"));
        // 3360 and 6720 match one and two of the chunks fed below. This second text is added with
        // false and must still be reported like the first.
        fake.addResult(6720, QStringLiteral("second"), false);
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(20);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);
        // Created before the meeting starts, so the search for secrets at the end covers its whole
        // course.
        LogCapture log;
        start(api, rec);

        // ReadyToSend comes after creation, token and run-task, so the checks that follow need no
        // waits of their own.
        QTRY_VERIFY_WITH_TIMEOUT(rec.count("sig", Kind::ReadyToSend) == 1, 10000);
        // The caller hears of the task first, then the signal; then the token.
        QVERIFY(rec.indexOf("cb", Kind::TaskCreated) >= 0);
        QVERIFY(rec.indexOf("cb", Kind::TaskCreated) < rec.indexOf("sig", Kind::TaskCreated));
        QCOMPARE(rec.messages("cb", Kind::TaskCreated), QStringList{"data-1"});
        QCOMPARE(api.dataId(), QStringLiteral("data-1"));
        // The exact list also proves that nothing was requested twice and that the task is created
        // before the token is fetched.
        QCOMPARE(fake.httpPaths(), QStringList({"/api/v1/services/aigc/multimodal-generation/generation",
                                                "/api/v1/tokens"}));
        // The socket carries both credentials: the short-lived token in the query and the key
        // itself in the header.
        QCOMPARE(fake.lastSocketQuery(), QStringLiteral("api_key=st-1-tok"));
        QCOMPARE(fake.lastSocketAuthorization(), QByteArray("Bearer ") + m_key.toUtf8());
        QVERIFY(fake.refusals().isEmpty());
        // Bodies are indented JSON.
        QVERIFY(fake.rawTaskBodies().first().contains("\n    \"input\": {"));
        // The first message on the socket must name the created task, otherwise the stream would
        // not belong to it.
        const QJsonObject run = fake.socketMessages().first();
        QCOMPARE(run["payload"].toObject()["input"].toObject()["dataId"].toString(), QStringLiteral("data-1"));
        QCOMPARE(run["payload"].toObject()["input"].toObject()["appId"].toString(), m_appId);
        // Every text message is reported raw first.
        QVERIFY(rec.count("cb", Kind::TaskInfo) >= 2);

        // 240-byte pieces: each chunk is 3360 bytes (the fourteenth piece completes it).
        const QByteArray audio = pcm(3360 * 3, 5);
        feed(mouse, audio, 240);
        QTRY_VERIFY_WITH_TIMEOUT(fake.audio().size() == audio.size(), 10000);
        QCOMPARE(fake.audio(), audio);
        QCOMPARE(fake.chunkSizes(), QList<int>({3360, 3360, 3360}));
        QTRY_COMPARE_WITH_TIMEOUT(rec.messages("cb", Kind::RecognizeResult), QStringList({"第一句", "second"}), 10000);
        QCOMPARE(rec.messages("sig", Kind::RecognizeResult), QStringList({"第一句", "second"}));

        QSignalSpy stopped(&fake, &FakeDashScope::taskStopped);
        api.stopMeeting();
        // These two change within the call itself, before any answer from the service, so no wait
        // is needed.
        QVERIFY(!api.isStreamingAudio());
        QCOMPARE(api.dataId(), QString());
        // The end of the task and the end of the stream come over separate connections. Each has
        // its own wait, so the test does not depend on which one is first.
        QTRY_VERIFY_WITH_TIMEOUT(rec.count("sig", Kind::TaskFinished) == 1, 10000);
        QCOMPARE(fake.stoppedDataIds(), QStringList{"data-1"});
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("sig", Kind::MeetingEnded), 1, 10000);
        // 1000 is the normal closure code of WebSocket: the client closes the connection in an
        // orderly way and does not just drop it.
        QTRY_COMPARE_WITH_TIMEOUT(fake.clientCloseCode(), 1000, 10000);
        QCOMPARE(rec.messages("sig", Kind::MeetingEnded), QStringList{"Meeting ended"});
        QVERIFY(fake.finishReceived());
        QCOMPARE(rec.count("sig", Kind::Error), 0);

        // A second stop ends nothing again.
        api.stopMeeting();
        // Something that must not happen cannot be waited for, so a wrong second request or report
        // gets 150 ms to show up.
        QTest::qWait(150);
        QCOMPARE(fake.stoppedDataIds().size(), 1);
        QCOMPARE(rec.count("sig", Kind::MeetingEnded), 1);

        // Nothing of the transcript, the token or the key reaches the log.
        for (const QString& secret : {QStringLiteral("第一句"), QStringLiteral("st-1-tok"), m_key})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    // Audio is paced one chunk per tick: a backlog does not drain at once.
    void audioIsPaced()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(40);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);
        start(api, rec);
        QTRY_VERIFY_WITH_TIMEOUT(api.isStreamingAudio(), 10000);
        feed(mouse, pcm(3200 * 10, 1), 3200);
        // feed does not return to the event loop, so no send tick can have run yet and all ten
        // pieces, each a full chunk, are still queued.
        QCOMPARE(api.queuedChunks(), 10);
        QSignalSpy arrived(&fake, &FakeDashScope::audioReceived);
        QVERIFY(arrived.wait(5000));
        // When the first arrival is noticed one chunk has left, and another tick may have passed
        // by then. Eight of ten allows for that, while a queue sent all at once would be empty.
        QVERIFY(api.queuedChunks() >= 8);
        QTRY_COMPARE_WITH_TIMEOUT(fake.chunkSizes().size(), 10, 10000);
        api.stopMeeting();
    }

    // The recording starts once the task exists; the service asks for audio
    // later (here a second after run-task). What was recorded meanwhile is
    // kept and sent first, at the usual pace, so the service hears the
    // meeting from its first word.
    void audioBeforeTheServiceAsksIsKept()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        // The recording below lasts about 2.1 seconds (300 ticks of 7 ms), so a good part of it
        // falls before the service listens and the rest after.
        fake.setListenDelay(1000);
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(20);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);
        // The mouse records from the task's creation on, 240 bytes every 7.5 ms.
        const QByteArray audio = pcm(240 * 300, 13);
        int at = 0;
        QTimer recorder;
        recorder.setInterval(7);
        QObject::connect(&recorder, &QTimer::timeout, [&] {
            // The position keeps growing after the last piece while nothing more is emitted. It
            // reaches the audio size only after the final piece has gone out, which is what the
            // wait below looks for.
            if (at < audio.size())
                emit mouse.onAudioData(audio.mid(at, 240));
            at += 240;
        });
        QObject::connect(&api, &AliyunMeetingApi::meetingResultBlock, [&](bool, const QString&, Kind kind) {
            // Starting on this report puts the first audio into the time when the task exists but
            // the stream is not ready.
            if (kind == Kind::TaskCreated)
                recorder.start();
        });
        start(api, rec);
        QTRY_VERIFY_WITH_TIMEOUT(at >= audio.size(), 15000);
        // Every whole chunk goes out; the stop sends the rest before its end.
        QTRY_VERIFY_WITH_TIMEOUT(fake.audio().size() > audio.size() - 3360, 15000);
        api.stopMeeting();
        QTRY_VERIFY_WITH_TIMEOUT(fake.finishReceived(), 10000);
        QCOMPARE(fake.audioBeforeListen(), 0);
        // Full equality shows that nothing was lost, doubled or reordered between the early queue,
        // the live audio and the remainder.
        QCOMPARE(fake.audio(), audio);
        // The remainder must go out before the finish message, not after it.
        QCOMPARE(fake.audioAfterFinish(), 0);
        QVERIFY(rec.indexOf("sig", Kind::ReadyToSend) > rec.indexOf("sig", Kind::TaskCreated));
    }

    // Audio recorded between meetings never reaches a meeting: the client
    // takes audio only while a meeting runs.
    void audioBetweenMeetingsNeverLeaks()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(10);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);

        // This would be two full chunks, so any audio accepted here would show in the queue count.
        feed(mouse, pcm(6400, 3), 320); // before any meeting
        QCOMPARE(api.queuedChunks(), 0);
        start(api, rec);
        QTRY_VERIFY_WITH_TIMEOUT(api.isStreamingAudio(), 10000);
        // Exactly one full chunk, so it goes out by itself and the stop has nothing left to send.
        const QByteArray first = pcm(3200, 7);
        feed(mouse, first, 320);
        QTRY_COMPARE_WITH_TIMEOUT(fake.audio(), first, 10000);
        api.stopMeeting();
        // The first task must be finished before the next start, so that its late reports do not
        // mix with the second meeting.
        QTRY_VERIFY_WITH_TIMEOUT(rec.count("sig", Kind::TaskFinished) == 1, 10000);

        feed(mouse, pcm(32000, 9), 320); // a voice input after the meeting
        QCOMPARE(api.queuedChunks(), 0);
        QVERIFY(!api.isStreamingAudio());
        QVERIFY(!api.takesAudio());

        start(api, rec);
        // Waiting for the second connection first makes sure that the audio checked below belongs
        // to the new meeting.
        QTRY_COMPARE_WITH_TIMEOUT(fake.socketConnections(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(api.isStreamingAudio(), 10000);
        const QByteArray second = pcm(6400, 11);
        feed(mouse, second, 320);
        QTRY_COMPARE_WITH_TIMEOUT(fake.audio().size(), second.size(), 10000);
        // The seeds differ (3, 7, 9 and 11), so bytes from an earlier recording would break this
        // comparison even if the length were right.
        QCOMPARE(fake.audio(), second);
        QVERIFY(api.takesAudio());
        api.stopMeeting();
        // Each meeting ends its own task, in the order they were started.
        QTRY_COMPARE_WITH_TIMEOUT(fake.stoppedDataIds(), QStringList({"data-1", "data-2"}), 10000);
    }

    // A token that cannot be had ends the meeting with an error the UI
    // sees (callback and signal), and the task already made is ended.
    void tokenFailureEndsMeeting_data()
    {
        // Every mode must lead to the same outcome, since the user gets one general text and not
        // the cause.
        QTest::addColumn<int>("mode");
        QTest::newRow("http error") << int(FakeDashScope::TokenMode::HttpError);
        QTest::newRow("empty token") << int(FakeDashScope::TokenMode::EmptyToken);
        QTest::newRow("not json") << int(FakeDashScope::TokenMode::NotJson);
    }
    void tokenFailureEndsMeeting()
    {
        QFETCH(int, mode);
        // Taken from servicefailure so that the test follows a change of wording.
        const QString error = servicefailure::text(servicefailure::Kind::ServiceError);
        FakeDashScope fake(m_ca.serverConfiguration());
        fake.setTokenMode(FakeDashScope::TokenMode(mode));
        pointAt(fake);
        AliyunMeetingApi api;
        Recorder rec(&api);
        start(api, rec);
        // The end of the task is the last step of this failure, so both error reports can be
        // compared directly afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(rec.count("sig", Kind::TaskFinished) == 1, 10000);
        QCOMPARE(rec.messages("cb", Kind::Error), QStringList{error});
        QCOMPARE(rec.messages("sig", Kind::Error), QStringList{error});
        QCOMPARE(fake.stoppedDataIds(), QStringList{"data-1"});
        // Without a token the client must not even try to open the stream.
        QCOMPARE(fake.socketConnections(), 0);
        QCOMPARE(api.dataId(), QString());
        api.stopMeeting(); // nothing left to end
        QTest::qWait(100);
        QCOMPARE(fake.stoppedDataIds().size(), 1);
    }

    // Failures on the stream end the audio; task-failed is reported as
    // such, a dropped connection as one error (the meeting did not end).
    void streamFailures_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("task-failed") << false;
        QTest::newRow("socket drop") << true;
    }
    void streamFailures()
    {
        QFETCH(bool, drop);
        FakeDashScope fake(m_ca.serverConfiguration());
        // 3200 bytes are one chunk, so both failures strike while later chunks may still be
        // queued.
        if (drop)
            fake.dropAfterAudio(3200);
        else
            fake.failAfterAudio(3200, QStringLiteral("AudioDecodeError"), QStringLiteral("audio format wrong"));
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(10);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);
        start(api, rec);
        QTRY_VERIFY_WITH_TIMEOUT(api.isStreamingAudio(), 10000);
        // Four chunks are fed although the first one triggers the failure; the others must be
        // discarded, as the queue check further down verifies.
        feed(mouse, pcm(3200 * 4, 2), 3200);
        if (drop) {
            QTRY_COMPARE_WITH_TIMEOUT(rec.count("sig", Kind::Error), 1, 10000);
            // Leaves time for a second report, since a broken connection can surface as both an
            // error and a disconnect.
            QTest::qWait(100);
            QCOMPARE(rec.count("sig", Kind::Error), 1);
            QCOMPARE(rec.count("sig", Kind::MeetingEnded), 0);
        } else {
            const QString error = servicefailure::text(servicefailure::Kind::ServiceError);
            QTRY_COMPARE_WITH_TIMEOUT(rec.messages("cb", Kind::TaskFailed), QStringList{error}, 10000);
            // The service's own message, "audio format wrong", does not reach the user; the
            // general text takes its place.
            QCOMPARE(rec.messages("sig", Kind::TaskFailed), QStringList{error});
            // After a failed task the client closes the stream itself, with the normal closure
            // code.
            QTRY_COMPARE_WITH_TIMEOUT(fake.clientCloseCode(), 1000, 10000);
            // The header-level task-failed event is only raw information.
            QCOMPARE(rec.count("cb", Kind::TaskFailed), 1);
        }
        QVERIFY(!api.isStreamingAudio());
        QCOMPARE(api.queuedChunks(), 0);
        // The meeting task is still ended by the stop.
        api.stopMeeting();
        // The failure ends only the stream. The client must keep the task's id until the stop, or
        // the task could not be ended at the service.
        QTRY_COMPARE_WITH_TIMEOUT(fake.stoppedDataIds(), QStringList{"data-1"}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("sig", Kind::TaskFinished), 1, 10000);
    }

    // A refused creation is one error, in words the user reads.
    void creationRefused_data()
    {
        using servicefailure::Kind;
        using servicefailure::text;
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The reply has status 200 and even a dataId, yet the code member makes it a failure.
        // Taking the dataId first would start a meeting on a refused task.
        QTest::newRow("code member") << 200
                                     << QByteArray(R"({"code":"InvalidApp","message":"app not found","output":{"dataId":"x"}})")
                                     << text(Kind::ServiceError);
        // The code decides the text even when the status is 200: a refused key gets its own
        // message, other codes the general one.
        QTest::newRow("key refused") << 200 << QByteArray(R"({"code":"InvalidApiKey","message":"Invalid API-key"})")
                                     << text(Kind::KeyRefused);
        QTest::newRow("not json") << 200 << QByteArray("<html/>") << text(Kind::ServiceError);
        // A well-formed reply without an id is a failure too, as there would be no task to stream
        // to or to end.
        QTest::newRow("no dataId") << 200 << QByteArray(R"({"output":{"status":0}})") << text(Kind::ServiceError);
        QTest::newRow("http 401") << 401 << QByteArray(R"({"code":"InvalidApiKey"})") << text(Kind::KeyRefused);
        QTest::newRow("http 500") << 500 << QByteArray(R"({"code":"InternalError"})") << text(Kind::ServiceError);
    }
    void creationRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        FakeDashScope fake(m_ca.serverConfiguration());
        fake.setCreateReply(status, body);
        pointAt(fake);
        AliyunMeetingApi api;
        Recorder rec(&api);
        start(api, rec);
        // Waits for the signal with the exact list, so a wrong text or a doubled report runs into
        // the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(rec.messages("sig", Kind::Error), QStringList{message}, 10000);
        QCOMPARE(rec.messages("cb", Kind::Error), QStringList{message});
        QTest::qWait(100);
        QCOMPARE(fake.httpPaths().size(), 1); // no token request
        // One callback and one signal, and nothing else: no TaskCreated or TaskFinished is
        // reported for a task that was never made.
        QCOMPARE(rec.events.size(), 2);
    }

    void wrongKeyIsAnError()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        // The fake now expects a different key from the one start() sends, so the refusal comes
        // from its own check and not from a prepared reply.
        fake.setApiKey(QStringLiteral("another"));
        pointAt(fake);
        AliyunMeetingApi api;
        Recorder rec(&api);
        start(api, rec);
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("cb", Kind::Error), 1, 10000);
        QCOMPARE(rec.messages("cb", Kind::Error), QStringList{servicefailure::text(servicefailure::Kind::KeyRefused)});
        QCOMPARE(fake.refusals(), QStringList{"key"});
    }

    // A stop while the task is being created abandons it: nothing more is
    // reported and no stream opens.
    void stopBeforeCreation()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        pointAt(fake);
        AliyunMeetingApi api;
        Recorder rec(&api);
        start(api, rec);
        // Follows without a turn of the event loop, so the creation cannot have been answered yet.
        api.stopMeeting();
        // Gives the late reply time to arrive; the checks below show that it is ignored.
        QTest::qWait(300);
        QCOMPARE(rec.events.size(), 0);
        QCOMPARE(fake.socketConnections(), 0);
        // The chain must stop before the token step, not just before the socket.
        QVERIFY(fake.grantedTokens().isEmpty());
        QCOMPARE(api.dataId(), QString());
    }

    // After the task end with an empty callback the stream is still the
    // meeting's: its drop before the end of speech is one error, not an end.
    void dropAfterTheTaskEndIsOneError()
    {
        FakeDashScope fake(m_ca.serverConfiguration());
        // A limit of one byte makes the first chunk that arrives break the connection.
        fake.dropAfterAudio(1);
        pointAt(fake);
        AliyunMeetingApi api;
        api.setSendInterval(10);
        FakeMouseAudio mouse;
        QObject::connect(&mouse, &FakeMouseAudio::onAudioData, &api, &AliyunMeetingApi::sendPcmToAliyun);
        Recorder rec(&api);
        start(api, rec);
        QTRY_VERIFY_WITH_TIMEOUT(api.isStreamingAudio(), 10000);
        // Ends the task directly, without stopMeeting, so the stream stays open and still takes
        // the audio fed below.
        api.requestFinishTask(m_appId, api.dataId(), m_key, AliyunMeetingApi::Callback());
        QCOMPARE(api.dataId(), QString());
        feed(mouse, pcm(3200, 1), 3200);
        // Created after feed but in time: the chunk is only queued until the event loop runs, and
        // wait() is what runs it.
        QSignalSpy closed(&fake, &FakeDashScope::socketClosed);
        QVERIFY(closed.wait(5000));
        // The signal reports the end of the task even though the callback passed in was empty.
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("sig", Kind::TaskFinished), 1, 10000);
        QTest::qWait(100);
        QCOMPARE(rec.count("sig", Kind::MeetingEnded), 0);
        QCOMPARE(rec.count("sig", Kind::Error), 1);
        // The empty callback has replaced the one given at the start, so from then on the error is
        // heard through the signal alone.
        QCOMPARE(rec.count("cb", Kind::Error), 0);
    }
};

// Sockets and timers need the event loop of an application object, but nothing here needs a
// display.
QTEST_GUILESS_MAIN(TestAliyunMeetingApi)
#include "test_aliyunmeetingapi.moc"
