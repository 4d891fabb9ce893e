/*
 * Runs a MicrosoftSpeech client against a scripted FakeAzureSpeech and checks both what the client
 * signals and what the service received. A test sets the fake's script, starts a recognition,
 * pushes silent audio through speak(), and spins the event loop until the recorded asrResult
 * signals show an end. It then compares those signals, as "type:text" strings, with the expected
 * list. The tests share one fake and one service.ini: init() rewrites the ini before each test or
 * data row, but the fake's script and connection count carry over, so a test that depends on a
 * script sets it before starting.
 */
#include "cloud/microsoftspeech.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"
#include "tests/support/curltestenv.h"
#include "tests/support/logcapture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

using Step = FakeAzureSpeech::Step;
// Lets a list of steps be a QTest data column, which stores its values by metatype.
Q_DECLARE_METATYPE(QList<FakeAzureSpeech::Step>)

namespace {

// The fake is built with this key and pointAt() writes it by default, so the two agree unless a
// row passes another one. The log checks search for it too.
const QString kKey = QStringLiteral("3c4d5e6f708192a3b4c5d6e7f8091a2b");

// The recognised text comes from the script, not from the sound, so zero bytes will do.
QByteArray silence(int bytes)
{
    return QByteArray(bytes, '\0');
}

// EndOfAudio does not count as an end here. In transcript mode Finish comes once per sentence, so
// that test waits for EndOfAudio instead of using ends().
bool isEnd(QZASRResultType t)
{
    return t == QZASRResultType::Finish || t == QZASRResultType::Error || t == QZASRResultType::ShowTextEmpty;
}

// Reads argument 2 of the signal as the type and argument 1 as the text: ShowText with "hello"
// becomes "ShowText:hello", and an empty text leaves a bare "ShowTextEmpty:". The two-argument
// arg() fills both places in one pass, so a percent sign in the text is not substituted again.
QStringList describe(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& s : spy)
        out << QStringLiteral("%1:%2").arg(asrResultTypeName(s.at(2).value<QZASRResultType>()), s.at(1).toString());
    return out;
}

// A count rather than a flag, so that a second end for the same recognition shows up as 2.
int ends(const QSignalSpy& spy)
{
    int n = 0;
    for (const QList<QVariant>& s : spy)
        n += isEnd(s.at(2).value<QZASRResultType>()) ? 1 : 0;
    return n;
}

