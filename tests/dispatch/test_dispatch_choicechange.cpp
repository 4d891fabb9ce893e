// The recogniser chosen when a hold (or a meeting) starts is the one its
// end goes to, also when the listening language or the engine is changed
// meanwhile (on the voice settings page while the key is held): the
// started one gets the end of the audio and its final text is delivered,
// and the next hold, with the new choice, is heard by its recogniser alone.
#include "tests/support/tencentfixture.h"
#include "dispatch/azurespeechrecogniser.h"
#include "dispatch/dictationrecogniser.h"
#include "dispatch/tencentrecogniser.h"
#include "tests/fakes/azurespeech/fakeazurespeech.h"

#include <map>
#include <utility>

using namespace voicefixture;

namespace {
// The fake service is built with this key and service.ini gets the same one, so both sides agree.
const QString kAzureKey = QStringLiteral("5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d");
// Each provider answers with a text of its own, so a delivered text also tells which recogniser
// heard the hold.
const QString kTencentText = QStringLiteral("出去走走。");
const QString kAzureText = QStringLiteral("Hello world.");
// Length of the audio for one hold. The tests send it in two halves and change an option in
// between.
constexpr int kHoldMs = 1200;
} // namespace

// Runs the dispatcher against fake iFlytek, Tencent and Azure services. Each test starts a
// recogniser, changes an option halfway through the audio, ends the hold or meeting, and then
// checks three things: which recogniser is hooked, what each service received, and which final
// texts came out. A second start follows in the same dispatcher, to show that the new choice takes
// effect there and that nothing is left over from the first.
class TestDispatchChoiceChange : public QObject
{
    Q_OBJECT
    Services m_services;
    // Replaced before each test and each row, whereas the Azure fake below is made once and serves
    // the whole run.
    std::unique_ptr<FakeTencentAsr> m_tencent;
    std::unique_ptr<FakeAzureSpeech> m_azure;

    // Both options are written together, so a row cannot inherit one of them from the row before.
    static void choose(const QString& language, const QString& engine)
    {
        IniFileInf::setValue(QStringLiteral("listenlangstr"), language);
        IniFileInf::setValue(QStringLiteral("asr_engine"), engine);
    }

    // The recognisers are children of the dispatcher and are found by their type, so the pointers
    // are good only as long as that dispatcher lives. A name other than "iflytek" and "tencent"
    // gives the Azure one.
    static SpeechRecogniser* recogniserOf(FunControlCenter& fcc, const QString& provider)
    {
        if (provider == QLatin1String("iflytek"))
            return fcc.findChild<DictationRecogniser*>();
        if (provider == QLatin1String("tencent"))
            return fcc.findChild<TencentRecogniser*>();
        return fcc.findChild<AzureSpeechRecogniser*>();
    }

    // What a provider's service has heard: its connections and audio bytes
    // (Azure: the bytes of its latest connection).
    QString heard(const QString& provider) const
    {
        // The result is meant for comparing one provider before and after: a new connection or
        // further audio changes the text, and a failed compare prints both counts. For Azure the
        // bytes cover just the latest connection, but an extra connection still shows in the first
        // number.
        int connections = 0;
        int bytes = 0;
        if (provider == QLatin1String("iflytek")) {
            for (const IatSessionRecord& s : m_services.iat->sessions()) {
                ++connections;
                bytes += s.audio().size();
            }
        } else if (provider == QLatin1String("tencent")) {
            connections = m_tencent->connectionCount();
            for (int i = 0; i < connections; ++i)
                bytes += m_tencent->audioOf(i).size();
        } else {
            const FakeAzureSpeech::Record r = m_azure->record();
            connections = r.connections;
            bytes = r.audioBytes;
        }
        return QStringLiteral("%1 connections, %2 bytes").arg(connections).arg(bytes);
    }

    // The latest connection of the provider's service got the end of the audio.
    bool endReceived(const QString& provider) const
    {
        // The list is checked for emptiness before last() is called, since this is polled while
        // the service may not have a session yet. Exactly one end frame is required, so an end
        // sent twice fails as well.
        if (provider == QLatin1String("iflytek"))
            return !m_services.iat->sessions().isEmpty() && m_services.iat->sessions().last().lastFrames() == 1;
        // Connections are numbered from 0, so the latest is the count less one; the test for a
        // count above 0 keeps the index from becoming -1.
        if (provider == QLatin1String("tencent"))
            return m_tencent->connectionCount() > 0 && m_tencent->endReceivedOn(m_tencent->connectionCount() - 1);
        return m_azure->record().audioEnded;
    }

    static QString textOf(const QString& provider)
    {
        if (provider == QLatin1String("iflytek"))
            return kSentence;
        return provider == QLatin1String("tencent") ? kTencentText : kAzureText;
    }

