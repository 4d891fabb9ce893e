/*
 * Drives the library's start, write and end functions against a fake speech service on the local
 * host and compares the recorded callbacks with expected lines. One fake is created before the
 * first test and shared by the later ones, and two environment variables lead the library to it,
 * so they must be set before a session starts. The usual path is script, start, audio, end, after
 * which the recorded lines can be read. Other tests run a child process or list the library's
 * symbols instead.
 */
#include "kestra/kestra.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"
#include "tests/fakes/testca.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// Needed so that a script can be stored as a test data column and fetched again by QFETCH.
Q_DECLARE_METATYPE(QList<FakeAzureSpeech::Step>)

namespace {

// The fake is built with this key, so a session that gives another one is refused.
const char* const kKey = "5b0c7e4f9a2d4c8e8f1a3b6d9e0c2f4a";

// Every callback in order: "M:<line>" for onMessage, "T<status>:<text>" for onText.
struct Calls
{
    // Guards lines, so that a callback on another thread can append while the test reads.
    QMutex mutex;
    QStringList lines;
    void add(const QString& line)
    {
        QMutexLocker l(&mutex);
        lines << line;
    }
    // Returns a copy and empties nothing: a later call gives the earlier lines again plus any new
    // ones, which the tests that compare sizes rely on.
    QStringList take()
    {
        QMutexLocker l(&mutex);
        return lines;
    }
    // The returned function keeps a pointer to this object, which must therefore outlive the
    // session. The text is copied by its length, as a view need not end in NUL.
    std::function<void(std::string_view, int)> onText()
    {
        return [this](std::string_view t, int status) {
            add(QStringLiteral("T%1:%2").arg(status).arg(QString::fromUtf8(t.data(), int(t.size()))));
        };
    }
    std::function<void(std::string)> onMessage()
    {
        return [this](std::string m) { add("M:" + QString::fromStdString(m)); };
    }
};

QByteArray audio(int bytes) { return QByteArray(bytes, '\x11'); }

// Feeds both kinds of session, since there is one write function for the two. 3200 bytes are a
// tenth of a second at the WAV header's 32000 bytes a second; 9600 bytes make three writes, and a
// remainder would go out as a shorter last one.
void writeAll(const QByteArray& pcm)
{
    for (int at = 0; at < pcm.size(); at += 3200) {
        const QByteArray chunk = pcm.mid(at, 3200);
        msCognitionPushStreamWrite(reinterpret_cast<const uint8_t*>(chunk.constData()), uint32_t(chunk.size()));
    }
}

// Both callbacks write to the same Calls object, so its list also shows the order between texts
// and messages.
void start(bool transcription, std::string_view region, std::string_view key, std::string_view language,
           Calls& calls)
{
    if (transcription)
        msTranscriptionPushStreamStart(region, key, language, calls.onText(), calls.onMessage());
    else
        msCognitionPushStreamStart(region, key, language, calls.onText(), calls.onMessage());
}

// The kind must match the one given to start(): the other kind's end leaves the session running,
// as endWithoutStart checks.
void end(bool transcription)
{
    if (transcription)
        msTranscriptionPushStreamEnd();
    else
        msCognitionPushStreamEnd();
}

// One row per kind of session.
void kindRows()
{
    QTest::addColumn<bool>("transcription");
    QTest::newRow("recognition") << false;
    QTest::newRow("transcription") << true;
}

} // namespace

// Kestra's five functions against the fake speech service.
class TestKestra : public QObject
{
    Q_OBJECT
    TestCa m_ca;
    // Lives through all tests, so its connection count grows from one to the next and has to be
    // compared with an earlier reading.
    std::unique_ptr<FakeAzureSpeech> m_fake;