// The longest time the event loop went without running a 10 ms timer.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setInterval(10);
        // restart() returns the time since the previous firing and zeroes the clock. If a call
        // blocks the loop for 300 ms, the next firing sees a gap of about 300 instead of about 10.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    // Includes the gap still open, so a block is counted even if the timer has not fired since.
    qint64 longestMs() const { return qMax(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

// Live recognition of the Azure client against the fake speech service.
class TestMicrosoftSpeechLive : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;
    std::unique_ptr<FakeAzureSpeech> m_fake;

    void pointAt(const QString& endpoint, const QString& key = kKey)
    {
        // Removed first so that no entry from an earlier test, such as an empty key or a dead
        // endpoint, can survive into this one.
        QFile::remove(m_env.home.filePath(QStringLiteral("service.ini")));
        m_env.ca.writeServiceIni(m_env.home.path(),
                                 {{"azure/speechEndpoint", endpoint}, {"azure/speechKey", key}});
    }

    // Speaks bytes of audio in receiver-sized chunks and ends.
    static void speak(MicrosoftSpeech& speech, int bytes)
    {
        const QByteArray pcm = silence(bytes);
        // 12800 bytes go out as four chunks, and mid() shortens the last one if the size is not a
        // multiple of 3200. There is no pause between the chunks or before the end.
        for (int at = 0; at < pcm.size(); at += 3200)
            speech.receiveAudio(pcm.mid(at, 3200));
        speech.recognitionEnd();
    }

private slots:
    // QtTest runs no test function if this one fails, so the others use m_fake without checking
    // it.
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        // Must come before the first QSignalSpy, which keeps signal arguments as QVariant and
        // needs their types known.
        registerAsrResultType();
        m_fake = std::make_unique<FakeAzureSpeech>(m_env.ca.serverConfiguration(), kKey);
    }
    // QtTest calls this before each data row as well, which undoes the endpoint or key a failure
    // row has set.
    void init() { pointAt(m_fake->recognitionEndpoint()); }

    // The results of one utterance, in order, ending with exactly one of
    // Finish, ShowTextEmpty or Error.
    void utterance_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<Step>>("script");
        QTest::addColumn<QStringList>("results");
        using F = FakeAzureSpeech;
        // ShowText carries the whole text so far, Confirm only the newly final part. The blank
        // between sentences belongs to the later Confirm, so "Hello world." and " How are you?"
        // joined give exactly the Finish text.
        QTest::newRow("two sentences")
            << "en-US"
            << QList<Step>{F::hypothesis(3200, "hello"), F::phrase(6400, "Hello world."),
                           F::phrase(-1, "How are you?")}
            << QStringList{"ShowText:hello", "ShowText:Hello world.", "Confirm:Hello world.",
                           "ShowText:Hello world. How are you?", "Confirm: How are you?",
                           "Finish:Hello world. How are you?"};
        QTest::newRow("no blanks in Chinese")
            << "zh-CN" << QList<Step>{F::phrase(3200, "你好。"), F::phrase(-1, "再见。")}
            << QStringList{"ShowText:你好。", "Confirm:你好。", "ShowText:你好。再见。", "Confirm:再见。",
                           "Finish:你好。再见。"};
        // Without any recognised text the end is ShowTextEmpty, not a Finish with an empty string.
        QTest::newRow("no match") << "en-US" << QList<Step>{F::status(-1, "NoMatch")}
                                  << QStringList{"ShowTextEmpty:"};
        QTest::newRow("nothing at all") << "en-US" << QList<Step>{} << QStringList{"ShowTextEmpty:"};
        // The final phrase is rewritten, 5 juta rupiah becoming Rp5000000 in ShowText, Confirm and
        // Finish alike, while this row's hypothesis comes through as spoken.
        QTest::newRow("Indonesian normalised")
            << "id-ID" << QList<Step>{F::hypothesis(3200, "harga 5 juta"), F::phrase(-1, "Harga 5 juta rupiah")}
            << QStringList{"ShowText:harga 5 juta", "ShowText:Harga Rp5000000", "Confirm:Harga Rp5000000",
                           "Finish:Harga Rp5000000"};
        // Figures and units stay untouched for en-US, so the rewriting has to depend on the
        // language.
        QTest::newRow("English not normalised")
            << "en-US" << QList<Step>{F::phrase(-1, "10 / 2 meter")}
            << QStringList{"ShowText:10 / 2 meter", "Confirm:10 / 2 meter", "Finish:10 / 2 meter"};
    }
    void utterance()
    {
        QFETCH(QString, language);
        QFETCH(QList<Step>, script);
        QFETCH(QStringList, results);
        m_fake->setScript(script);
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(language);
        QVERIFY(speech.startRecognition());
        speak(speech, 12800);
        QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 1, 10000);
        // Leaves time for a surplus signal to arrive, which the comparison below would then catch.
        QTest::qWait(50);
        QCOMPARE(describe(spy), results);
        for (const QList<QVariant>& s : spy)
            QVERIFY(s.at(0).toBool());
        const FakeAzureSpeech::Record r = m_fake->record();
        QCOMPARE(r.query.queryItemValue("language"), language);
        // speak() pushes everything straight after the start, so the full 12800 bytes show that
        // audio handed over early is kept.
        QCOMPARE(r.audioBytes, 12800);
        QVERIFY(r.audioEnded);
    }

    // The meeting mode: every sentence is a result of its own, the end of the
    // recording is EndOfAudio.
    void transcriptMode()
    {
        using F = FakeAzureSpeech;
        m_fake->setScript({F::phrase(3200, "One."), F::phrase(-1, "Two.")});
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("en-GB"));
        QVERIFY(speech.startRecognition(QStringLiteral("Transcript")));
        speak(speech, 6400);
        // Waiting for ends() to reach 1 would stop at the first sentence's Finish.
        QTRY_VERIFY_WITH_TIMEOUT(describe(spy).contains("EndOfAudio:"), 10000);
        // Texts do not accumulate here: the second Finish is "Two.", not "One. Two.". The
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(describe(spy), (QStringList{"ShowText:One.", "Confirm:One.", "Finish:One.", "ShowText:Two.",
                                             "Confirm:Two.", "Finish:Two.", "EndOfAudio:"}));
    }

    // Every failure ends the task with exactly one Error, in words the user
    // reads (the SDK's text goes to the log), and neither the start nor the
    // end waits for long.
    void failureEndsWithOneError_data()
    {
        using servicefailure::Kind;
        // "how" picks the branch in the test, "kind" is an int so the enum needs no metatype, an
        // empty "logged" skips the log check, and "starts" is the expected return value of
        // startRecognition().
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("starts");
        QTest::newRow("service error") << "status" << int(Kind::ServiceError)
                                       << "CANCELED: ErrorCode=7CANCELED: ErrorDetails=" << true;
        QTest::newRow("connection dropped") << "close" << int(Kind::Unreachable) << "CANCELED: ErrorCode=" << true;
        QTest::newRow("refused key") << "key" << int(Kind::KeyRefused)
                                     << "CANCELED: ErrorCode=1CANCELED: ErrorDetails=" << true;
        QTest::newRow("unreachable") << "unreachable" << int(Kind::Unreachable)
                                     << "CANCELED: ErrorCode=5CANCELED: ErrorDetails=" << true;
        // The start itself returns false, yet the one Error must still be signalled, and the audio
        // and end that follow must not add another.
        QTest::newRow("no key") << "nokey" << int(Kind::Unreachable) << "" << false;
        // A start never waits: the stalled handshake ends with an error later.
        QTest::newRow("silent server") << "silent" << int(Kind::Unreachable) << "" << true;
    }
    void failureEndsWithOneError()
    {
        QFETCH(QString, how);
        QFETCH(int, kind);
        QFETCH(QString, logged);
        QFETCH(bool, starts);
        using F = FakeAzureSpeech;
        // Used as it stands by the "status" row. The phrase before the error gives the client some
        // text that must neither turn the end into a Finish nor reach the log.
        m_fake->setScript({F::phrase(3200, "Lost."), F::status(3200, "Error")});
        QTcpServer silent;   // accepts, never answers
        if (how == "close")
            m_fake->setScript({F::close(3200, 1011, "gone")});
        else if (how == "key")
            pointAt(m_fake->recognitionEndpoint(), QStringLiteral("0000000000000000000000000000dead"));
        else if (how == "unreachable")
            pointAt(QStringLiteral("wss://127.0.0.1:9/speech/recognition/conversation/cognitiveservices/v1"));
        else if (how == "nokey")
            pointAt(m_fake->recognitionEndpoint(), QString());
        else if (how == "silent") {
            // The port is known only after listen(). The server is declared before the client, so
            // it outlives it and the handshake stays unanswered throughout.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            pointAt(QStringLiteral("wss://127.0.0.1:%1/").arg(silent.serverPort()));
        }

        LogCapture log;
        MicrosoftSpeech speech;
        // Set before the start; rows that end because a wait runs out must do so within the 10
        // seconds allowed below.
        speech.setLiveWaitLimits(500, 3000, 1000);
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("en-US"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(speech.startRecognition(), starts);
        speak(speech, 9600);
        // Covers the start, all the audio and the end together, as none of these calls may sit out
        // a long wait.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 1, 10000);
        QTest::qWait(100);
        QCOMPARE(ends(spy), 1);
        // Only the last signal has to be the Error; partial results may come before it.
        const QList<QVariant> last = spy.last();
        QCOMPARE(last.at(2).value<QZASRResultType>(), QZASRResultType::Error);
        QCOMPARE(last.at(1).toString(), servicefailure::text(servicefailure::Kind(kind)));
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
        // A second end returns at once and adds nothing.
        clock.restart();
        speech.recognitionEnd();
        QVERIFY(clock.elapsed() < 500);
        QTest::qWait(50);
        QCOMPARE(ends(spy), 1);
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(kKey), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("Lost.")), qPrintable(line));
        }
    }

    void endWithoutStartDoesNothing()
    {
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        // Audio and an end without a start must give no signal at all, not even ShowTextEmpty.
        speech.receiveAudio(silence(320));
        speech.recognitionEnd();
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
    }

    // A new start while a recognition runs ends that one's audio there: its
    // last result still comes, first, and the new one's follow.
    void newStartReplacesTheRunningOne()
    {
        using F = FakeAzureSpeech;
        m_fake->setScript({F::phrase(-1, "First.")});
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("en-US"));
        // The fake's connection count runs on across tests, so only a rise above this value proves
        // a new connection.
        const int before = m_fake->record().connections;
        QVERIFY(speech.startRecognition());
        speech.receiveAudio(silence(3200));
        // The script may change only once the first recognition is under way at the fake;
        // otherwise its connection could be served the second script.
        QVERIFY(m_fake->waitFor(
            [before](const FakeAzureSpeech::Record& r) { return r.connections > before && r.audioBytes >= 3200; }));
        m_fake->setScript({F::phrase(-1, "Second.")});
        // No recognitionEnd() was called for the first recognition: this start has to end it and
        // still let its Finish through.
        QVERIFY(speech.startRecognition());
        speak(speech, 3200);
        QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 2, 10000);
        QTest::qWait(200);
        QCOMPARE(describe(spy), (QStringList{"ShowText:First.", "Confirm:First.", "Finish:First.", "ShowText:Second.",
                                             "Confirm:Second.", "Finish:Second."}));
    }

    // The waits on the speech engine never hold the event loop: not a start
    // whose handshake stalls, nor an end that the service never answers;
    // a hold made during such an end is recorded whole and recognised,
    // after the stalled one's message.
    void neverBlocksTheEventLoop_data()
    {
        QTest::addColumn<bool>("stallStart");
        QTest::newRow("the handshake stalls") << true;
        QTest::newRow("the end is never answered, next hold meanwhile") << false;
    }
    void neverBlocksTheEventLoop()
    {
        QFETCH(bool, stallStart);
        using F = FakeAzureSpeech;
        QTcpServer silent;   // accepts, never answers
        if (stallStart) {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            pointAt(QStringLiteral("wss://127.0.0.1:%1/").arg(silent.serverPort()));
        } else {
            m_fake->setScript({F::hypothesis(3200, "first"), F::stall(6400)});
        }
        MicrosoftSpeech speech;
        speech.setLiveWaitLimits(1000, 3000, 1000);
        // Set before the first start, like the wait limits, since the second hold begins while the
        // first is still finishing.
        speech.setFinishingGrace(1500);
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("en-US"));
        // Created before the start, so that a start or end that blocks inside the call shows up as
        // a gap between timer firings.
        LoopWatch watch;
        const int before = m_fake->record().connections;
        QVERIFY(speech.startRecognition());
        speak(speech, 9600);
        if (stallStart) {
            QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 1, 10000);
            QCOMPARE(describe(spy).last(), "Error:" + servicefailure::text(servicefailure::Kind::Unreachable));
        } else {
            // The second hold, while the first's end goes unanswered.
            QVERIFY(m_fake->waitFor([before](const F::Record& r) { return r.connections > before && r.audioEnded; }));
            m_fake->setScript({F::phrase(-1, "Second.")});
            QVERIFY(speech.startRecognition());
            // Lets the event loop run between the second start and its audio while the first end
            // is still open.
            QTest::qWait(20);
            speak(speech, 32000);
            QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 2, 10000);
            // Audio of both holds mixed into one recognition would give 9600 + 32000 = 41600.
            QCOMPARE(m_fake->record().audioBytes, 32000);   // the second hold, whole
            // The first's partial text was not final: only the message.
            QCOMPARE(describe(spy), (QStringList{"ShowText:first", "Error:" + streaming::Handover::lateMessage(),
                                                 "ShowText:Second.", "Confirm:Second.", "Finish:Second."}));
        }
        qInfo() << "longest stall of the event loop:" << watch.longestMs() << "ms";
        // The bound lies below every limit set above, the smallest being 1000, so a wait that held
        // the loop for a full limit would fail here.
        QVERIFY2(watch.longestMs() < 500, qPrintable(QString::number(watch.longestMs())));
    }

    void logCarriesNoTextOrKey()
    {
        m_fake->setScript({FakeAzureSpeech::hypothesis(3200, "rahasia"), FakeAzureSpeech::phrase(-1, "Rahasia kartu.")});
        LogCapture log;
        MicrosoftSpeech speech;
        QSignalSpy spy(&speech, &MicrosoftSpeech::asrResult);
        speech.setLanguage(QStringLiteral("id-ID"));
        QVERIFY(speech.startRecognition());
        speak(speech, 6400);
        QTRY_VERIFY_WITH_TIMEOUT(ends(spy) == 1, 10000);
        // Proves that the recognition was logged at all; on an empty log the checks below would
        // pass without meaning anything.
        QVERIFY(log.contains(QStringLiteral("RECOGNIZED:")));
        for (const QString& line : log.lines()) {
            // Leaving out the first letter matches both "rahasia" from the hypothesis and
            // "Rahasia" from the phrase.
            QVERIFY2(!line.contains(QLatin1String("ahasia")) && !line.contains(QLatin1String("kartu")),
                     qPrintable(line));
            QVERIFY2(!line.contains(kKey), qPrintable(line));
        }
    }
};

// Runs on a QCoreApplication, which gives the timers and sockets their event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestMicrosoftSpeechLive)
#include "test_microsoftspeechlive.moc"
