/*
 * Drives the dispatcher by hand: tests set options, call its entry points, then feed in
 * recognition, translation, OCR or meeting results as a service would deliver them. The effects
 * are read from three places: the call trace in m_calls shows which client was asked for what, the
 * Keyboard list shows what the typing queue did, and signal spies show what the windows are told.
 * Options go to a file in a temporary home directory, so they must be written before the call that
 * reads them. init() builds a new dispatcher, queue and keyboard for each test, with short delays.
 * Waits longer than those delays prove that something does not happen.
 */
#include "base/options.h"
#include "capture/screenview.h"
#include "cloud/servicefailure.h"
#include "dispatch/desktoptyping.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/tradialogue.h"
#include "dispatch/typingqueue.h"
#include "platform/system/windowsversion.h"
#include "platform/win32/win32sim.h"
#include "tests/support/fakemouse.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>


namespace {

// What the typing worker did, in order, with the time of each step.
struct Keyboard
{
    // Guards events, because the queue's actions add to the list while the test function reads it.
    QMutex mutex;
    // Holds "clip:" followed by the text put on the clipboard, "paste" for a press of the paste
    // keys, and "bs" for a backspace, so one list shows the order across all three.
    QStringList events;
    void add(const QString& e) { QMutexLocker l(&mutex); events << e; }
    // Returns a copy made under the lock, so a test can poll it with QTRY_COMPARE while typing is
    // still going on.
    QStringList list() { QMutexLocker l(&mutex); return events; }

    TypingTaskQueue::Actions actions()
    {
        TypingTaskQueue::Actions a;
        a.setClipboard = [this](const QString& t) { add(QStringLiteral("clip:") + t); };
        a.pressPaste = [this] { add(QStringLiteral("paste")); };
        // Releases are left out of the list, so one paste is one entry and the expected sequences
        // stay short.
        a.releasePaste = [] {};
        a.backspace = [this] { add(QStringLiteral("bs")); return true; };
        return a;
    }
};

using Kind = QZASRResultType;

} // namespace

// The members depend on each other: m_fcc is given a bare pointer to m_queue, and the actions of
// m_queue call into m_keys. A test that replaces m_fcc gets default delays and no call trace until
// it sets them again.
class TestFunControlCenter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<FunControlCenter> m_fcc;
    // Owned here, not by the dispatcher, so the same queue can be handed to a second dispatcher
    // within one test.
    std::unique_ptr<TypingTaskQueue> m_queue;
    // Created in init() and deleted in cleanup(), after the queue whose actions use it.
    Keyboard* m_keys = nullptr;
    // One entry per traced call, the client and method first and then the arguments, such as
    // "dictation.setPtt 1". contains() on this list compares whole entries, while filter() finds
    // parts of them.
    QStringList m_calls;

    // Writes straight to the option file. The typing mode is read when a dispatcher is built, so
    // input_model has to be set before that; the other options used here take effect on the
    // existing dispatcher.
    void setOption(const char* key, const QString& value) { IniFileInf::setValue(QString::fromLatin1(key), value); }

    // The foreground window of the simulated desktop, with this WM_CLASS
    // (none when both are empty).
    static void focusWindowOfClass(const QString& instance, const QString& className)
    {
        const HWND window = reinterpret_cast<HWND>(quintptr(0x4400));
        if (!instance.isEmpty() || !className.isEmpty())
            win32sim::setWindowClass(window, instance, className);
        // The window gets the focus even when it was given no class, so that case tests a focused
        // window of unknown class and not a desktop without a window.
        win32sim::setForegroundWindow(window);
    }

