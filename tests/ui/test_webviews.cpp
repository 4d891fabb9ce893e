// The AI window and the web pages of the main window on local pages served
// from 127.0.0.1: the bridge both ways, hidden pages, drag regions with a
// real pointer (XTest), downloads, refused origins, the page shown when a
// site is not configured, and pictures of each for review.
#include "base/inifileinf.h"
#include "dispatch/funcontrolcenter.h"
#include "platform/cef/qcefcontext.h"
#include "platform/cef/qcefdownloaditem.h"
#include "tests/support/localwebserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/x11client.h"
#include "ui/aiwindow.h"
#include "ui/cefviewwidget.h"
#include "ui/downloadmanager.h"
#include "ui/webainav.h"
#include "ui/webhelp.h"
#include "ui/webmeeting.h"
#include "ui/webpageframe.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWebEnginePage>
#include <QtTest>

namespace {

// Every page tells the program what it hears, as "heard"(name, text).
const char kListen[] = R"(<script>
["voiceChange", "onSendData", "retranslateUi", "onMessage"].forEach(function (name) {
  CallBridge.addEventListener(name, function (text) { CallBridge.invokeMethod("heard", name, text); });
});
document.addEventListener("mousedown", function (e) { CallBridge.invokeMethod("down", e.clientX, e.clientY); });
</script>)";

// Builds a page with a 48 pixel high draggable bar holding one button that is excluded from
// dragging. The title and the extra markup are inserted unescaped, so both may hold HTML. The
// button has no handler of its own: a press on it is reported by the mousedown listener of
// kListen, as "down".
QByteArray page(const char* title, const char* extra = "")
{
    return QByteArray("<!doctype html><html><head><meta charset='utf-8'><style>"
                      "body{margin:0;font-family:sans-serif;background:#f5f7fa}"
                      "#bar{height:48px;background:#409eff;color:#fff;line-height:48px;padding-left:16px;"
                      "-webkit-app-region:drag}"
                      "#bar button{-webkit-app-region:no-drag;margin-left:24px}"
                      "main{padding:24px;color:#303133}</style></head><body>"
                      "<div id='bar'>")
        + title + "<button id='close'>x</button></div><main><h2>" + title + "</h2>" + extra + "</main>"
        + kListen + "</body></html>";
}

// Turns recorded invokeMethod signals into lines of "name text", in order of arrival. Argument 2
// of the signal is the method name and argument 3 the list of its arguments: a "heard" call with
// "voiceChange" and "hello" gives "voiceChange hello". Other methods are skipped, and an empty
// name keeps every event. A missing argument reads as empty text, since value() tolerates a short
// list.
QStringList heard(const QSignalSpy& spy, const QString& name = QString())
{
    QStringList out;
    for (const auto& call : spy) {
        const QVariantList args = call.at(3).toList();
        if (call.at(2).toString() == QLatin1String("heard")
            && (name.isEmpty() || args.value(0).toString() == name))
            out << args.value(0).toString() + " " + args.value(1).toString();
    }
    return out;
}

} // namespace