    // The script is set before the start so that the new session finds it. The call returns when
    // the end function does.
    void run(bool transcription, const QList<FakeAzureSpeech::Step>& script, int bytes, Calls& calls)
    {
        m_fake->setScript(script);
        start(transcription, "127.0.0.1", kKey, "en-US", calls);
        writeAll(audio(bytes));
        end(transcription);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        m_fake.reset(new FakeAzureSpeech(m_ca.serverConfiguration(), kKey));
        // The fake's certificate comes from the test's own authority, which the library would
        // otherwise not trust.
        qputenv("SPEECHSDK_EXTRA_CA_CERTS", m_ca.caPath().toLocal8Bit());
        // The suffix follows the region to form the host: a loopback region and ":40123" would
        // reach a fake on port 40123. The port is known only once the fake exists.
        qputenv("KESTRA_SPEECH_HOST_SUFFIX", QByteArray(":") + QByteArray::number(m_fake->port()));
    }

    void callbackOrder_data()
    {
        using S = FakeAzureSpeech;
        QTest::addColumn<bool>("transcription");
        QTest::addColumn<QList<S::Step>>("script");
        QTest::addColumn<QStringList>("expected");
        // Both kinds get the same script. The speaker shows up only in the transcription's
        // message, and the offset and duration are reported unchanged.
        const QList<S::Step> sentence{S::hypothesis(3200, "hello", "Guest-1"),
                                      S::phrase(6400, "Hello world.", "Guest-1", 1000000, 7000000)};
        // Status 0 marks interim texts and also the finished sentence, which is then repeated with
        // status 1.
        QTest::newRow("recognition")
            << false << sentence
            << QStringList{"M:Session started.", "T0:hello",
                           "M:RECOGNIZED: Text=Hello world.  Offset=1000000  Duration=7000000", "T0:Hello world.",
                           "T1:Hello world.", "M:CANCELED: Reach the end of the file.", "M:Session stopped."};
        QTest::newRow("transcription: interim texts carry the prefix, final ones not")
            << true << sentence
            << QStringList{"T0:Transcribing: hello",
                           "M:TRANSCRIBED: Speaker=Guest-1 Text=Hello world.  Offset=1000000  Duration=7000000",
                           "T0:Hello world.", "T1:Hello world.", "M:Session stopped."};
        // Silence gives no text callback at all, not even an empty one with status 1.
        QTest::newRow("recognition of silence")
            << false << QList<S::Step>{S::status(3200, "InitialSilenceTimeout")}
            << QStringList{"M:Session started.", "M:NOMATCH: Speech could not be recognized.",
                           "M:CANCELED: Reach the end of the file.", "M:Session stopped."};
        QTest::newRow("transcription of silence")
            << true << QList<S::Step>{S::status(3200, "InitialSilenceTimeout")}
            << QStringList{"M:NOMATCH: Speech could not be recognized.", "M:Session stopped."};
    }
    void callbackOrder()
    {
        QFETCH(bool, transcription);
        QFETCH(QList<FakeAzureSpeech::Step>, script);
        QFETCH(QStringList, expected);
        Calls calls;
        run(transcription, script, 9600, calls);
        // The end returns after the session's last callback.
        QCOMPARE(calls.take(), expected);
        QVERIFY(m_fake->record().audioEnded);
        // An equal count shows that nothing written before the end was lost or sent twice.
        QCOMPARE(m_fake->record().audioBytes, 9600);
    }