private slots:
    // Runs once, before the first init(). The home directory and service.ini must be in place by
    // then, because init() already writes options and builds a dispatcher.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Moves the options, service.ini and the OCR picture into the temporary directory, so the
        // user's own settings are neither read nor changed.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // Every provider host points at a closed loopback port.
        QFile ini(m_home.filePath(QStringLiteral("service.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Only hosts are written, no credentials. Several tests rely on that: a client that is
        // started reports a missing configuration or fails to connect, and no request leaves the
        // machine.
        ini.write("[tencent]\nasrHost=127.0.0.1:9\n[iflytek]\niatHost=127.0.0.1:9\n"
                  "iatMinorLanguageHost=127.0.0.1:9\niatInternationalHost=127.0.0.1:9\n"
                  "otsHost=127.0.0.1:9\nocrHost=127.0.0.1:9\n"
                  "[azure]\ntranslatorHost=127.0.0.1:9\nvisionHost=127.0.0.1:9\n");
        // Closing flushes the text to disk, so that later readers of the file find all of it.
        ini.close();
        QVERIFY(win32sim::install());
    }

    // Builds the state each test starts from. Options come first because the constructor reads
    // some of them; the call trace comes last so that it holds only what the test itself causes.
    void init()
    {
        // Options live in a file and would otherwise carry over from one test, or one data row, to
        // the next.
        QFile::remove(IniFileInf::optionFilePath());
        setOption("listenlangstr", QStringLiteral("zh_cn"));
        // Routing tests start functions on a recogniser that answers at once
        // and never later; the choice tests select iFlytek themselves.
        setOption("asr_engine", QStringLiteral("microsoft"));
        // Must precede the construction below: this value makes the new dispatcher type
        // dynamically. Tests of the whole-sentence mode switch it off with
        // setDynamicTyping(false).
        setOption("input_model", QStringLiteral("dynamics"));
        m_fcc.reset(new FunControlCenter);
        m_keys = new Keyboard;
        m_queue.reset(new TypingTaskQueue);
        m_queue->setActions(m_keys->actions());
        // Millisecond-sized steps let a whole typing sequence finish well inside the waits of 50
        // to 100 ms used below.
        m_queue->setTiming(TypingTaskQueue::Timing{1, 1, 1, 1});
        m_fcc->setTypingQueue(m_queue.get());
        // The delays differ from each other so that wholeSentencePaste can tell them apart: 60
        // before the press, 10 until the release, 20 before the task is reported finished.
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.pasteDelayMs = 60;
        t.pasteHoldMs = 10;
        t.ocrDelayMs = 10;
        m_fcc->setTiming(t);
        m_calls.clear();
        // The lambda writes to a member of the test object, which outlives the dispatcher.
        m_fcc->setCallTrace([this](const QString& c) { m_calls << c; });
        // A global flag, not part of the dispatcher, so building a new dispatcher does not clear
        // what voiceInputToggleQueuesNoEnd leaves set.
        voiceInputToggled = false;
        // Takes back the version forced by azureBeforeWindows10Stop, so that other tests see the
        // platform's own answer.
        platform::overrideWindowsMajorVersion(-1);
        // The desktop tests compare the whole trace of injected keys, so keys and focus left by an
        // earlier row have to go.
        win32sim::reset();
    }

    // Takes things down in the order of use: the dispatcher refers to the queue, and the queue's
    // actions refer to the keyboard. Deleting the keyboard sooner would leave actions with a
    // dangling pointer.
    void cleanup()
    {
        m_fcc.reset();
        m_queue.reset();
        delete m_keys;
        m_keys = nullptr;
    }

    // A parent passed to a later call is not adopted. If it were, the shared dispatcher would be
    // deleted together with the local parent at the end of this function, while others still hold
    // it.
    void instanceIsShared()
    {
        QObject parent;
        auto a = FunControlCenter::instance();
        auto b = FunControlCenter::instance(&parent);
        QCOMPARE(a.data(), b.data());
        QVERIFY(a->parent() == nullptr);
    }

    // Checks the default argument of both signals by emitting them directly without a scene.
    // Callers that leave the scene out are therefore taken for screenshot OCR, so other scenes
    // must be passed explicitly.
    void omittedSceneIsFour()
    {
        QSignalSpy finish(m_fcc.get(), &FunControlCenter::finishTask);
        QSignalSpy ocr(m_fcc.get(), &FunControlCenter::ocrCallback);
        emit m_fcc->finishTask();
        emit m_fcc->ocrCallback(QStringLiteral("t"));
        QCOMPARE(finish.at(0).at(0).value<SENCE_TYPE>(), SCREENSHOT_OCR);
        QCOMPARE(ocr.at(0).at(1).value<SENCE_TYPE>(), SCREENSHOT_OCR);
    }

    // The language is looked at before the engine: "16k_id" goes to Tencent although the engine
    // says "microsoft". Any other language goes to Azure for "microsoft" and to iFlytek for an
    // empty or different engine. The comparison is exact, so "16K_ID" is not taken for the Tencent
    // language.
    void recogniserChoice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("expected");
        using R = FunControlCenter::Recogniser;
        QTest::newRow("indonesian over microsoft") << "16k_id" << "microsoft" << int(R::Tencent);
        QTest::newRow("dialect") << "16k_zh_dialect" << "" << int(R::Tencent);
        QTest::newRow("microsoft") << "en_us" << "microsoft" << int(R::Azure);
        QTest::newRow("default engine") << "zh_cn" << "" << int(R::IFlytek);
        QTest::newRow("other engine") << "zh_cn" << "xunfei" << int(R::IFlytek);
        QTest::newRow("empty language") << "" << "microsoft" << int(R::Azure);
        QTest::newRow("case matters") << "16K_ID" << "" << int(R::IFlytek);
    }
    // The engine is written as an option and read back through Options::azureEngine(), so the row
    // tests the reading of the option as well as the choice.
    void recogniserChoice()
    {
        QFETCH(QString, language);
        QFETCH(QString, engine);
        QFETCH(int, expected);
        setOption(OptionKey::asrEngine, engine);
        QCOMPARE(int(FunControlCenter::chooseRecogniser(language, Options::azureEngine())), expected);
    }

    // The whole text has to be an integer: "8.1" gives 0, not 8, just as empty text does.
    void windowsVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major");
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("11") << "11" << 11;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("not an integer") << "8.1" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void windowsVersion()
    {
        QFETCH(QString, text);
        QFETCH(int, major);
        QCOMPARE(platform::majorVersionOf(text), major);
        QVERIFY(platform::isWindows10OrLater());   // Linux answers 10
    }

    // Start and stop have to reach the same client. The engine option names Azure throughout, so a
    // stop that looked at the engine alone would leave the Tencent recognition without its end
    // frame.
    void tencentSelectedEvenWithMicrosoftEngine()
    {
        setOption("listenlangstr", QStringLiteral("16k_id"));
        setOption("asr_engine", QStringLiteral("microsoft"));
        m_fcc->startVoiceInput();
        QVERIFY(m_calls.contains(QStringLiteral("tencent.startRecognition 16k_id")));
        QVERIFY(!m_calls.contains(QStringLiteral("azure.setLanguage 16k_id")));
        m_fcc->stopRecognition();
        QVERIFY(m_calls.contains(QStringLiteral("tencent.sendEndFrame")));
    }

    // ptt and region handed to the dictation client by each voice function.
    void pttAndRegion_data()
    {
        // The calls column lists the settings expected before the start. The translation row has
        // no setRegion entry, and because the lists are compared whole, an extra call there would
        // fail the test.
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("voice input") << "voiceInput" << 0 << "语音输入"
                                     << QStringList{"dictation.setPtt 1", "dictation.setRegion cn"};
        QTest::newRow("voice translation keeps the region") << "translationKey" << 1 << "语音翻译"
                                                            << QStringList{"dictation.setPtt 1"};
        QTest::newRow("voice search without punctuation") << "aiAssistantKey" << 2 << "语音搜索"
                                                          << QStringList{"dictation.setPtt 0", "dictation.setRegion cn"};
        QTest::newRow("assistant") << "aiGpt" << 3 << "AI语音助手"
                                   << QStringList{"dictation.setPtt 1", "dictation.setRegion cn"};
    }
    void pttAndRegion()
    {
        // An empty engine selects iFlytek, the client whose ptt and region are tested here; init()
        // had chosen another one.
        setOption("asr_engine", QString());
        QFETCH(QString, function);
        QFETCH(int, scene);
        QFETCH(QString, title);
        QFETCH(QStringList, calls);
        // The option stays at 1 for all rows, so the 0 expected for voice search can only come
        // from the function itself.
        setOption("ptt", QStringLiteral("1"));
        setOption("country", QStringLiteral("cn"));
        m_fcc->dispatchLongPress(function);
        QCOMPARE(int(m_fcc->scene()), scene);
        // Appended last because the settings must be made before the recognition starts; the
        // comparison of the whole list checks this order too.
        calls << QStringLiteral("dictation.startRecognition zh_cn false");
        QCOMPARE(m_calls, calls);
        // The dialog is a shared instance whose title an earlier row may have set, so each row
        // expects a title different from the others.
        auto* label = TraDialogue::instance()->findChild<QLabel*>(QStringLiteral("titleLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), title);
    }

    // The search switches ptt off on the client, and the client keeps its setting. Voice input
    // therefore has to send its own value each time, or the dictation after a search would go on
    // with ptt 0.
    void searchThenInputRestoresPtt()
    {
        setOption("asr_engine", QString());
        setOption("ptt", QStringLiteral("1"));
        m_fcc->startVoiceSearch();
        m_fcc->startVoiceInput();
        QCOMPARE(m_calls.filter(QStringLiteral("setPtt")),
                 (QStringList{"dictation.setPtt 0", "dictation.setPtt 1"}));
    }

    // Values match exactly and with case. Anything else, "VoiceInput" included, is ignored without
    // falling back to a default function.
    void longPressValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("starts");
        QTest::newRow("voiceInput") << "voiceInput" << true;
        QTest::newRow("translationKey") << "translationKey" << true;
        QTest::newRow("aiAssistantKey") << "aiAssistantKey" << true;
        QTest::newRow("aiGpt") << "aiGpt" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "pac" << false;
        QTest::newRow("case") << "VoiceInput" << false;
    }
    void longPressValues()
    {
        setOption("asr_engine", QString());
        QFETCH(QString, value);
        QFETCH(bool, starts);
        m_fcc->dispatchLongPress(value);
        QCOMPARE(m_calls.contains(QStringLiteral("dictation.startRecognition zh_cn false")), starts);
        // The release is given the same value as the press: a value that started nothing must not
        // send a stop either.
        m_fcc->dispatchRelease(value);
        QCOMPARE(m_calls.contains(QStringLiteral("dictation.stopRecognition")), starts);
    }

    // Some mouse models fix the function of the translation key and ignore the tkl option: the
    // first three rows give scene 3 whatever tkl says, and the fourth gives 1 although tkl asks
    // for the assistant. Scene -1 is a marker of this table for a press that starts nothing.
    void modelOverrides_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tkl");
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("stops");
        QTest::newRow("WyK518 ignores tkl") << "WyK518" << "translationKey" << 3 << true;
        QTest::newRow("WyK260, tkl outside the table") << "WyK260" << "nothing" << 3 << true;
        QTest::newRow("WyBT5.2 Mouse") << "WyBT5.2 Mouse" << "voiceInput" << 3 << true;
        QTest::newRow("QLD570 translates") << "WyVORY QLD570" << "aiGpt" << 1 << true;
        QTest::newRow("other model follows tkl") << "M1" << "aiAssistantKey" << 2 << true;
        QTest::newRow("other model, tkl outside") << "M1" << "nothing" << -1 << false;
    }
    void modelOverrides()
    {
        setOption("asr_engine", QString());
        QFETCH(QString, model);
        QFETCH(QString, tkl);
        QFETCH(int, scene);
        QFETCH(bool, stops);
        setOption("tkl", tkl);
        // The fake reports the model through a callback. The name is captured by value, so it
        // stays valid for as long as the dispatcher holds the mouse.
        auto mouse = std::make_shared<FakeMouse>();
        mouse->model = [model] { return model; };
        m_fcc->setMouse(mouse);
        m_fcc->onTranslationKeyLongPress();
        if (scene >= 0)
            QCOMPARE(int(m_fcc->scene()), scene);
        else
            QVERIFY(m_calls.filter(QStringLiteral("startRecognition")).isEmpty());
        // The release has to apply the same model rule as the press. With tkl "nothing", a fixed
        // model must still stop what it started, while model "M1" has nothing to stop.
        m_fcc->onTranslationKeyRelease();
        QCOMPARE(m_calls.contains(QStringLiteral("dictation.stopRecognition")), stops);
    }

    // The options are crossed on purpose: the voice key is set to the assistant and the assistant
    // key to the search, so a key that ignored its option would show the wrong scene.
    void voiceAndAssistantKeysReadTheirOptions()
    {
        setOption("asr_engine", QString());
        setOption("vkl", QStringLiteral("aiGpt"));
        setOption("aal", QStringLiteral("aiAssistantKey"));
        m_fcc->onVoiceKeyLongPress();
        QCOMPARE(m_fcc->scene(), AI_ASSISTANT);
        m_fcc->onAssistantKeyLongPress();
        QCOMPARE(m_fcc->scene(), VOICE_SEARCH);
        m_fcc->onAssistantKeyRelease();
        // Just one stop: the release sends it, and the second start did not stop the first
        // recognition on the way.
        QCOMPARE(m_calls.count(QStringLiteral("dictation.stopRecognition")), 1);
    }

    // Azure before Windows 10: the transcription mode decides the stop.
    void azureBeforeWindows10Stop_data()
    {
        // Only the exact word "Single" has the recording transcribed at the stop; absent and
        // unknown modes behave like "Multi".
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("transcribes");
        QTest::newRow("absent counts as Multi") << "" << false;
        QTest::newRow("Multi") << "Multi" << false;
        QTest::newRow("Single") << "Single" << true;
        QTest::newRow("unknown counts as Multi") << "Other" << false;
    }
    void azureBeforeWindows10Stop()
    {
        QFETCH(QString, mode);
        QFETCH(bool, transcribes);
        // Forces the branch for older systems; without it the check for Windows 10 or later would
        // succeed on the test machine.
        platform::overrideWindowsMajorVersion(7);
        setOption("asr_engine", QStringLiteral("microsoft"));
        setOption("asr_mode", mode);
        // Called without a start, so the mode alone decides what the trace shows.
        m_fcc->stopRecognition();
        QCOMPARE(m_calls.contains(QStringLiteral("azure.transcribeRecording")), transcribes);
        QVERIFY(!m_fcc->isChunkedTranscription());
    }

    void missingRecogniserReportsError_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("azure") << "microsoft";
    }
    // A recogniser that cannot start has to say so once in the speech window. It does not report
    // the task as finished, since that could take the message away at once.
    void missingRecogniserReportsError()
    {
        QFETCH(QString, engine);
        setOption("asr_engine", engine);
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::speechWindowText);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->startVoiceInput();
        QCOMPARE(shown.count(), 1);
        QVERIFY(!shown.at(0).at(0).toString().isEmpty());
        QVERIFY(!m_fcc->isChunkedTranscription());
        // Three times the finish delay of 20 ms, enough for a wrongly scheduled end to show up.
        QTest::qWait(60);
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_keys->list().isEmpty());
    }

    // Dynamic typing: every running text becomes the exact typing tasks;
    // the pieces (Continue, Confirm) type nothing.
    void dynamicTypingSequence()
    {
        // Started before the spies exist, because with this engine the start itself reports an
        // error; the results below are fed in regardless of it.
        m_fcc->startVoiceInput();
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abc"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("de"), Kind::Confirm);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcde"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("x"), Kind::Continue);
        // "abcde" becomes "abcdx": the first four characters agree, so one backspace removes "e"
        // and only "x" is pasted.
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcdx"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("xy"), Kind::Confirm);
        // The final text goes through the same comparison with what is already typed. It adds "y"
        // alone, and only after that is the task finished.
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcdxy"), Kind::Finish);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), VOICE_INPUT);
        QCOMPARE(m_keys->list(), (QStringList{"clip:abc", "paste", "clip:de", "paste", "bs", "clip:x", "paste",
                                              "clip:y", "paste"}));
    }

    // The typing mode comes from input_model when the dispatcher is built:
    // dynamic exactly when the value contains "dynamics".
    void typingModeFollowsInputModel_data()
    {
        // The value is searched for the word "dynamics": "input_dynamics_on" counts, while
        // "dynamic" is too short and "Dynamics" fails on its case.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("dynamic");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("whole") << "whole" << false;
        QTest::newRow("dynamics") << "dynamics" << true;
        QTest::newRow("contains dynamics") << "input_dynamics_on" << true;
        QTest::newRow("dynamic") << "dynamic" << false;
        QTest::newRow("other case") << "Dynamics" << false;
    }
    void typingModeFollowsInputModel()
    {
        QFETCH(QString, value);
        QFETCH(bool, dynamic);
        // init() has written input_model already. Deleting the file is the way to make the option
        // truly absent, after which the language and engine have to be written again.
        QFile::remove(IniFileInf::optionFilePath());
        setOption("listenlangstr", QStringLiteral("zh_cn"));
        setOption("asr_engine", QStringLiteral("microsoft"));
        // The null string stands for an absent option, which is not the same as an option with an
        // empty value.
        if (!value.isNull())
            setOption("input_model", value);
        m_fcc.reset(new FunControlCenter);
        m_fcc->setTypingQueue(m_queue.get());
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.pasteDelayMs = 10;
        m_fcc->setTiming(t);
        int pastes = 0;
        // Whole-sentence pasting uses these keys and dynamic typing uses the queue, so the counter
        // and the keyboard list together show which route was taken.
        m_fcc->setPasteKeys({[&pastes] { ++pastes; }, [] {}});
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->startVoiceInput();
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("ab"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("ab"), Kind::Finish);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(pastes, dynamic ? 0 : 1);
        // In dynamic mode the final text equals the running text, so the finish adds no keystrokes
        // to the first paste.
        const QStringList typed = dynamic ? QStringList{"clip:ab", "paste"} : QStringList();
        QCOMPARE(m_keys->list(), typed);
    }

    // The keys column holds only the steps that turn the first text into the second. Characters
    // after the common beginning are erased and the new ending is pasted: "abcd" to "ab" is two
    // backspaces and no paste. Ampersands and "add::" are ordinary text and must arrive unchanged.
    void dynamicTypingEdits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("ampersands") << "a&&b" << "c" << QStringList{"bs", "bs", "bs", "bs", "clip:c", "paste"};
        QTest::newRow("ampersands typed") << "a" << "a&&b" << QStringList{"clip:&&b", "paste"};
        QTest::newRow("script word in text") << "x" << "add::y" << QStringList{"bs", "clip:add::y", "paste"};
        // The emoji takes two UTF-16 units in a QString but is one character in the target window,
        // so it must cost one backspace; counting units would erase the "k" as well.
        QTest::newRow("emoji") << "ok\U0001F600" << "ok!" << QStringList{"bs", "clip:!", "paste"};
        QTest::newRow("shorter") << "abcd" << "ab" << QStringList{"bs", "bs"};
        QTest::newRow("same") << "abc" << "abc" << QStringList{};
    }
    void dynamicTypingEdits()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, keys);
        m_fcc->startVoiceInput();
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->meetProcessingRecognitionResults(true, before, Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, after, Kind::ShowText);
        // Repeats the text already typed, so it brings the end of the task without adding a key.
        m_fcc->meetProcessingRecognitionResults(true, after, Kind::Finish);
        QTRY_COMPARE(finished.count(), 1);
        QStringList got = m_keys->list();
        // The first two events type the text before the edit. Taking them off leaves just the edit
        // to compare.
        QCOMPARE(got.takeFirst(), QStringLiteral("clip:") + before);
        QCOMPARE(got.takeFirst(), QStringLiteral("paste"));
        QCOMPARE(got, keys);
    }

    void voiceInputToggleQueuesNoEnd()
    {
        m_fcc->startVoiceInput();
        // With this flag set, the final result must still be typed but must not report the task as
        // finished.
        voiceInputToggled = true;
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("ab"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("ab"), Kind::Finish);
        // Waits for the text to be typed first, so that the pause after it covers the time in
        // which an end would arrive.
        QTRY_COMPARE(m_keys->list().size(), 2);
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0);
    }

    void wholeSentencePaste()
    {
        // Replaces the mode read from input_model when the dispatcher was built.
        m_fcc->setDynamicTyping(false);
        m_fcc->startVoiceInput();
        QElapsedTimer clock;
        QList<qint64> pressAt, releaseAt;
        FunControlCenter::PasteKeys keys;
        // The times are measured from clock.start() further down, right before the final result. A
        // press before that would already fail the check that the list is empty.
        keys.press = [&] { pressAt << clock.elapsed(); };
        keys.release = [&] { releaseAt << clock.elapsed(); };
        m_fcc->setPasteKeys(keys);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("hel"), Kind::Continue);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("hello"), Kind::Confirm);
        // Longer than the paste delay of 60 ms, so a paste caused by one of the two partial
        // results would have happened by now.
        QTest::qWait(100);
        QVERIFY(pressAt.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        clock.start();
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("hello world"), Kind::Finish);
        // The clipboard is filled at once, before the delayed key press; the target window would
        // otherwise paste the old content.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello world"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), VOICE_INPUT);
        const qint64 finishAt = clock.elapsed();
        QCOMPARE(pressAt.size(), 1);
        QCOMPARE(releaseAt.size(), 1);
        // Checks the order of the delays: press at 60 ms or later, release at least 10 ms after
        // it, and the end of the task at least 20 ms after the press. Only lower bounds are
        // tested, since a busy machine may be late but not early.
        QVERIFY2(pressAt[0] >= 60, qPrintable(QString::number(pressAt[0])));
        QVERIFY(releaseAt[0] >= pressAt[0] + 10);
        QVERIFY(finishAt >= pressAt[0] + 20);
        QVERIFY(m_keys->list().isEmpty());   // nothing went through the typing queue
    }

    // With nothing recognised there is nothing to paste, so the user's clipboard must survive and
    // no key may be pressed. The task still has to end.
    void wholeSentenceEmptyFinishKeepsClipboard()
    {
        m_fcc->setDynamicTyping(false);
        m_fcc->startVoiceInput();
        int presses = 0;
        m_fcc->setPasteKeys({[&] { ++presses; }, [] {}});
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
        m_fcc->meetProcessingRecognitionResults(true, QString(), Kind::Finish);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(presses, 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mine"));
    }

    // The names of result kinds in the dispatcher's log lines.
    void kindNames_data()
    {
        // The numbers are the enum's values and serve as fixed points: the meeting tests below
        // compare against the same 0, 3 and 10. A value without a name gives "Unknown".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "None";
        QTest::newRow("3") << 3 << "Finish";
        QTest::newRow("8") << 8 << "ShowTextEmpty";
        QTest::newRow("9") << 9 << "EndOfAudio";
        QTest::newRow("10") << 10 << "Error";
        QTest::newRow("11") << 11 << "Unknown";
    }
    void kindNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(asrResultTypeName(QZASRResultType(kind))), name);
    }

    // The two failures end differently. An error shows its own message and leaves the task open,
    // while an empty recognition shows a fixed sentence and finishes the task.
    void emptyAndErrorResults()
    {
        m_fcc->startVoiceInput();
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::speechWindowText);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        shown.clear();
        m_fcc->meetProcessingRecognitionResults(false, QStringLiteral("network down"), Kind::Error);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("network down"));
        // Has to come before the next result, which does finish the task; only here can the
        // missing end after an error be seen.
        QTest::qWait(60);
        QCOMPARE(finished.count(), 0);
        m_fcc->meetProcessingRecognitionResults(true, QString(), Kind::ShowTextEmpty);
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("识别文字为空"));
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(m_keys->list().isEmpty());
    }

    void searchAndAssistantGetFinalText()
    {
        setOption("listenlangstr", QStringLiteral("16k_id"));   // a live client: no error on start
        m_fcc->startVoiceSearch();
        QSignalSpy search(m_fcc.get(), &FunControlCenter::voiceAssCallback);
        QSignalSpy ai(m_fcc.get(), &FunControlCenter::voiceAICallback);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        // A partial result must not trigger the search. The count of one after the final result
        // covers both calls.
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral(" open mail "), Kind::Continue);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral(" open mail "), Kind::Finish);
        QCOMPARE(search.count(), 1);
        // The search text is trimmed before it is handed on, whereas the assistant below receives
        // its text with the blanks kept.
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("open mail"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), VOICE_SEARCH);

        // Switches the scene on the same dispatcher, so the next final text has to reach the other
        // callback and the end has to carry the new scene.
        m_fcc->startAiAssistant();
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral(" hi "), Kind::Finish);
        QCOMPARE(ai.count(), 1);
        QCOMPARE(ai.at(0).at(0).toString(), QStringLiteral(" hi "));
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(0).value<SENCE_TYPE>(), AI_ASSISTANT);
        QVERIFY(m_keys->list().isEmpty());
    }

    void translationIsTypedUnlessRetranslated()
    {
        m_fcc->startVoiceTranslation();
        QSignalSpy tra(m_fcc.get(), &FunControlCenter::speechWindowTraText);
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::speechWindowText);
        shown.clear();
        // The translator is not configured: its error is shown, nothing typed.
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("你好"), Kind::Finish);
        QTRY_COMPARE(shown.count(), 1);
        // The entry ends with a blank because no target language is set. With no country set
        // either, the request goes to the translator used abroad.
        QVERIFY(m_calls.contains(QStringLiteral("msTranslator.translate auto ")));
        QTest::qWait(50);
        QVERIFY(m_keys->list().isEmpty());
        QCOMPARE(tra.count(), 0);
        // A translation arriving for the voice scene is typed and shown.
        m_fcc->onTranslationFinished(QStringLiteral("hello"));
        // The window is told at once; the typing follows through the queue, so the next line has
        // to wait for it.
        QCOMPARE(tra.count(), 1);
        QTRY_COMPARE(m_keys->list(), (QStringList{"clip:hello", "paste"}));
        // After another language is chosen in the dialog it is only shown.
        m_fcc->changeTargetLanguage(QStringLiteral("你好"), QStringLiteral("ja"));
        m_fcc->onTranslationFinished(QStringLiteral("こんにちは"));
        QCOMPARE(tra.count(), 2);
        QTest::qWait(50);
        // Still the two entries of "hello": the second translation added none.
        QCOMPARE(m_keys->list().size(), 2);
    }

    void translationTargets_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("call");
        // The country selects the translator, "cn" one and "us" the other; the scene selects the
        // option that holds the target. Voice and meeting use translatelangstr (en), selected text
        // uses screentranlangstr (ko).
        QTest::newRow("voice, cn") << 1 << "cn" << "xfTranslator.translate auto en";
        QTest::newRow("voice, abroad") << 1 << "us" << "msTranslator.translate auto en";
        QTest::newRow("selected text") << 6 << "cn" << "xfTranslator.translate auto ko";
        QTest::newRow("meeting") << 7 << "cn" << "xfTranslator.translate auto en";
    }
    void translationTargets()
    {
        QFETCH(int, scene);
        QFETCH(QString, country);
        QFETCH(QString, call);
        setOption("country", country);
        setOption("translatelangstr", QStringLiteral("en"));
        setOption("screentranlangstr", QStringLiteral("ko"));
        // No row expects "fr", so a scene that read the OCR target by mistake would be noticed.
        setOption("ocrtargetlangstr", QStringLiteral("fr"));
        if (scene == 6)
            m_fcc->translateSelectedText(QStringLiteral("x"));
        else if (scene == 7)
            m_fcc->translateMeetingText(QStringLiteral("x"));
        else {
            // translateText() takes its target from the current scene, so the scene has to be set
            // first; the other two functions set it themselves.
            m_fcc->startVoiceTranslation();
            m_fcc->translateText(QStringLiteral("x"));
        }
        QCOMPARE(int(m_fcc->scene()), scene);
        QVERIFY2(m_calls.contains(call), qPrintable(m_calls.join('|')));
        // Cleared because the request above contains the word the next filter looks for. Empty
        // text must not reach a translator in any of these scenes.
        m_calls.clear();
        m_fcc->translateText(QString());
        QVERIFY(m_calls.filter(QStringLiteral("translate")).isEmpty());
    }

    // The scene set by the request decides where the translation goes. A translated selection ends
    // its task, but a meeting goes on, so its translation must not report an end.
    void translationRoutingByScene()
    {
        QSignalSpy ocrTra(m_fcc.get(), &FunControlCenter::ocrTraCallback);
        QSignalSpy word(m_fcc.get(), &FunControlCenter::wordTraCallback);
        QSignalSpy meeting(m_fcc.get(), &FunControlCenter::meetingTraCallback);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->translateSelectedText(QStringLiteral("x"));
        m_fcc->onTranslationFinished(QStringLiteral("w"));
        QCOMPARE(word.count(), 1);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), WORD_TRANSLATION);
        m_fcc->translateMeetingText(QStringLiteral("x"));
        m_fcc->onTranslationFinished(QStringLiteral("m"));
        QCOMPARE(meeting.count(), 1);
        // The count stays at the one end of the selection even after three finish delays.
        QTest::qWait(60);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ocrTra.count(), 0);
        QVERIFY(m_keys->list().isEmpty());
    }

    void captureOcr_data()
    {
        // The capture window's result 2 leads to scene 4 and 1 leads to scene 5, so the numbers do
        // not run in the same direction.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("scene");
        QTest::newRow("recognition") << 2 << 4;
        QTest::newRow("recognition and translation") << 1 << 5;
    }
    void captureOcr()
    {
        QFETCH(int, value);
        QFETCH(int, scene);
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.ocrDelayMs = 60000;   // the request itself is not part of this test
        m_fcc->setTiming(t);
        QSignalSpy ocr(m_fcc.get(), &FunControlCenter::ocrCallback);
        QSignalSpy ocrTra(m_fcc.get(), &FunControlCenter::ocrTraCallback);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->onCaptureResult(value);
        QCOMPARE(int(m_fcc->scene()), scene);
        // The picture is expected in the home directory; the path is set before the delayed
        // request would read it.
        QVERIFY(m_calls.contains(QStringLiteral("ocr.setFilePath ") + m_home.path() + QStringLiteral("/ocr.png")));
        m_fcc->onOcrResult(QStringLiteral("text"));
        QCOMPARE(ocr.count(), 1);
        // The recognised text is reported in both scenes, with the scene attached so that the
        // receiver can tell whether a translation will follow.
        QCOMPARE(int(ocr.at(0).at(1).value<SENCE_TYPE>()), scene);
        if (scene == 5) {
            m_fcc->onTranslationFinished(QStringLiteral("texte"));
            QCOMPARE(ocrTra.count(), 1);
        }
        // In scene 5 the task is finished once, not once for the text and again for the
        // translation.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(int(finished.at(0).at(0).value<SENCE_TYPE>()), scene);
    }

    void ocrFailureIsShownAndEndsTheTask()
    {
        // The country decides the OCR client as well; the trace below expects the one for "cn".
        setOption("country", QStringLiteral("cn"));
        QSignalSpy ocr(m_fcc.get(), &FunControlCenter::ocrCallback);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->onCaptureResult(1);   // no credentials: the client reports an error
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(ocr.count(), 1);
        QVERIFY(!ocr.at(0).at(0).toString().isEmpty());
        QCOMPARE(ocr.at(0).at(1).value<SENCE_TYPE>(), SCREENSHOT_TRANSLATION);
        QVERIFY(m_calls.contains(QStringLiteral("xfOcr.requestOcr")));
        // A second report or a second end, for example from a translation of the error text, would
        // arrive within this time.
        QTest::qWait(60);
        QCOMPARE(ocr.count(), 1);
        QCOMPARE(finished.count(), 1);
    }

    // Scene 5 normally waits for a translation before it ends. With empty text none is requested,
    // so the task has to be ended directly or it would stay open for good.
    void emptyOcrTextEndsTranslationTask()
    {
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.ocrDelayMs = 60000;
        m_fcc->setTiming(t);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        QSignalSpy ocr(m_fcc.get(), &FunControlCenter::ocrCallback);
        m_fcc->onCaptureResult(1);
        m_fcc->onOcrResult(QString());
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(m_calls.filter(QStringLiteral("translate")).isEmpty());
        // The dialog says that nothing was recognised.
        QCOMPARE(ocr.count(), 1);
        QCOMPARE(ocr.at(0).at(0).toString(), servicefailure::text(servicefailure::Kind::NothingRecognised));
    }

    // The default keystrokes go to the desktop through key injection.
    // The paste keys are those of the window that has the focus: Ctrl+V,
    // or a terminal's (Ctrl+Shift+V; Shift+Insert for xterm). Backspace
    // stays Backspace.
    void wholeSentenceOnTheDesktop_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("paste");
        // A trace lists virtual-key codes in hexadecimal, "+" for down and "-" for up: 11 is Ctrl,
        // 10 Shift, 56 V and 2D Insert. Keys come up in reverse order, so the modifier is still
        // held when the letter is released.
        QTest::newRow("no window class") << QString() << QString() << "+11 +56 -56 -11";
        QTest::newRow("text editor") << "gedit" << "Gedit" << "+11 +56 -56 -11";
        QTest::newRow("GNOME Terminal") << "gnome-terminal-server" << "Gnome-terminal" << "+11 +10 +56 -56 -10 -11";
        QTest::newRow("xterm") << "xterm" << "XTerm" << "+10 +2D -2D -10";
    }
    void wholeSentenceOnTheDesktop()
    {
        QFETCH(QString, instance);
        QFETCH(QString, className);
        QFETCH(QString, paste);
        focusWindowOfClass(instance, className);
        m_fcc.reset(new FunControlCenter);   // default paste keys
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.pasteDelayMs = 30;
        m_fcc->setTiming(t);
        m_fcc->setDynamicTyping(false);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("整句"), Kind::Continue);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("整句"), Kind::Confirm);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("整句话"), Kind::Finish);
        // The paste is delayed by 30 ms, so no key may have been sent yet when the final result
        // returns.
        QCOMPARE(win32sim::injectedKeyTrace(), QString());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("整句话"));
        QCOMPARE(win32sim::injectedKeyTrace(), paste);
    }

    // Uses the same windows and key traces, so both typing modes are held to the same choice of
    // paste keys.
    void dynamicTypingOnTheDesktop_data() { wholeSentenceOnTheDesktop_data(); }
    void dynamicTypingOnTheDesktop()
    {
        QFETCH(QString, instance);
        QFETCH(QString, className);
        QFETCH(QString, paste);
        focusWindowOfClass(instance, className);
        // Kept apart from the copy that is changed below: the wrapper calls the original
        // setClipboard, and calling itself through actions would never end.
        auto desktop = desktopTypingActions();
        TypingTaskQueue::Actions actions = desktop;
        QStringList pasted;
        // Notes the text and still does the real work. It refers to local variables, so the test
        // must wait for the end of the task before it returns.
        actions.setClipboard = [&](const QString& text) {
            pasted << text;
            desktop.setClipboard(text);
        };
        m_queue->setActions(actions);
        QSignalSpy finished(m_fcc.get(), &FunControlCenter::finishTask);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abc"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcde"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcdx"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("abcdxy"), Kind::Finish);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(pasted, (QStringList{"abc", "de", "x", "y"}));
        // Two pastes, one backspace (code 08) to remove "e", then two more pastes: one step for
        // each entry in the list above, with the correction in between.
        QCOMPARE(win32sim::injectedKeyTrace(),
                 QStringList({paste, paste, QStringLiteral("+08 -08"), paste, paste}).join(' '));
    }

    void startScreenCaptureHonoursBusy_data()
    {
        // Only the value 1 blocks a capture; 2 does not, so the busy state must not be treated as
        // a plain yes or no.
        QTest::addColumn<int>("busy");
        QTest::addColumn<bool>("starts");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
    }
    void startScreenCaptureHonoursBusy()
    {
        QFETCH(int, busy);
        QFETCH(bool, starts);
        m_fcc->setBusy(busy);
        m_fcc->startScreenCapture();
        QCOMPARE(m_calls.contains(QStringLiteral("capture.startCapture")), starts);
        QCOMPARE(!ScreenView::openViews().isEmpty(), starts);
        // The views stay open after the test and would make the next row, where none may open,
        // fail.
        for (ScreenView* view : ScreenView::openViews())
            delete view;
    }

    void meetingResultsGoToTheMeetingWindow()
    {
        // The service option is absent from the fresh option file, so the meeting runs on the
        // recogniser chosen by the language, here Tencent.
        setOption("listenlangstr", QStringLiteral("16k_zh_dialect"));
        m_fcc->startMeetingRecognition();
        QCOMPARE(m_fcc->scene(), MEETING);
        QVERIFY(m_calls.contains(QStringLiteral("mouse.startRecord")));
        QSignalSpy meeting(m_fcc.get(), &FunControlCenter::showMeetingText);
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::speechWindowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("t"), Kind::Finish);
        QCOMPARE(meeting.count(), 1);
        // The third argument keeps the kind of result, so the meeting window can tell a final text
        // from a partial one.
        QCOMPARE(meeting.at(0).at(2).value<QZASRResultType>(), Kind::Finish);
        QCOMPARE(shown.count(), 0);
        m_calls.clear();
        m_fcc->stopMeetingRecognition();
        // The recording is stopped before the end frame is sent; the whole list is compared, so
        // this order is part of the test.
        QCOMPARE(m_calls, (QStringList{"mouse.stopRecord", "tencent.sendEndFrame"}));
    }

    void meetingServiceEvents_data()
    {
        // Events are plain numbers here. Where textSignals is 0, the success and asrKind columns
        // are fillers and are not compared.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("textSignals");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("asrKind");
        QTest::addColumn<int>("jsonSignals");
        QTest::newRow("ready") << 1 << 0 << true << 0 << 0;
        QTest::newRow("result") << 2 << 1 << true << 1 << 0;
        QTest::newRow("3") << 3 << 0 << true << 0 << 0;
        // The end comes twice: as the final text and as the end of audio.
        QTest::newRow("ended") << 4 << 2 << true << 3 << 0;
        QTest::newRow("failed") << 5 << 1 << false << 10 << 0;
        QTest::newRow("created") << 6 << 1 << true << 0 << 1;
        QTest::newRow("finished") << 7 << 0 << true << 0 << 0;
        QTest::newRow("error") << 8 << 1 << false << 10 << 0;
        QTest::newRow("info") << 9 << 0 << true << 0 << 1;
    }
    void meetingServiceEvents()
    {
        QFETCH(int, kind);
        QFETCH(int, textSignals);
        QFETCH(bool, success);
        QFETCH(int, asrKind);
        QFETCH(int, jsonSignals);
        QSignalSpy text(m_fcc.get(), &FunControlCenter::showMeetingText);
        QSignalSpy json(m_fcc.get(), &FunControlCenter::showMeetingJson);
        // The two failure events, 5 and 8, are delivered without success; the rest succeed. The
        // same text is used for each, so it can be recognised in either signal.
        m_fcc->onAliyunMeetingCallback(kind != 5 && kind != 8, QStringLiteral("id42"), kind);
        QCOMPARE(text.count(), textSignals);
        // Only the first signal is looked at. For the ended event that is the final text, kind 3.
        if (textSignals) {
            QCOMPARE(text.at(0).at(0).toBool(), success);
            QCOMPARE(text.at(0).at(1).toString(), QStringLiteral("id42"));
            QCOMPARE(int(text.at(0).at(2).value<QZASRResultType>()), asrKind);
        }
        QCOMPARE(json.count(), jsonSignals);
        if (kind == 6) {
            // A created task is passed on as a JSON document built around the bare id, nested as
            // payload, output and then action and dataId; the receiver looks for the id there.
            const QJsonObject o = QJsonDocument::fromJson(json.at(0).at(0).toString().toUtf8()).object();
            QCOMPARE(o.value("payload").toObject().value("output").toObject().value("action").toString(),
                     QStringLiteral("create-task"));
            QCOMPARE(o.value("payload").toObject().value("output").toObject().value("dataId").toString(),
                     QStringLiteral("id42"));
            // The document is written in indented form, with line breaks.
            QVERIFY(json.at(0).at(0).toString().contains('\n'));
        }
    }

    // Without a running meeting a stop ends no task and stops no recording,
    // and a task-created event of no meeting records nothing. (Against the
    // service: test_dispatchmeeting.)
    void stopWithoutMeetingEndsNothing()
    {
        m_fcc->stopAliyunMeeting();
        // No "mouse.stopRecord" appears: a recording that this meeting did not start is left
        // alone.
        QCOMPARE(m_calls, (QStringList{"meeting.reset", "meeting.endMeeting"}));
        m_fcc->onAliyunMeetingCallback(true, QStringLiteral("id"), FunControlCenter::MeetingTaskCreated);
        QVERIFY(m_fcc->currentMeetingDataId().isEmpty());
        m_calls.clear();
        m_fcc->stopAliyunMeeting();
        // The same two calls as before. Had the late event stored its id, this stop would have
        // tried to end that task.
        QCOMPARE(m_calls, (QStringList{"meeting.reset", "meeting.endMeeting"}));
    }

    // Without credentials nothing starts, and the meeting window is told.
    void aliyunMeetingNeedsCredentials()
    {
        // Must exist before the start, since the message is logged during that call.
        LogCapture log;
        QSignalSpy text(m_fcc.get(), &FunControlCenter::showMeetingText);
        m_fcc->startAliyunMeeting(QJsonObject());
        QVERIFY(log.contains(QStringLiteral("Aliyun appId/apiKey not configured")));
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toBool(), false);
        QCOMPARE(text.at(0).at(2).value<QZASRResultType>(), Kind::Error);
        QVERIFY(!m_calls.contains(QStringLiteral("meeting.startMeetingWithCreate")));
    }

    // A translator's error (the translator's sentence for the user) is
    // shown, never logged, and the translation shown before is taken away:
    // it belongs to another text.
    void translationErrorIsShownAndClearsTheTranslation_data()
    {
        QTest::addColumn<int>("scene");
        QTest::newRow("selected text") << int(WORD_TRANSLATION);
        QTest::newRow("voice translation") << int(VOICE_TRANSLATION);
        // -1 is no scene but selects the third way in, a change of language in the dialog.
        QTest::newRow("re-translation") << -1;
    }
    void translationErrorIsShownAndClearsTheTranslation()
    {
        QFETCH(int, scene);
        if (scene == WORD_TRANSLATION)
            m_fcc->translateSelectedText(QStringLiteral("secretword"));
        else if (scene == VOICE_TRANSLATION)
            m_fcc->startVoiceTranslation();
        else
            m_fcc->changeTargetLanguage(QStringLiteral("secretword"), QStringLiteral("ja"));
        // Created after the request, as are the spies, so only the handling of the error itself is
        // counted and searched.
        LogCapture log;
        QSignalSpy shown(m_fcc.get(), &FunControlCenter::speechWindowText);
        QSignalSpy cleared(m_fcc.get(), &FunControlCenter::translationFailed);
        const QString message = servicefailure::text(servicefailure::Kind::Unreachable);
        m_fcc->onTranslationError(message);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), message);
        QCOMPARE(cleared.count(), 1);
        // Neither the user's text nor the message may appear in a log line; the failing line is
        // printed to help find its source.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("secretword")) && !line.contains(message), qPrintable(line));
    }

    // Blanks only are no text to translate: nothing is asked of a translator.
    void blankTextIsNotTranslated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("line ends") << QStringLiteral("\r\n\t");
        // U+3000 is the full-width blank of Chinese and Japanese text. It counts as white space
        // too, so a test for ASCII blanks alone would let it through.
        QTest::newRow("ideographic space") << QStringLiteral("\u3000");
    }
    void blankTextIsNotTranslated()
    {
        QFETCH(QString, text);
        // Tries two ways in, selected text and voice translation, because a check in only one of
        // them would leave the other open.
        m_fcc->translateSelectedText(text);
        m_fcc->startVoiceTranslation();
        m_fcc->translateText(text);
        QVERIFY2(m_calls.filter(QStringLiteral("translate")).isEmpty(), qPrintable(m_calls.join('|')));
    }

    // Sends one marker word along each route that handles text: dynamic typing, whole-sentence
    // paste, translation and OCR. A new log line on any of these routes must not include the text.
    void resultTextIsNeverLogged()
    {
        LogCapture log;
        m_fcc->startVoiceInput();
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("secretword"), Kind::ShowText);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("secretword!"), Kind::ShowText);
        // Switched over in the middle of the input, so that the final result takes the paste route
        // as well.
        m_fcc->setDynamicTyping(false);
        m_fcc->meetProcessingRecognitionResults(true, QStringLiteral("secretword"), Kind::Finish);
        m_fcc->onTranslationFinished(QStringLiteral("secretword"));
        m_fcc->onOcrResult(QStringLiteral("secretword"));
        // Longer than paste delay, hold and finish delay together (60 + 10 + 20 = 90 ms), so lines
        // logged by the delayed steps are captured too.
        QTest::qWait(150);
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("secretword")), qPrintable(line));
    }
};

// Creates a GUI application object before the tests run; the clipboard, the dialog and the capture
// views need one.
QTEST_MAIN(TestFunControlCenter)
#include "test_funcontrolcenter.moc"