    // The final texts delivered, in order: pasted (a hold's) or shown in
    // the meeting window (a meeting's).
    static QStringList pasted(const QStringList& keys)
    {
        // The recorded list holds "up" entries between the texts; without them the pasted texts
        // remain in their order.
        QStringList out = keys;
        out.removeAll(QStringLiteral("up"));
        return out;
    }
    static QStringList meetingFinals(const QSignalSpy& shown)
    {
        QStringList out;
        // The signal's second argument is the text and its third the kind of result. Interim
        // results are skipped, as their number and wording may vary from run to run.
        for (const QList<QVariant>& args : shown)
            if (args.at(2).value<QZASRResultType>() == QZASRResultType::Finish)
                out << args.at(1).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // The services come first because the Azure fake takes its server configuration from their
        // certificate authority.
        QVERIFY(m_services.start());
        m_azure.reset(new FakeAzureSpeech(m_services.env.ca.serverConfiguration(), kAzureKey));
    }
    void init()
    {
        m_services.newDictation();
        // A default script answers each session with the sentence, however many sessions a test
        // opens.
        m_services.iat->setDefaultScript(sentence());
        m_tencent = tencentfixture::useTencent(m_services);
        m_tencent->addFinalResult(0, kTencentText);
        // The endpoint is asked of the running fake and written before a test creates its
        // dispatcher.
        m_services.env.ca.writeServiceIni(m_services.env.home.path(),
                                          {{"azure/speechEndpoint", m_azure->recognitionEndpoint()},
                                           {"azure/speechKey", kAzureKey}});
        m_azure->setScript({FakeAzureSpeech::phrase(-1, kAzureText)});
        IniFileInf::setValue(QStringLiteral("mscognition"), QStringLiteral("en-US"));
    }

