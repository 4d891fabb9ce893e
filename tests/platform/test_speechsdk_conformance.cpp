/*
 * Plays one script to two speech clients and holds both to the same list of event lines.
 * initTestCase finds node and npm and puts the pinned JavaScript package in the build folder, and
 * without these the tests are skipped. For each row sameEvents starts a fake service, runs the
 * JavaScript client as a child process through runNode, then runs the C++ client through
 * runSpeechSdk. Both outputs are cut by comparable() before they are compared with the row's
 * expected lines.
 */
#include "tests/fakes/azurespeech/fakeazurespeech.h"
#include "tests/fakes/testca.h"
#include "tests/platform/speechsdkrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Lets a list of steps travel through a test data column, which stores its values by meta type. It
// must stand before the first use of that type.
Q_DECLARE_METATYPE(QList<FakeAzureSpeech::Step>)

// The official JavaScript speech SDK (pinned in package.json, installed from
// npm into the build folder) and the C++ stand-in recognise the same scripts
// played by the fake service, and must see the same events in the same order.
class TestSpeechSdkConformance : public QObject
{
    Q_OBJECT
    TestCa m_ca;
    // Set by initTestCase and read by runNode. The modules folder is passed as NODE_PATH because
    // client.js stays in the source tree, from where node would not find packages in the build
    // folder.
    QString m_node, m_modules;