    // The expected lists stop at the cancellation; "Session stopped." is left out because it may
    // arrive after the end has returned.
    void cancelPath_data()
    {
        using S = FakeAzureSpeech;
        QTest::addColumn<bool>("transcription");
        QTest::addColumn<QList<S::Step>>("script");
        QTest::addColumn<QStringList>("expected");
        // Recognition joins the parts without line breaks and reports them twice, as a text with
        // status 10 and as a message. Transcription sends one message with line breaks and a
        // reason.
        const QString cognition = "CANCELED: ErrorCode=7CANCELED: ErrorDetails=The speech service reported Error.";
        QTest::newRow("recognition, service error")
            << false << QList<S::Step>{S::hypothesis(3200, "hel"), S::status(3200, "Error")}
            << QStringList{"M:Session started.", "T0:hel", "T10:" + cognition, "M:" + cognition};
        QTest::newRow("transcription, service error")
            << true << QList<S::Step>{S::status(3200, "Error")}
            << QStringList{"M:CANCELED: Reason=1\nCANCELED: ErrorCode=7\nCANCELED: ErrorDetails=The speech service "
                           "reported Error.\nCANCELED: Did you update the subscription info?"};
        // A closed connection gives error code 5, against 7 for an error the service reports, and
        // the details repeat the close code and its text.
        const QString closed =
            "CANCELED: ErrorCode=5CANCELED: ErrorDetails=The service closed the connection: code 1011 overloaded";
        QTest::newRow("recognition, closed mid-turn")
            << false << QList<S::Step>{S::hypothesis(3200, "hel"), S::close(6400, 1011, "overloaded")}
            << QStringList{"M:Session started.", "T0:hel", "T10:" + closed, "M:" + closed};
    }
    void cancelPath()
    {
        QFETCH(bool, transcription);
        QFETCH(QList<FakeAzureSpeech::Step>, script);
        QFETCH(QStringList, expected);
        Calls calls;
        run(transcription, script, 9600, calls);
        // The end waited for the cancellation, with both its callbacks; the
        // session's end follows once.
        QCOMPARE(calls.take().mid(0, expected.size()), expected);
        // Retries until the line is there, as it can come later than the end's return.
        QTRY_COMPARE(calls.take().count("M:Session stopped."), 1);
        // Rules out extra lines: the first row expects 4 and must finish with exactly 5.
        QCOMPARE(calls.take().size(), expected.size() + 1);
    }

