/*
 * Checks that a key's stored short-press binding ends in the right effect: injected keys, a window
 * or capture call, an opened address, or voice input switched on or off. The tests drive a
 * ShortPress table, mostly through a Fixture whose fake mouse and action callbacks append to one
 * list, so their relative order can be compared. Injected keys are read back from win32sim and
 * opened addresses from UrlCatcher. These two and the options are shared between tests, so init()
 * clears them before each row.
 */
#include "base/options.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/shortpress.h"
#include "platform/win32/win32sim.h"
#include "tests/support/fakemouse.h"
#include "tests/support/optionfile.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Records the addresses handed to the desktop services.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList urls;
public slots:
    // Must stay a slot named open taking a QUrl, because QDesktopServices calls the handler by
    // that name.
    void open(const QUrl& url) { urls << url.toString(); }
};

// The dispatcher and the mouse as one trace.
struct Fixture
{
    // A kind and link pair that voice input accepts; the tests for refused links change one or
    // both.
    int kind = 1;
    int link = 4;
    QString productModel = QStringLiteral("JovZE08");
    QStringList trace;
    ShortPress table;

    // The callbacks capture this and read the fields when called. A test can therefore change
    // kind, link or productModel after construction, but a Fixture must not be copied or moved.
    Fixture()
    {
        auto m = std::make_shared<FakeMouse>();
        m->model = [this] { return productModel; };
        m->kind = [this] { return kind; };
        m->link = [this] { return link; };
        m->called = [this](const QString& call) { trace << call; };
        table.setMouse(m);
        ShortPress::Actions h;
        // Answers without adding to the trace, so the expected lists never mention this query.
        h.isChunkedTranscription = [] { return true; };
        h.startVoiceInput = [this] { trace << QStringLiteral("startVoiceInput"); };
        h.stopRecognition = [this] { trace << QStringLiteral("stopRecognition"); };
        h.startCapture = [this] { trace << QStringLiteral("startCapture"); };
        h.openAiWindow = [this] { trace << QStringLiteral("openAiWindow"); };
        table.setActions(h);
    }
};