    // Returns the lines the client printed. There is no separate error result: a client that fails
    // to start or breaks off gives a short or empty list, which then differs from the expected
    // one.
    QStringList runNode(const QString& mode, const QString& endpoint, const QString& key, int bytes)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NODE_EXTRA_CA_CERTS", m_ca.caPath());
        env.insert("NODE_PATH", m_modules);
        env.insert("NODE_NO_WARNINGS", "1");
        p.setProcessEnvironment(env);
        p.start(m_node, {QString::fromUtf8(qgetenv("TAVRIK_SOURCE_DIR")) + "/tests/platform/speechsdk-conformance/client.js",
                         mode, endpoint, key, "en-US", QString::number(bytes)});
        // After 30 seconds the client is killed, and what it printed up to then is still read, so
        // a hang shows as missing events.
        if (!p.waitForFinished(30000))
            p.kill();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Error output is only logged, cut to 2000 characters; a warning from node does not fail
        // the test by itself.
        if (!err.trimmed().isEmpty())
            qInfo().noquote() << "node:" << err.left(2000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The events up to the first error cancellation: after it the official
    // client ends at once, while the stand-in also reports the session's end.
    static QStringList comparable(QStringList lines)
    {
        // For SessionStarted, Canceled|Error|TooManyRequests, SessionStopped, END the match is at
        // i = 1, and mid(0, 2) keeps the first two lines. Canceled|EndOfStream does not match, so
        // a normal end is compared down to END.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("Canceled|Error"))
                return lines.mid(0, i + 1);
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        m_node = QStandardPaths::findExecutable("node");
        const QString npm = QStandardPaths::findExecutable("npm");
        // A skip in initTestCase skips every test of the class, so runNode is never called with an
        // empty program path.
        if (m_node.isEmpty() || npm.isEmpty())
            QSKIP("node or npm is not installed (scripts/install-deps installs them)");
        const QString src = QString::fromUtf8(qgetenv("TAVRIK_SOURCE_DIR")) + "/tests/platform/speechsdk-conformance";
        const QString dir = QString::fromUtf8(qgetenv("TAVRIK_BINARY_DIR")) + "/speechsdk-conformance";
        QDir().mkpath(dir);
        // QFile::copy does not overwrite, so a package.json from an earlier run has to go first.
        // On the first run there is nothing to remove, and the result is not checked.
        QFile::remove(dir + "/package.json");
        QVERIFY(QFile::copy(src + "/package.json", dir + "/package.json"));
        m_modules = dir + "/node_modules";
        QFile pinned(src + "/package.json");
        QVERIFY(pinned.open(QIODevice::ReadOnly));
        // The versions are compared as plain strings, so package.json must name an exact one. A
        // range would never equal the installed version, and npm would run each time.
        const QString version = QJsonDocument::fromJson(pinned.readAll())
                                    .object()
                                    .value("dependencies")
                                    .toObject()
                                    .value("microsoft-cognitiveservices-speech-sdk")
                                    .toString();
        QFile installed(m_modules + "/microsoft-cognitiveservices-speech-sdk/package.json");
        // If the file cannot be opened the package counts as not installed, and the second half is
        // not evaluated.
        const bool current = installed.open(QIODevice::ReadOnly)
            && QJsonDocument::fromJson(installed.readAll()).object().value("version").toString() == version;
        if (!current) {
            QProcess p;
            p.setWorkingDirectory(dir);
            p.start(npm, {"install", "--no-audit", "--no-fund", "--no-package-lock"});
            p.waitForFinished(180000);
            // A failed install is a skip and not a failure, since it may only mean that the
            // registry cannot be reached.
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                QSKIP(qPrintable("npm could not install the JavaScript speech SDK " + version
                                 + " (no registry?): " + QString::fromUtf8(p.readAllStandardError()).left(400)));
        }
    }

    void sameEvents_data()
    {
        using S = FakeAzureSpeech;
        QTest::addColumn<bool>("transcriber");
        QTest::addColumn<QList<S::Step>>("script");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QStringList>("expected");

        // The last two numbers of a phrase come back unchanged at the end of its Recognized line,
        // here 1000000 and 7000000. Partial results are reported with their text alone.
        QTest::newRow("two sentences")
            << false
            << QList<S::Step>{S::hypothesis(3200, "hello", {}, 1000000, 3000000),
                              S::hypothesis(6400, "hello world", {}, 1000000, 6000000),
                              S::phrase(9600, "Hello world.", {}, 1000000, 7000000),
                              S::hypothesis(12800, "how", {}, 9000000, 2000000),
                              S::phrase(-1, "How are you?", {}, 9000000, 6000000)}
            << 16000
            << QStringList{"SessionStarted", "Recognizing|hello", "Recognizing|hello world",
                           "Recognized|RecognizedSpeech|Hello world.|1000000|7000000", "Recognizing|how",
                           "Recognized|RecognizedSpeech|How are you?|9000000|6000000", "Canceled|EndOfStream|NoError",
                           "SessionStopped", "END"};
        // Silence is not an error: it gives a NoMatch result with empty text and zero times, and
        // the session then ends normally.
        QTest::newRow("silence") << false << QList<S::Step>{S::status(3200, "InitialSilenceTimeout")} << 9600
                                 << QStringList{"SessionStarted", "Recognized|NoMatch||0|0",
                                                "Canceled|EndOfStream|NoError", "SessionStopped", "END"};
        // Rows that end in an error list nothing after the cancellation, because comparable() cuts
        // there; sameEvents checks the remaining lines separately.
        QTest::newRow("service error")
            << false << QList<S::Step>{S::hypothesis(3200, "hel"), S::status(6400, "Error")} << 16000
            << QStringList{"SessionStarted", "Recognizing|hel", "Canceled|Error|ServiceError"};
        // Here the connection is closed instead of an error status being sent, and the clients
        // must report a different code for it.
        QTest::newRow("closed mid-turn")
            << false << QList<S::Step>{S::hypothesis(3200, "hel"), S::close(6400, 1007, "bad audio")} << 16000
            << QStringList{"SessionStarted", "Recognizing|hel", "Canceled|Error|BadRequest"};
        // Transcriber lines carry the speaker between the reason and the text, and a change of
        // speaker must show in the partial results too.
        QTest::newRow("two speakers")
            << true
            << QList<S::Step>{S::hypothesis(3200, "good", "Guest-1"),
                              S::phrase(6400, "Good morning.", "Guest-1", 0, 8000000),
                              S::hypothesis(9600, "hi", "Guest-2", 9000000, 1000000),
                              S::phrase(-1, "Hi there.", "Guest-2", 9000000, 5000000)}
            << 16000
            << QStringList{"SessionStarted", "Transcribing|Guest-1|good",
                           "Transcribed|RecognizedSpeech|Guest-1|Good morning.|0|8000000", "Transcribing|Guest-2|hi",
                           "Transcribed|RecognizedSpeech|Guest-2|Hi there.|9000000|5000000",
                           "Canceled|EndOfStream|NoError", "SessionStopped", "END"};
        QTest::newRow("transcription too many requests")
            << true << QList<S::Step>{S::status(3200, "TooManyRequests")} << 9600
            << QStringList{"SessionStarted", "Canceled|Error|TooManyRequests"};
    }

    void sameEvents()
    {
        QFETCH(bool, transcriber);
        QFETCH(QList<FakeAzureSpeech::Step>, script);
        QFETCH(int, bytes);
        QFETCH(QStringList, expected);
        // Each row gets a new fake, but its script is set only once, so the same steps must play
        // again for the second client.
        FakeAzureSpeech fake(m_ca.serverConfiguration(), "0123456789abcdef0123456789abcdef");
        fake.setScript(script);
        const QString endpoint = transcriber ? fake.transcriptionEndpoint() : fake.recognitionEndpoint();

        // The official client goes first: the expected list has to hold for it before the C++
        // client is measured against it.
        const QStringList official = runNode(transcriber ? "transcriber" : "recognizer", endpoint,
                                             "0123456789abcdef0123456789abcdef", bytes);
        QCOMPARE(comparable(official), expected);
        QVERIFY2(fake.record().faults.isEmpty(), qPrintable(fake.record().faults.join("; ")));

        // This goes into the test's own environment, whereas runNode hands its certificate path to
        // the child alone.
        qputenv("SPEECHSDK_EXTRA_CA_CERTS", m_ca.caPath().toLocal8Bit());
        const SpeechRun ours = runSpeechSdk(transcriber, endpoint.toStdString(), "0123456789abcdef0123456789abcdef",
                                            "en-US", bytes);
        QCOMPARE(comparable(ours.lines), expected);
        QVERIFY2(fake.record().faults.isEmpty(), qPrintable(fake.record().faults.join("; ")));
        QVERIFY(!ours.sawCallerThread);
        // After an error the session still ends, once.
        if (expected.last().startsWith("Canceled|Error")) {
            // The lines up to the cancellation have just been matched, so the rest starts at
            // expected.size(). For "service error" that is index 3, and exactly these two lines
            // must follow.
            QCOMPARE(ours.lines.mid(expected.size()), QStringList({"SessionStopped", "END"}));
        }
    }
};

QTEST_GUILESS_MAIN(TestSpeechSdkConformance)
#include "test_speechsdk_conformance.moc"