    // Each row: the options at the press, the options changed before the
    // release, and the recogniser each choice makes.
    void endGoesToTheStartedRecogniser_data()
    {
        // In these rows a language beginning with "16k_" picks Tencent whatever the engine is:
        // "16k_id" with "microsoft" still gives Tencent. With the other languages, "microsoft"
        // picks Azure and an empty engine picks iFlytek.
        QTest::addColumn<bool>("meeting");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("changedLanguage");
        QTest::addColumn<QString>("changedEngine");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("next");
        QTest::newRow("iFlytek, then Tencent by language")
            << false << "zh_cn" << "" << "16k_id" << "" << "iflytek" << "tencent";
        QTest::newRow("Tencent, then iFlytek by language")
            << false << "16k_zh_dialect" << "" << "zh_cn" << "" << "tencent" << "iflytek";
        QTest::newRow("iFlytek, then Azure by engine")
            << false << "zh_cn" << "" << "zh_cn" << "microsoft" << "iflytek" << "azure";
        QTest::newRow("Azure, then iFlytek by engine")
            << false << "zh_cn" << "microsoft" << "zh_cn" << "" << "azure" << "iflytek";
        QTest::newRow("Azure, then Tencent by language")
            << false << "en-US" << "microsoft" << "16k_id" << "microsoft" << "azure" << "tencent";
        QTest::newRow("Tencent, then Azure by language")
            << false << "16k_id" << "microsoft" << "en-US" << "microsoft" << "tencent" << "azure";
        QTest::newRow("meeting: iFlytek, then Tencent by language")
            << true << "zh_cn" << "" << "16k_zh_dialect" << "" << "iflytek" << "tencent";
        QTest::newRow("meeting: Tencent, then Azure by language")
            << true << "16k_id" << "microsoft" << "en-US" << "microsoft" << "tencent" << "azure";
        QTest::newRow("meeting: Azure, then iFlytek by engine")
            << true << "zh_cn" << "microsoft" << "zh_cn" << "" << "azure" << "iflytek";
    }
    void endGoesToTheStartedRecogniser()
    {
        QFETCH(bool, meeting);
        QFETCH(QString, language);
        QFETCH(QString, engine);
        QFETCH(QString, changedLanguage);
        QFETCH(QString, changedEngine);
        QFETCH(QString, started);
        QFETCH(QString, next);
        // The first choice is stored before the dispatcher is created, so it is the one in force
        // at the press.
        choose(language, engine);
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        QSignalSpy shown(&fcc, &FunControlCenter::showMeetingText);
        const auto begin = [&] {
            if (meeting)
                fcc.startMeetingRecognition();
            else
                fcc.onVoiceKeyLongPress();
        };
        const auto end = [&] {
            if (meeting)
                fcc.stopMeetingRecognition();
            else
                fcc.onVoiceKeyRelease();
        };
        // Worked out anew on each call, so the waiting compares below see texts that arrive while
        // they poll.
        const auto delivered = [&] { return meeting ? meetingFinals(shown) : pasted(keys); };
        // Both recognisers are looked up before anything starts, so the checks stay on the same
        // two objects whatever the options say later.
        SpeechRecogniser* first = recogniserOf(fcc, started);
        SpeechRecogniser* second = recogniserOf(fcc, next);

        begin();
        QVERIFY(first->isHooked());
        m_services.sendVoice(kHoldMs / 2);
        // Changed with half of the audio sent. The second half and the end must still go to the
        // recogniser that began; one picked from the options at the release would be the wrong
        // one, and the started service would never get its end.
        choose(changedLanguage, changedEngine);
        m_services.sendVoice(kHoldMs / 2);
        end();
        // Checked without waiting: the recogniser must have let go of the audio by the time the
        // end call returns, although its final text is still on the way.
        QVERIFY(!first->isHooked());
        QTRY_VERIFY_WITH_TIMEOUT(endReceived(started), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(delivered(), QStringList{textOf(started)}, 10000);
        // A hold emits finishTask once its text is delivered. A meeting does not emit it, so the
        // count stays 0 there.
        QTRY_COMPARE(finished.count(), meeting ? 0 : 1);
        // Noted after the end and the final text have arrived, when the first service has nothing
        // more to receive. The same text is expected after the second hold, which shows that not a
        // byte of it went to the old recogniser.
        const QString firstHeard = heard(started);

        // The next hold, with the new choice, is heard by its recogniser alone.
        begin();
        QVERIFY(second->isHooked());
        QVERIFY(!first->isHooked());
        m_services.sendVoice(kHoldMs);
        end();
        QTRY_VERIFY_WITH_TIMEOUT(endReceived(next), 10000);
        // The list keeps growing over both holds, so the first row expects the iFlytek sentence
        // followed by the Tencent text. A late second copy of the first text would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(delivered(), (QStringList{textOf(started), textOf(next)}), 10000);
        QTRY_COMPARE(finished.count(), meeting ? 0 : 2);
        QCOMPARE(heard(started), firstHeard);
        QVERIFY(!second->isHooked());
        // Lets jobs in the global thread pool finish, for at most ten seconds, while the
        // dispatcher is still alive, so they do not run on into the next row.
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    // The key's long-press function is changed (in its key dialog) while
    // the key is held: its release still ends the voice function the press
    // started, and the next press works with the new function.
    void releaseEndsWhatThePressStarted_data()
    {
        // Each row names the long-press option of one key together with that key's number; the two
        // must belong together, or the press would read an option the test never set.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("key");
        QTest::newRow("voice key") << "vkl" << 130;
        QTest::newRow("translation key") << "tkl" << 129;
        QTest::newRow("assistant key") << "aal" << 131;
    }
    void releaseEndsWhatThePressStarted()
    {
        QFETCH(QString, option);
        QFETCH(int, key);
        // This choice picks the iFlytek recogniser for both presses, so only the key's function
        // changes in this test.
        choose(QStringLiteral("zh_cn"), QString());
        IniFileInf::setValue(option, QStringLiteral("voiceInput"));
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        using Entry = void (FunControlCenter::*)();
        // Pairs the press and release method of each key, so one test body serves all three. at()
        // throws for a key that is not listed.
        const std::map<int, std::pair<Entry, Entry>> entries = {
            {130, {&FunControlCenter::onVoiceKeyLongPress, &FunControlCenter::onVoiceKeyRelease}},
            {129, {&FunControlCenter::onTranslationKeyLongPress, &FunControlCenter::onTranslationKeyRelease}},
            {131, {&FunControlCenter::onAssistantKeyLongPress, &FunControlCenter::onAssistantKeyRelease}}};
        const auto press = [&] { (fcc.*entries.at(key).first)(); };
        const auto release = [&] { (fcc.*entries.at(key).second)(); };
        SpeechRecogniser* dictation = recogniserOf(fcc, QStringLiteral("iflytek"));

        press();
        QVERIFY(dictation->isHooked());
        m_services.sendVoice(kHoldMs / 2);
        // The option is emptied while the key is down. A release that looked its function up now
        // would find none and leave the recogniser hooked, which the check after the release would
        // catch.
        IniFileInf::setValue(option, QString());
        m_services.sendVoice(kHoldMs / 2);
        release();
        QVERIFY(!dictation->isHooked());
        QTRY_VERIFY_WITH_TIMEOUT(endReceived(QStringLiteral("iflytek")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pasted(keys), QStringList{kSentence}, 10000);

        // Now the press starts nothing, and its release ends nothing.
        const int sessions = m_services.iat->sessions().size();
        press();
        QVERIFY(!dictation->isHooked());
        release();
        // The emptied option is still in force, so press and release together must leave the
        // service with the number of sessions it had.
        QCOMPARE(m_services.iat->sessions().size(), sessions);
        QThreadPool::globalInstance()->waitForDone(10000);
    }
};

// The waiting checks above run the event loop of the application created here, which is how the
// replies of the fake services get delivered.
QTEST_MAIN(TestDispatchChoiceChange)
#include "test_dispatch_choicechange.moc"