// The tests share one web server, one home directory and the settings in it. Each test that
// changes the language or service.ini puts it back at its end, because the next one starts from
// zh_CN and configured sites. Qt Test runs the slots in the order of their declaration, and the
// last one relies on that when it replaces a page.
class TestWebViews : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    LocalWebServer m_web;
    QString m_shots;

    // The three sites share one base address and are told apart by path alone. Without
    // configuration the file is still truncated, so it exists but holds no key.
    void writeServiceIni(bool configured)
    {
        QFile ini(m_home.filePath("service.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (configured) {
            const QByteArray b = m_web.base().toUtf8();
            ini.write("[maker]\naiWebApp=" + b + "\nhelpSite=" + b + "\nmeetingSite=" + b + "\n");
        }
    }
    // The spy is made before the browser, so a quick load cannot slip past it. Call this straight
    // after showing the window: a load that ended earlier is not seen, and the wait then runs its
    // full 20 seconds and returns false.
    bool waitLoaded(QCefView* view)
    {
        QSignalSpy end(view, &QCefView::loadEnd);
        if (!view->isBrowserCreated())
            view->createBrowser();
        return end.wait(20000);
    }
    // Checks only that the script was handed over. What it does shows up later in a spy on
    // invokeMethod, so callers have to wait there.
    void call(QCefView* view, const QString& script)
    {
        QVERIFY(view->executeJavascript(QCefView::MainFrameID, script, QString()));
    }
    void save(QWidget* w, const QString& name)
    {
        // Web content is painted some time after its load ends; grabbing at once could catch an
        // empty page.
        QTest::qWait(300);
        const QPixmap shot = w->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(m_shots + "/web-" + name + ".png"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before the first access to the settings, so the tests work in the temporary
        // directory.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        IniFileInf::setValue("sysLang", "zh_CN");
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_shots = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_shots));
        m_web.setPage("/id", page("AI assistant (local test page)"));
        m_web.setPage("/meeting/", page("Meeting (local test page)"));
        // The browser does not send the part after '#' to the server, so this one page answers for
        // every article. Its script writes that part into the text, which makes the chosen article
        // visible in the picture.
        m_web.setPage("/helps/", page("Help (local test page)",
                                      "<p id='where'></p><script>function show() {"
                                      " document.getElementById('where').textContent = location.hash; }"
                                      " show(); window.onhashchange = show;</script>"));
        // The size is checked again in download(), where 200000 bytes on disk mean a complete
        // file.
        m_web.setPage("/file.bin", QByteArray(200000, 'z'), "application/octet-stream");
        writeServiceIni(true);
    }

    // The page's window calls, by name; other names change nothing.
    void aiWindowMethods_data()
    {
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("minimized");
        QTest::newRow("maxWin") << QStringList{"maxWin"} << true << true << false;
        // maxWin toggles: the second call restores the window, so maximized is false again.
        QTest::newRow("maxWin twice") << QStringList{"maxWin", "maxWin"} << true << false << false;
        // A minimized window still counts as visible in Qt, hence true in both columns.
        QTest::newRow("minWin") << QStringList{"minWin"} << true << false << true;
        QTest::newRow("closeWin") << QStringList{"closeWin"} << false << false << false;
        // Names are matched with their case, so "closewin" does not close and "MaxWin" does not
        // maximize.
        QTest::newRow("case and unknown") << QStringList{"closewin", "MaxWin", "nothing"} << true << false << false;
        QTest::newRow("TestMethod") << QStringList{"TestMethod"} << true << false << false;
    }
    void aiWindowMethods()
    {
        QFETCH(QStringList, methods);
        QFETCH(bool, visible);
        QFETCH(bool, maximized);
        QFETCH(bool, minimized);
        AiWindow ai;
        ai.windowShow();
        QVERIFY(QTest::qWaitForWindowExposed(&ai));
        QVERIFY(waitLoaded(ai.view()));
        QSignalSpy calls(ai.view(), &QCefView::invokeMethod);
        LogCapture log;
        // Every call carries the same telling text as an argument, so the log can be searched for
        // it whatever the method was.
        for (const QString& m : methods)
            call(ai.view(), QStringLiteral("CallBridge.invokeMethod('%1', 'private words', 7)").arg(m));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), methods.size(), 10000);
        // The calls have arrived by now; the window manager still needs a moment to apply the new
        // state.
        QTest::qWait(100);
        QCOMPARE(ai.isVisible(), visible);
        QCOMPARE(ai.isMaximized(), maximized);
        QCOMPARE(ai.isMinimized(), minimized);
        // The diagnostic call opens no box and logs no argument value.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->isVisible() && qobject_cast<QDialog*>(w)));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains("private words"), qPrintable(line));
        // Two arguments follow the method name, a text and the number 7. The log may give their
        // count and types; the match stops after the first type and leaves that of the number
        // open.
        if (methods == QStringList{"TestMethod"})
            QVERIFY(log.contains("Arguments: 2 (QString, "));
    }

    void reloadWinReloadsThePage()
    {
        AiWindow ai;
        ai.windowShow();
        QVERIFY(waitLoaded(ai.view()));
        // Made after the first load, so the one start counted below can only be the reload.
        QSignalSpy starts(ai.view(), &QCefView::loadStart);
        call(ai.view(), "CallBridge.invokeMethod('reloadWin')");
        QTRY_COMPARE_WITH_TIMEOUT(starts.size(), 1, 10000);
        QCOMPARE(starts.first().at(3).toInt(), int(QCefView::TT_RELOAD));
    }

    // Queries are answered once with what happened: no query is offered.
    void queryAnsweredWithItsOutcome()
    {
        AiWindow ai;
        ai.windowShow();
        QVERIFY(waitLoaded(ai.view()));
        QSignalSpy calls(ai.view(), &QCefView::invokeMethod);
        call(ai.view(), "CallBridge.query({request: 'abc',"
                        " onSuccess: function (r) { CallBridge.invokeMethod('ok', r); },"
                        " onFailure: function (code, text) { CallBridge.invokeMethod('failed', code, text); }})");
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(2).toString(), QString("failed"));
        // The page hands the code it received back through invokeMethod, so this checks what
        // onFailure saw.
        QCOMPARE(calls.first().at(3).toList().value(0).toInt(), WebPageBridge::kUnsupportedQuery);
        // Leaves time for a second answer, which would raise the count to 2.
        QTest::qWait(100);
        QCOMPARE(calls.size(), 1);
    }

    // Events reach a hidden window's page: one that was never shown gets
    // them, in order, when it first loads; one that was shown gets them at once.
    void eventsReachHiddenAiWindow()
    {
        AiWindow ai;
        QVERIFY(!ai.isVisible());
        IniFileInf::setValue("sysLang", "ja_JP");
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once, so the language is queued ahead of the two events below.
        // The setting had to change first, since its value is what the page is told.
        QApplication::sendEvent(&ai, &change);
        ai.sendEvent("voiceChange", "hello");
        ai.sendEvent("onSendData", "hello");
        // Sending events must not start the browser; they wait for the first show.
        QVERIFY(!ai.view()->isBrowserCreated());
        QSignalSpy calls(ai.view(), &QCefView::invokeMethod);
        ai.windowShow();
        QTRY_COMPARE_WITH_TIMEOUT(heard(calls).size(), 3, 20000);
        QCOMPARE(heard(calls), QStringList({"retranslateUi ja_JP", "voiceChange hello", "onSendData hello"}));

        // The page hides its own window but stays loaded, so the next event needs no new load.
        call(ai.view(), "CallBridge.invokeMethod('closeWin')");
        QTRY_VERIFY_WITH_TIMEOUT(!ai.isVisible(), 10000);
        IniFileInf::setValue("sysLang", "ko_KR");
        QApplication::sendEvent(&ai, &change);
        // The spy was not cleared: one retranslateUi from the first load plus the one for ko_KR
        // make 2.
        QTRY_COMPARE_WITH_TIMEOUT(heard(calls, "retranslateUi").size(), 2, 10000);
        QCOMPARE(heard(calls, "retranslateUi").last(), QString("retranslateUi ko_KR"));
        IniFileInf::setValue("sysLang", "zh_CN");
    }

    // The page's draggable bar moves the window with the real pointer; a
    // press on its no-drag button or below it does not, and reaches the page.
    void dragByThePage()
    {
        AiWindow ai;
        ai.move(100, 100);
        ai.windowShow();
        QVERIFY(QTest::qWaitForWindowExposed(&ai));
        CefViewWidget* view = ai.view();
        QVERIFY(waitLoaded(view));
        // The page reports its regions separately from the end of the load, so they are polled
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(!view->draggableRegion().isEmpty(), 10000);
        // The bar is 48 pixels high: y = 10 lies in it, y = 60 below it.
        QVERIFY(view->draggableRegion().contains(QPoint(10, 10)));
        QVERIFY(!view->draggableRegion().contains(QPoint(10, 60)));
        QVERIFY(!view->nonDraggableRegion().isEmpty());

        save(&ai, "aiwindow");
        X11Client x;
        QVERIFY(x.isOpen());
        QSignalSpy calls(view, &QCefView::invokeMethod);
        // Presses at a point of the view, moves in ten steps of 12 by 6 pixels, 120 by 60 in all,
        // and releases. The start is converted to screen coordinates once, so the path stays fixed
        // while the window moves under the pointer. The pauses let the program handle each real
        // event before the next one comes.
        auto drag = [&](QPoint from) {
            const QPoint g = view->mapToGlobal(from);
            x.moveTo(g.x(), g.y());
            QTest::qWait(100);
            x.button(1, true);
            QTest::qWait(100);
            for (int i = 1; i <= 10; ++i) {
                x.moveTo(g.x() + 12 * i, g.y() + 6 * i);
                QTest::qWait(30);
            }
            x.button(1, false);
            QTest::qWait(300);
        };
        const QPoint before = ai.pos();
        drag(QPoint(10, 10));
        // The window has to follow by exactly the path of the pointer, so no step may be lost or
        // counted twice.
        QTRY_COMPARE_WITH_TIMEOUT(ai.pos(), before + QPoint(120, 60), 5000);

        const QPoint moved = ai.pos();
        // The page has a single no-drag element, so the centre of the bounding rectangle lies on
        // the button.
        const QPoint button = view->nonDraggableRegion().boundingRect().center();
        for (const QPoint at : {button, QPoint(10, 100)}) {
            // Cleared for each point, so the "down" found below belongs to this press.
            calls.clear();
            drag(at);
            QCOMPARE(ai.pos(), moved);
            QTRY_VERIFY_WITH_TIMEOUT(!calls.isEmpty(), 5000);
            QCOMPARE(calls.first().at(2).toString(), QString("down"));
        }
    }

    // A download goes to the chosen path and leaves the manager when done;
    // one canceled when choosing leaves it too.
    void download_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("saved") << true;
        QTest::newRow("canceled") << false;
    }
    void download()
    {
        QFETCH(bool, choose);
        // The flag becomes part of the name, chosen-1.bin or chosen-0.bin, so a file saved by the
        // first row cannot be taken for one left by the canceled row.
        const QString target = m_home.filePath(QStringLiteral("chosen-%1.bin").arg(choose));
        QStringList offered;
        // Stands in for the file dialog; an empty path means the user canceled. The function
        // refers to locals of this test, so it must not be called after the test returns.
        DownloadManager::getInstance().setPathChooser([&](const QString& name) {
            offered << name;
            return choose ? target : QString();
        });
        WebMeeting meeting(nullptr, nullptr);
        meeting.show();
        QVERIFY(waitLoaded(meeting.view()));
        meeting.view()->page()->download(QUrl(m_web.base() + "/file.bin"));
        QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 10000);
        QCOMPARE(offered.first(), QString("file.bin"));
        // A new QFileInfo is made at each poll, so the size is read afresh and not taken from a
        // cache.
        if (choose)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() == 200000, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(DownloadManager::getInstance().count(), 0, 10000);
        QCOMPARE(QFile::exists(target), choose);
        DownloadManager::shutdown();
    }

    // A page of another origin in the window gets no say and no events.
    void foreignOriginRefused()
    {
        AiWindow ai;
        ai.windowShow();
        QVERIFY(waitLoaded(ai.view()));
        QSignalSpy calls(ai.view(), &QCefView::invokeMethod);
        QSignalSpy end(ai.view(), &QCefView::loadEnd);
        // The base URL gives the content a foreign origin without any network access. It is the
        // usual test page, so its script would report events and calls if it were let through.
        ai.view()->page()->setHtml(QString::fromUtf8(page("foreign")), QUrl("https://foreign.test/"));
        QVERIFY(end.wait(10000));
        call(ai.view(), "CallBridge.invokeMethod('closeWin')");
        ai.sendEvent("voiceChange", "not for you");
        QTest::qWait(500);
        QVERIFY(ai.isVisible());
        // Covers both directions: a closeWin that got through would be recorded, and so would the
        // page's "heard" reply to voiceChange.
        QCOMPARE(calls.size(), 0);
    }

    // The meeting page's calls reach the dispatcher's terms.
    void meetingCalls_data()
    {
        // The script column is the argument list placed between the brackets of invokeMethod(). An
        // empty signal means that none of the three may be emitted.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("argument");
        // Only the object under "parameters" is passed on; its neighbour "other" is dropped.
        QTest::newRow("start with parameters") << "'startRecording', {parameters: {transcription: {x: 1}}, other: 2}"
                                               << "start" << "{\"transcription\":{\"x\":1}}";
        QTest::newRow("start without parameters") << "'startRecording', {a: 1}" << "start" << "{}";
        QTest::newRow("start without argument") << "'startRecording'" << "start" << "{}";
        QTest::newRow("start with text") << "'startRecording', 'x'" << "start" << "{}";
        // An array is not searched for an object with parameters, so the recording starts with
        // empty ones.
        QTest::newRow("start with nested array") << "'startRecording', [{parameters: {a: 1}}]" << "start" << "{}";
        QTest::newRow("stop") << "'stopAliyunMeeting'" << "stop" << "";
        QTest::newRow("task") << "'getTask', 'abc-123'" << "task" << "abc-123";
        QTest::newRow("task without id") << "'getTask'" << "task" << "";
        // Only text counts as a task id; a number still emits the signal, but with an empty id.
        QTest::newRow("task with number") << "'getTask', 5" << "task" << "";
        QTest::newRow("other name") << "'StartRecording', {}" << "" << "";
    }
    void meetingCalls()
    {
        QFETCH(QString, script);
        QFETCH(QString, signal);
        QFETCH(QString, argument);
        WebMeeting meeting(nullptr, nullptr);
        meeting.show();
        QVERIFY(waitLoaded(meeting.view()));
        QSignalSpy start(&meeting, &WebMeeting::startMeetingRequested);
        QSignalSpy stop(&meeting, &WebMeeting::stopMeetingRequested);
        QSignalSpy task(&meeting, &WebMeeting::meetingTaskQueryRequested);
        QSignalSpy calls(meeting.view(), &QCefView::invokeMethod);
        call(meeting.view(), "CallBridge.invokeMethod(" + script + ")");
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        // Each comparison gives 1 for the expected signal and 0 for the others, so a call that
        // triggers the wrong signal, or two at once, fails as well.
        QCOMPARE(start.size(), int(signal == "start"));
        QCOMPARE(stop.size(), int(signal == "stop"));
        QCOMPARE(task.size(), int(signal == "task"));
        if (signal == "start")
            QCOMPARE(QString::fromUtf8(QJsonDocument(start.first().at(0).toJsonObject()).toJson(QJsonDocument::Compact)),
                     argument);
        if (signal == "task")
            QCOMPARE(task.first().at(0).toString(), argument);
    }

    // The dispatcher's meeting JSON reaches the meeting page, hidden or not.
    void meetingJsonReachesHiddenPage()
    {
        WebMeeting meeting;   // wired to the dispatcher of the process
        QSignalSpy calls(meeting.view(), &QCefView::invokeMethod);
        // Emitted before the page exists: the message has to be kept until the first load, without
        // starting a browser for it.
        emit FunControlCenter::instance()->showMeetingJson("{\"n\":1}");
        QVERIFY(!meeting.view()->isBrowserCreated());
        meeting.show();
        QTRY_COMPARE_WITH_TIMEOUT(heard(calls), QStringList{"onMessage {\"n\":1}"}, 20000);
        meeting.hide();
        // Now the page is loaded but hidden, so this message arrives without another show.
        emit FunControlCenter::instance()->showMeetingJson("{\"n\":2}");
        QTRY_COMPARE_WITH_TIMEOUT(heard(calls).size(), 2, 10000);
        QCOMPARE(heard(calls).last(), QString("onMessage {\"n\":2}"));
        meeting.resize(1000, 640);
        meeting.show();
        save(&meeting, "meeting");
    }

    // Help articles follow the model and the language.
    void helpArticles()
    {
        WebHelp help;
        const QString base = m_web.base();
        // The article used before any model is set; its address carries no language.
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/ZE08");
        help.setModel("ZE08");
        // An empty or unknown model keeps the current article, so neither leads to a page that
        // does not exist.
        help.setModel("");
        help.setModel("unknown");
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/ZE08");
        help.setModel("K518");
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/K518/zh_CN");
        help.showAiArticle();
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/AI/zh_CN");
        // Setting a model navigates only when it differs from the current one. Otherwise a
        // repeated report of the same device would pull the user away from the AI article.
        help.setModel("K518");   // the same model: stays on the AI article
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/AI/zh_CN");
        help.showProductArticle();
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/K518/zh_CN");
        IniFileInf::setValue("sysLang", "ru_RU");
        // The new setting alone does not change the address; it is read again here, and the
        // article stays the same.
        help.refreshLanguage();
        QCOMPARE(help.view()->currentUrl(), base + "/helps/#/article/K518/ru_RU");
        IniFileInf::setValue("sysLang", "zh_CN");
        help.refreshLanguage();
        help.resize(1000, 640);
        help.show();
        // The load may have ended before the spy inside waitLoaded() was in place, so being on the
        // help page already is accepted too. Which article it is gets checked next, by the
        // fragment, which QUrl returns without the '#'.
        QVERIFY(waitLoaded(help.view()) || help.view()->page()->url().path() == "/helps/");
        QTRY_COMPARE_WITH_TIMEOUT(help.view()->page()->url().fragment(), QString("/article/K518/zh_CN"), 10000);
        save(&help, "help");
    }

    // Without a site in service.ini: a local notice, translated, and no
    // browser started for it.
    void notConfigured()
    {
        // Has to come before the windows are made, as all four must show the notice from the
        // start.
        writeServiceIni(false);
        AiWindow ai;
        WebHelp help;
        WebAiNav nav;
        WebMeeting meeting(nullptr, nullptr);
        for (WebPageFrame* f : {ai.frame(), help.frame(), nav.frame(), meeting.frame()})
            QVERIFY(f->isNoticeShown());
        // A model change would normally navigate; without a site it must neither replace the
        // notice nor start a browser.
        help.setModel("K518");
        QVERIFY(help.frame()->isNoticeShown());
        QVERIFY(!help.view()->isBrowserCreated());
        ai.windowShow();
        QVERIFY(QTest::qWaitForWindowExposed(&ai));
        QVERIFY(!ai.view()->isBrowserCreated());
        // Joins the texts of the labels visible at the moment, so a label that exists but is
        // hidden does not count.
        auto texts = [](QWidget* w) {
            QStringList out;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible())
                    out << l->text();
            return out.join(" ");
        };
        // The notice names the missing entry as section/key. That part is no prose, so it has to
        // survive the switch to English below.
        QVERIFY(texts(&ai).contains("maker/aiWebApp"));
        QVERIFY(texts(&ai).contains("网页地址未配置"));
        save(&ai, "notconfigured");

        QTranslator en;
        QVERIFY(en.load(":/resources/i18n/tavrik_en_US.qm"));
        QApplication::installTranslator(&en);
        // The change of language reaches the widgets through the event loop, so the old text may
        // stay for a moment.
        QTRY_VERIFY(!texts(&ai).contains("网页地址未配置"));
        QVERIFY(texts(&ai).contains("maker/aiWebApp"));
        save(&ai, "notconfigured-en");
        QApplication::removeTranslator(&en);

        nav.resize(1000, 640);
        nav.show();
        save(&nav, "ainav-notconfigured");
        // The test that follows needs its site again.
        writeServiceIni(true);
    }

    void aiNavPage()
    {
        // The navigation page has the same path as the help page and differs only in the fragment,
        // "/ai". Replacing the content is harmless here, as helpArticles() has already run.
        m_web.setPage("/helps/", page("AI navigation (local test page)"));
        WebAiNav nav;
        nav.resize(1000, 640);
        QSignalSpy end(nav.view(), &QCefView::loadEnd);
        // waitLoaded() is avoided on purpose: it would create the browser itself, while here
        // showing the page must be enough to start the load.
        nav.show();
        QVERIFY(end.wait(20000));
        QCOMPARE(nav.view()->page()->url().fragment(), QString("/ai"));
        save(&nav, "ainav");
    }
};

// Written out instead of QTEST_MAIN because the browser context has to exist before any view. The
// order on the stack matters too: the test object goes first, then the context, then the
// application.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCefConfig config;
    // Must match the object name the scripts of the test pages use, or none of their calls would
    // arrive.
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    QCefContext context(&app, argc, argv, &config);
    TestWebViews test;
    const int rc = QTest::qExec(&test, argc, argv);
    // Done while the context and the application are still alive, also when a failed download test
    // returned before its own shutdown.
    DownloadManager::shutdown();
    return rc;
}

#include "test_webviews.moc"
