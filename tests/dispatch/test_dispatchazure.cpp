// The Azure engine: the dispatcher streams the mouse's audio to the fake
// speech service (live) or, on systems older than Windows 10, sends the
// recording to the fake fast-transcription service, and pastes or types the
// final text once. Failures end the task with exactly one last result.
#include "tests/support/voicefixture.h"
#include "dispatch/azurespeechrecogniser.h"
#include "platform/system/windowsversion.h"
#include "tests/fakes/azurefast/fakefasttranscription.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"

#include <QElapsedTimer>

using namespace voicefixture;
using Step = FakeAzureSpeech::Step;
// The script lists travel through QTest::addColumn and QFETCH, which store their values as
// QVariant, so the list type has to be declared as a metatype. The macro must stand at global
// scope, before the first use of the type in the test class.
Q_DECLARE_METATYPE(QList<FakeAzureSpeech::Step>)

namespace {
// The fake is built with this key and useAzure() writes the same one by default, so a test has to
// pass a different key to be refused.
const QString kAzureKey = QStringLiteral("5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d");

// Tells the results that end an utterance from running ones such as ShowText. ShowTextEmpty counts
// as an end too: it is the only last result when nothing was recognised.
bool isEnd(QZASRResultType t)
{
    return t == QZASRResultType::Finish || t == QZASRResultType::Error || t == QZASRResultType::ShowTextEmpty;
}
} // namespace

class TestDispatchAzure : public QObject
{
    Q_OBJECT
    Services m_services;
    // One fake serves all the tests, so its connection count keeps growing. Tests take the count
    // beforehand and compare with that, not with zero.
    std::unique_ptr<FakeAzureSpeech> m_speech;

    // Points the dispatcher at the given endpoint, key and language. init() calls it with working
    // values, and a test may call it again to override them, but before it constructs its
    // FunControlCenter, as all the tests here do.
    void useAzure(const QString& language, const QString& endpoint, const QString& key = kAzureKey)
    {
        m_services.env.ca.writeServiceIni(m_services.env.home.path(),
                                          {{"azure/speechEndpoint", endpoint}, {"azure/speechKey", key}});
        IniFileInf::setValue(QStringLiteral("asr_engine"), QStringLiteral("microsoft"));
        IniFileInf::setValue(QStringLiteral("mscognition"), language);
        IniFileInf::setValue(QStringLiteral("listenlangstr"), language);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        m_speech.reset(new FakeAzureSpeech(m_services.env.ca.serverConfiguration(), kAzureKey));
    }
    // Starts each test, and each data row, from the same state: no pretended Windows version, a
    // new dictation, and English against the live fake.
    void init()
    {
        platform::overrideWindowsMajorVersion(-1);
        m_services.newDictation();
        useAzure(QStringLiteral("en-US"), m_speech->recognitionEndpoint());
    }
    // QtTest runs this even after a failed check has left the test early, so a pretended Windows
    // version can't leak into what follows.
    void cleanup() { platform::overrideWindowsMajorVersion(-1); }

    void wholeSentenceIsPastedOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<Step>>("script");
        QTest::addColumn<QString>("pasted");
        using F = FakeAzureSpeech;
        // The hypothesis "hello" must not show up in the paste: the expected text is the two
        // phrases alone, joined by one blank.
        QTest::newRow("two sentences") << "en-US"
                                       << QList<Step>{F::hypothesis(9600, "hello"), F::phrase(19200, "Hello world."),
                                                      F::phrase(-1, "How are you?")}
                                       << "Hello world. How are you?";
        // The recognised text is rewritten before it is pasted: "5 juta rupiah" is five million
        // rupiah and becomes "Rp5000000", with the currency in front and no separators.
        QTest::newRow("Indonesian") << "id-ID" << QList<Step>{F::phrase(-1, "Harga 5 juta rupiah")}
                                    << "Harga Rp5000000";
    }
    void wholeSentenceIsPastedOnce()
    {
        QFETCH(QString, language);
        QFETCH(QList<Step>, script);
        QFETCH(QString, pasted);
        useAzure(language, m_speech->recognitionEndpoint());
        m_speech->setScript(script);
        const int connections = m_speech->record().connections;
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // Exact equality also proves the "once": a second paste would add entries after the first
        // text and its "up".
        QCOMPARE(keys, (QStringList{pasted, "up"}));
        const FakeAzureSpeech::Record r = m_speech->record();
        QCOMPARE(r.connections, connections + 1);
        QCOMPARE(r.query.queryItemValue("language"), language);
        // 1500 ms of speech at 32 bytes a millisecond make 48000 bytes; a lost first or last block
        // would show here.
        QCOMPARE(r.audioBytes, 1500 * 32);   // every byte
        QVERIFY(r.audioEnded);
        // A second finishTask would come after the first, so the count is checked again after a
        // short wait.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    }

    void dynamicTypingTypesEachSentenceOnce()
    {
        using F = FakeAzureSpeech;
        // Each phrase follows a hypothesis of its own sentence. The field must end with the
        // phrases only, so a hypothesis left standing or a phrase typed twice fails the
        // comparison.
        m_speech->setScript({F::hypothesis(9600, "hello"), F::phrase(19200, "Hello world."),
                             F::hypothesis(25600, "how"), F::phrase(-1, "How are you?")});
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(field.value(), QStringLiteral("Hello world. How are you?"));
    }

    // Each failure: exactly one last result, within a bound, and nothing pasted.
    void failureEndsTheTaskOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("kind");
        QTest::newRow("no match") << "nomatch" << int(QZASRResultType::ShowTextEmpty);
        QTest::newRow("service error") << "error" << int(QZASRResultType::Error);
        QTest::newRow("refused key") << "key" << int(QZASRResultType::Error);
        QTest::newRow("unreachable") << "unreachable" << int(QZASRResultType::Error);
    }
    void failureEndsTheTaskOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, kind);
        using F = FakeAzureSpeech;
        // This script serves the "no match" row. The "error" row replaces it, while the other two
        // leave it in place and change the key or the endpoint instead.
        m_speech->setScript({F::status(-1, "NoMatch")});
        if (how == "error")
            m_speech->setScript({F::status(9600, "Error")});
        else if (how == "key")
            useAzure(QStringLiteral("en-US"), m_speech->recognitionEndpoint(),
                     QStringLiteral("ffffffffffffffffffffffffffffffff"));
        else if (how == "unreachable")
            useAzure(QStringLiteral("en-US"),
                     QStringLiteral("wss://127.0.0.1:9/speech/recognition/conversation/cognitiveservices/v1"));

        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        // The recogniser is watched directly because finishTask does not tell enough: an Error
        // result is expected to end the utterance without that signal.
        auto* azure = fcc.findChild<AzureSpeechRecogniser*>();
        QVERIFY(azure);
        QSignalSpy results(azure, &SpeechRecogniser::result);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        // The clock runs around speak() itself, so a failing connection that blocks the caller for
        // 15 seconds or longer fails the test.
        QElapsedTimer clock;
        clock.start();
        m_services.speak(fcc, 600);
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        // Counts afresh on every call, since the QTRY macro below polls it while results still
        // arrive. The result type is the signal's third argument.
        const auto ends = [&results] {
            int n = 0;
            for (const QList<QVariant>& r : results)
                n += isEnd(r.at(2).value<QZASRResultType>()) ? 1 : 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(ends(), 1, 10000);
        QTest::qWait(200);
        QCOMPARE(ends(), 1);
        // Looking at the last result of all, not just the last ending one, also checks that no
        // running text follows the end.
        QCOMPARE(int(results.last().at(2).value<QZASRResultType>()), kind);
        QVERIFY(keys.isEmpty());
        // Nothing recognised ends the task as such.
        QCOMPARE(finished.count(), kind == int(QZASRResultType::ShowTextEmpty) ? 1 : 0);
    }

    // Before Windows 10 the recording goes to fast transcription instead.
    void fastTranscriptionBeforeWindows10_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("trace");
        // The two modes reach the service by different calls: Single hands over the recording in
        // one go, Multi closes a transcription begun earlier. The trace column names the call that
        // proves which way was taken.
        QTest::newRow("Single") << "Single" << "azure.transcribeRecording";
        QTest::newRow("Multi") << "Multi" << "azure.endTranscription";
    }
    void fastTranscriptionBeforeWindows10()
    {
        QFETCH(QString, mode);
        QFETCH(QString, trace);
        platform::overrideWindowsMajorVersion(7);
        // Declared before the dispatcher, so it is destroyed after it and still answers while the
        // dispatcher exists.
        FakeFastTranscription fast(m_services.env.ca.serverConfiguration());
        m_services.env.ca.writeServiceIni(m_services.env.home.path(), fast.serviceIni());
        IniFileInf::setValue(QStringLiteral("asr_mode"), mode);
        // Only this setting changes to Indonesian; listenlangstr keeps the en-US from init(). The
        // upload's locale below therefore shows which of the two is used.
        IniFileInf::setValue(QStringLiteral("mscognition"), QStringLiteral("id-ID"));
        FakeFastTranscription::Answer answer;
        answer.phrases = QStringList{QStringLiteral("Selamat pagi.")};
        fast.setAnswer(0, answer);   // the spoken tone starts with a zero sample
        const int connections = m_speech->record().connections;

        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList calls;
        fcc.setCallTrace([&calls](const QString& c) { calls << c; });
        QStringList keys;
        recordPastes(fcc, keys);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // The service answers "Selamat pagi." but the paste is expected without the closing full
        // stop.
        QCOMPARE(keys, (QStringList{QStringLiteral("Selamat pagi"), "up"}));
        QVERIFY(calls.contains(QStringLiteral("azure.startTranscription ") + mode));
        QVERIFY(calls.contains(trace));
        QCOMPARE(fast.uploads().size(), 1);
        QCOMPARE(fast.uploads().at(0).locales, QStringList{QStringLiteral("id-ID")});
        QCOMPARE(fast.uploads().at(0).audioBytes, 1500 * 32);
        QCOMPARE(m_speech->record().connections, connections);   // no live session
        // Lets work still running in the thread pool end before the dispatcher and the fake go out
        // of scope.
        QThreadPool::globalInstance()->waitForDone(10000);
    }
};

QTEST_MAIN(TestDispatchAzure)
#include "test_dispatchazure.moc"