class TestShortPress : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(win32sim::install());
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // Handlers are registered per scheme. An address with a scheme not listed here would go to
        // the real desktop instead of the catcher.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("ftp"), &m_urls, "open");
    }
    void init()
    {
        win32sim::reset();
        m_urls.urls.clear();
        // This flag lives outside the table and the fixture, so a new Fixture alone would not
        // clear it.
        voiceInputToggled = false;
        replaceOptions({});
    }

    // Key sequences in the stored (portable) text, typed by keycode:
    // Control 37, Shift 50, Alt 64, Super_L 133, A 38, K 45, S 39,
    // BackSpace 22, F5 71.
    void keySequence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<int>("sent");
        // +s is a press and -s a release, followed by the decimal keycode. Modifiers go down first
        // and come up in reverse order, so three keys make six events.
        QTest::newRow("Ctrl+Shift+A") << "Ctrl+Shift+A" << "+s37 +s50 +s38 -s38 -s50 -s37" << 6;
        QTest::newRow("Backspace") << "Backspace" << "+s22 -s22" << 2;
        QTest::newRow("F5") << "F5" << "+s71 -s71" << 2;
        QTest::newRow("all modifiers") << "Ctrl+Alt+Shift+Meta+S" << "+s37 +s64 +s50 +s133 +s39 -s39 -s133 -s50 -s64 -s37" << 10;
        // The first chord is fully released before the second starts: four events each, eight in
        // all.
        QTest::newRow("two chords in order") << "Ctrl+K, Ctrl+S" << "+s37 +s45 -s45 -s37 +s37 +s39 -s39 -s37" << 8;
        // Text that yields no complete key, here or in the two rows below, must inject nothing and
        // return 0.
        QTest::newRow("list text") << QStringLiteral("请选择") << "" << 0;
        QTest::newRow("modifier only") << "Ctrl+" << "" << 0;
        QTest::newRow("empty") << "" << "" << 0;
    }
    void keySequence()
    {
        QFETCH(QString, text);
        QFETCH(QString, trace);
        QFETCH(int, sent);
        QCOMPARE(ShortPress::sendKeySequence(QKeySequence::fromString(text, QKeySequence::PortableText)), sent);
        QCOMPARE(win32sim::injectedKeyTrace(), trace);
        // The trace alone does not show how a key was sent, so each event is also checked to be a
        // scan code passed through SendInput.
        for (const win32sim::KeyInput& k : win32sim::injectedKeys())
            QVERIFY(k.sendInput && (k.flags & KEYEVENTF_SCANCODE));
    }

    // A stored binding runs by the voice key's short press; the keywords
    // are exact, anything else is a key sequence.
    void keywords_data()
    {
        QTest::addColumn<QString>("binding");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QStringList>("calls");
        // Without the s the number is a hexadecimal virtual-key code: 0D is Return. Keywords use
        // this form, while key sequences use scan codes, so the trace tells which path ran.
        QTest::newRow("enter") << "enter" << "+0D -0D" << QStringList();
        QTest::newRow("delete") << "delete" << "+08 -08" << QStringList();
        QTest::newRow("copy") << "copy" << "+11 +43 -43 -11" << QStringList();
        QTest::newRow("pac") << "pac" << "+11 +56 -56 -11" << QStringList();
        QTest::newRow("pageUp") << "pageUp" << "+21 -21" << QStringList();
        QTest::newRow("pageDown") << "pageDown" << "+22 -22" << QStringList();
        QTest::newRow("backspace") << "backspace" << "+08 -08" << QStringList();
        // Here the Windows key (5C) is released before D (44), unlike the reverse order of the
        // other combinations.
        QTest::newRow("home") << "home" << "+5C +44 -5C -44" << QStringList();
        QTest::newRow("aigpt") << "aigpt" << "" << QStringList{"openAiWindow"};
        QTest::newRow("aiocrkey") << "aiocrkey" << "" << QStringList{"startCapture"};
        QTest::newRow("makezuzu") << "makezuzu" << "" << QStringList();
        QTest::newRow("noOp") << "noOp" << "" << QStringList();
        // "Enter" is no keyword: it is the key sequence Return.
        QTest::newRow("Enter as key") << "Enter" << "+s36 -s36" << QStringList();
        QTest::newRow("shortcut") << "Ctrl+Shift+A" << "+s37 +s50 +s38 -s38 -s50 -s37" << QStringList();
    }
    void keywords()
    {
        QFETCH(QString, binding);
        QFETCH(QString, trace);
        QFETCH(QStringList, calls);
        Options::set(OptionKey::voiceShort, binding);
        Fixture f;
        f.table.onShortPress(130);
        QCOMPARE(win32sim::injectedKeyTrace(), trace);
        QCOMPARE(f.trace, calls);
        QVERIFY(m_urls.urls.isEmpty());
    }

    void keysByOption_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("productModel");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QStringList>("calls");
        // vks = enter, tks = delete, aas = pageUp.
        QTest::newRow("voice key") << 130 << "JovZE08" << "+0D -0D" << QStringList();
        QTest::newRow("translation key") << 129 << "JovZE08" << "+08 -08" << QStringList();
        QTest::newRow("assistant key") << 131 << "JovZE08" << "+21 -21" << QStringList();
        // The model takes precedence over the option: tks holds delete, yet no key is injected and
        // the AI window opens.
        QTest::newRow("translation key is the AI key") << 129 << "WyK260" << "" << QStringList{"openAiWindow"};
        QTest::newRow("AI key of WyBT5.2 Mouse") << 129 << "WyBT5.2 Mouse" << "" << QStringList{"openAiWindow"};
        QTest::newRow("key 132 has none") << 132 << "JovZE08" << "" << QStringList();
    }
    void keysByOption()
    {
        QFETCH(int, key);
        QFETCH(QString, productModel);
        QFETCH(QString, trace);
        QFETCH(QStringList, calls);
        // The three bindings differ, so a key that read another key's option would give a
        // different trace.
        replaceOptions({{"vks", "enter"}, {"tks", "delete"}, {"aas", "pageUp"}});
        Fixture f;
        f.productModel = productModel;
        f.table.onShortPress(key);
        QCOMPARE(win32sim::injectedKeyTrace(), trace);
        QCOMPARE(f.trace, calls);
    }

    void web_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");
        QTest::newRow("no scheme") << "example.com/a?b=1" << "http://example.com/a?b=1";
        QTest::newRow("https") << "https://example.com/" << "https://example.com/";
        QTest::newRow("http") << "http://example.com" << "http://example.com";
        QTest::newRow("ftp") << "ftp://example.com" << "ftp://example.com";
        // QUrl would read the part before the colon as a scheme. The host and port must still get
        // the http prefix.
        QTest::newRow("port, no scheme") << "example.com:8080" << "http://example.com:8080";
        // An empty address is not skipped: the bare prefix is what gets opened.
        QTest::newRow("empty") << "" << "http://";
    }
    void web()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        replaceOptions({{"aas", "web"}, {"akeyurl", stored}});
        Fixture f;
        f.table.onShortPress(131);
        QCOMPARE(m_urls.urls, QStringList{opened});
    }

    void baiduOpensTheConfiguredHomePage()
    {
        Fixture f;
        // Passes the keyword straight to runFunction, so no key code or stored binding takes part.
        f.table.runFunction(QStringLiteral("baidu"));
        QCOMPARE(m_urls.urls, QStringList{"https://www.baidu.com"});
    }

    // The toggle keeps the long press's order: recogniser, chunking flag,
    // recording; then the recording stops before the recogniser.
    void voiceInputToggle()
    {
        Fixture f;
        f.table.runFunction(QStringLiteral("voiceInput"));
        QVERIFY(f.table.voiceInputOn());
        QCOMPARE(f.trace, (QStringList{"startVoiceInput", "setWavChunking 1", "startRecord"}));
        // Cleared so that the second comparison sees only the calls that switch voice input off.
        f.trace.clear();
        f.table.runFunction(QStringLiteral("voiceInput"));
        QVERIFY(!f.table.voiceInputOn());
        QCOMPARE(f.trace, (QStringList{"stopRecord", "stopRecognition"}));
    }

    void voiceInputNeedsAUsableLink_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("link");
        // Each row spoils the accepted pair 1 and 4 in one value: kind 0, kind 2, then link 2. A
        // matching link does not make up for a wrong kind, nor the reverse.
        QTest::newRow("closed") << 0 << 4;
        QTest::newRow("ble kind, receiver link") << 2 << 4;
        QTest::newRow("receiver kind, ble link") << 1 << 2;
    }
    void voiceInputNeedsAUsableLink()
    {
        QFETCH(int, kind);
        QFETCH(int, link);
        Fixture f;
        f.kind = kind;
        f.link = link;
        f.table.runFunction(QStringLiteral("voiceInput"));
        QVERIFY(f.trace.isEmpty());
        // A refused start must leave the toggle off; otherwise the next press would try to stop a
        // recording that never began.
        QVERIFY(!f.table.voiceInputOn());
    }

    void failedInjectionIsReported()
    {
        win32sim::failNextInjections(1);
        // Ctrl+S would normally count four events. One failed injection makes the result 0, which
        // is how a caller learns of it.
        QCOMPARE(ShortPress::sendKeySequence(QKeySequence(QStringLiteral("Ctrl+S"))), 0);
    }

private:
    // Both are members because the environment variable and the URL handlers still refer to them
    // after initTestCase returns.
    QTemporaryDir m_home;
    UrlCatcher m_urls;
};

QTEST_MAIN(TestShortPress)
#include "test_shortpress.moc"