    void refusedStartLeavesNoWaitingEnd_data()
    {
        QTest::addColumn<bool>("transcription");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("nobodyListens");
        QTest::newRow("recognition, wrong key") << false << QByteArray("wrongkey") << false;
        QTest::newRow("transcription, wrong key") << true << QByteArray("wrongkey") << false;
        QTest::newRow("recognition, nobody listens") << false << QByteArray(kKey) << true;
    }
    void refusedStartLeavesNoWaitingEnd()
    {
        QFETCH(bool, transcription);
        QFETCH(QByteArray, key);
        QFETCH(bool, nobodyListens);
        quint16 closedPort = 0;
        if (nobodyListens) {
            // Listening briefly yields a free port number; the server is destroyed with this
            // block, so a connection to that port finds no listener.
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost));
            closedPort = s.serverPort();
        }
        const QByteArray suffix = qgetenv("KESTRA_SPEECH_HOST_SUFFIX");
        if (nobodyListens)
            qputenv("KESTRA_SPEECH_HOST_SUFFIX", ":" + QByteArray::number(closedPort));
        Calls calls;
        start(transcription, "127.0.0.1", std::string_view(key.constData(), size_t(key.size())), "en-US", calls);
        // Restored before the first check on the results, because a failing check returns at once
        // and would leave later tests with the closed port. The start has to read the variable
        // before this.
        qputenv("KESTRA_SPEECH_HOST_SUFFIX", suffix);
        // Writing after a refused start must not throw.
        writeAll(audio(3200));
        end(transcription);
        // The second end must return as well and must not add another "Session stopped.".
        end(transcription);
        const QStringList lines = calls.take();
        if (transcription) {
            // value(0) gives an empty string when no line came, so the check fails with a message
            // instead of reading outside the list.
            QVERIFY2(lines.value(0).startsWith("M:CANCELED: Reason=1\nCANCELED: ErrorCode=1\n"), qPrintable(lines.join('|')));
        } else {
            const QString code = nobodyListens ? "5" : "1";
            QVERIFY2(lines.value(0).startsWith("T10:CANCELED: ErrorCode=" + code + "CANCELED: ErrorDetails="),
                     qPrintable(lines.join('|')));
        }
        QCOMPARE(lines.count("M:Session stopped."), 1);
    }

    void endWithoutStart()
    {
        Calls calls;
        // With no session running, either end must simply return.
        msCognitionPushStreamEnd();
        msTranscriptionPushStreamEnd();
        // A session of one kind is not ended by the other kind's end.
        m_fake->setScript({FakeAzureSpeech::phrase(-1, "Later.")});
        start(false, "127.0.0.1", kKey, "en-US", calls);
        writeAll(audio(3200));
        msTranscriptionPushStreamEnd();
        QVERIFY(!m_fake->record().audioEnded);
        msCognitionPushStreamEnd();
        QVERIFY(calls.take().contains("T1:Later."));
        // Counts the lines after the real end; repeating that end must add none.
        const int seen = calls.take().size();
        msCognitionPushStreamEnd();
        QCOMPARE(calls.take().size(), seen);
    }

    void viewsAreReadByTheirLength_data()
    {
        kindRows();
    }
    void viewsAreReadByTheirLength()
    {
        QFETCH(bool, transcription);
        // Each view is the front of a longer text with no NUL after it.
        const std::string region = "127.0.0.1.example.invalid";
        const std::string key = std::string(kKey) + "trailing";
        const std::string language = "en-USx-private";
        Calls calls;
        m_fake->setScript({FakeAzureSpeech::phrase(-1, "Fine.", "Guest-1")});
        // The lengths cut the texts to the loopback region (9 characters), the accepted key and
        // "en-US" (5). Reading on to the NUL would give a wrong host, a refused key or the
        // language "en-USx-private".
        start(transcription, std::string_view(region.data(), 9), std::string_view(key.data(), strlen(kKey)),
              std::string_view(language.data(), 5), calls);
        writeAll(audio(3200));
        end(transcription);
        QCOMPARE(m_fake->record().query.queryItemValue("language"), QString("en-US"));
        QVERIFY(calls.take().contains("T1:Fine."));
    }

    void badRegionIsRefused_data()
    {
        // Put in front of the host suffix, these would change what the address means: after "#"
        // the suffix is only a fragment, and "@" turns the part before it into user info.
        QTest::addColumn<QString>("region");
        QTest::newRow("a path") << "evil.example/#";
        QTest::newRow("user info") << "user@evil.example";
        QTest::newRow("empty") << "";
    }
    void badRegionIsRefused()
    {
        QFETCH(QString, region);
        const std::string r = region.toStdString();
        Calls calls;
        // Taken before the calls, as earlier tests have already connected to the shared fake.
        const int connections = m_fake->record().connections;
        QVERIFY_EXCEPTION_THROWN(start(false, r, kKey, "en-US", calls), std::runtime_error);
        QVERIFY_EXCEPTION_THROWN(start(true, r, kKey, "en-US", calls), std::runtime_error);
        // The refusal comes as an exception alone, before any connection or callback.
        QCOMPARE(m_fake->record().connections, connections);
        QVERIFY(calls.take().isEmpty());
    }

    void propertiesPerKind_data()
    {
        kindRows();
    }
    void propertiesPerKind()
    {
        QFETCH(bool, transcription);
        Calls calls;
        // The script is empty because only what the library sends is examined.
        run(transcription, {}, 3200, calls);
        const FakeAzureSpeech::Record r = m_fake->record();
        QCOMPARE(r.path, QString(transcription ? FakeAzureSpeech::TranscriptionPath : FakeAzureSpeech::RecognitionPath));
        // Word-level timestamps (4004) and detailed results (4000) on both kinds.
        const QJsonObject output = r.speechContext.value("phraseOutput").toObject();
        QCOMPARE(output.value("format").toString(), QString("Detailed"));
        QVERIFY(output.value("detailed").toObject().value("options").toArray().contains("WordTimings"));
        if (!transcription)
            QCOMPARE(r.query.queryItemValue("format"), QString("detailed"));
        // Diarized intermediate results (5025) only on the transcription.
        const QJsonValue diarize = r.speechContext.value("phraseDetection").toObject()
                                       .value("speakerDiarization").toObject().value("diarizeIntermediates");
        QCOMPARE(diarize.toBool(), transcription);
        // toBool() is false for a missing value too, so this second check makes sure recognition
        // leaves the setting out instead of sending false.
        QCOMPARE(diarize.isUndefined(), !transcription);
        QVERIFY2(r.faults.isEmpty(), qPrintable(r.faults.join("; ")));
    }

    void writeWithoutSessionThrows()
    {
        // Run as the first export of a fresh process: no stream exists yet.
        if (qEnvironmentVariableIsSet("KESTRA_TEST_CHILD")) {
            const uint8_t b[2] = {1, 2};
            QVERIFY_EXCEPTION_THROWN(msCognitionPushStreamWrite(b, 2), std::runtime_error);
            return;
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTRA_TEST_CHILD", "1");
        p.setProcessEnvironment(env);
        // Runs this same program with just this test function named, so no other test can have
        // created a stream before the write.
        p.start(QCoreApplication::applicationFilePath(), {"writeWithoutSessionThrows"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Qt Test exits with the number of failures, so zero means that the child saw the
        // exception.
        QCOMPARE(p.exitCode(), 0);
    }

    void exampleRecognisesAWavFile_data()
    {
        kindRows();
    }
    void exampleRecognisesAWavFile()
    {
        QFETCH(bool, transcription);
        QTemporaryDir dir;
        const QByteArray pcm = audio(32000);
        QByteArray wav;
        QDataStream w(&wav, QIODevice::WriteOnly);
        // QDataStream writes big-endian by default, while RIFF sizes and fields are little-endian.
        // The tags go out raw, because streaming a string would add a length before it.
        w.setByteOrder(QDataStream::LittleEndian);
        w.writeRawData("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, so 32000
        // bytes of audio give 32036.
        w << quint32(36 + pcm.size());
        w.writeRawData("WAVEfmt ", 8);
        // Uncompressed PCM, one channel, 16000 samples a second of 2 bytes each, hence 32000 bytes
        // a second; the audio lasts one second.
        w << quint32(16) << quint16(1) << quint16(1) << quint32(16000) << quint32(32000) << quint16(2) << quint16(16);
        w.writeRawData("data", 4);
        w << quint32(pcm.size());
        QFile f(dir.filePath("speech.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav + pcm);
        f.close();

        m_fake->setScript({FakeAzureSpeech::hypothesis(6400, "first"),
                           FakeAzureSpeech::phrase(12800, "First sentence.", "Guest-1"),
                           FakeAzureSpeech::phrase(-1, "Second sentence.", "Guest-2")});
        QProcess p;
        // The copied environment carries the certificate and host suffix variables set in
        // initTestCase, without which the example would not reach the fake.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("AZURE_SPEECH_KEY", kKey);
        p.setProcessEnvironment(env);
        QStringList args;
        if (transcription)
            args << "--transcribe";
        args << "127.0.0.1" << "en-US" << f.fileName();
        p.start(QString::fromUtf8(qgetenv("TAVRIK_BINARY_DIR")) + "/bin/kestra-example", args);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 0);
        // Standard output holds only the finished sentences; the interim "first" must not appear
        // there.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString("First sentence.\nSecond sentence.\n"));
        QVERIFY2(err.contains("Session stopped."), qPrintable(err));
        // The count is 32000 and not 32044, so the file's header was not sent as sound.
        QCOMPARE(m_fake->record().audioBytes, pcm.size());
    }

    void exportsExactlyFiveFunctions()
    {
        const QString nm = QStandardPaths::findExecutable("nm");
        if (nm.isEmpty())
            QSKIP("nm is not installed");
        QProcess p;
        // Lists the symbols the library defines for others to link against, so an extra or missing
        // export fails the comparison.
        p.start(nm, {"-D", "--defined-only", QString::fromUtf8(qgetenv("TAVRIK_BINARY_DIR")) + "/bin/libkestra.so"});
        QVERIFY(p.waitForFinished(30000));
        QStringList names;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            names << line.section(' ', -1);
        names.sort();
        QCOMPARE(names, QStringList({"msCognitionPushStreamEnd", "msCognitionPushStreamStart",
                                     "msCognitionPushStreamWrite", "msTranscriptionPushStreamEnd",
                                     "msTranscriptionPushStreamStart"}));
    }
};

// Creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestKestra)
#include "test_kestra.moc"
