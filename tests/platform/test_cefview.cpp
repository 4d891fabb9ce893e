// The browser views over local pages: bridge calls, events, queries,
// scripts, origins, downloads, load errors and drag regions. One
// application and one browser context for the whole run.
#include "platform/cef/qcefcontext.h"
#include "platform/cef/qcefview.h"
#include "tests/support/localwebserver.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

namespace {

// The bar covers x 10 to 109 and y 20 to 49, with a hole at x 60 to 79, which
// draggableRegionInViewCoordinates relies on. The listener sends the text of a voiceChange event
// back as a call named "echo"; that is how the tests see that an event has reached the page. The
// two counters belong to queryIsAnsweredOnce.
const char kPage[] = R"HTML(<!doctype html>
<html><body style="margin:0">
<div id="bar" style="position:absolute;left:10px;top:20px;width:100px;height:30px;-webkit-app-region:drag">
  <span style="position:absolute;left:50px;top:0;width:20px;height:30px;-webkit-app-region:no-drag"></span>
</div>
<script>
window.answers = 0;
window.failures = 0;
CallBridge.addEventListener("voiceChange", function (text) { CallBridge.invokeMethod("echo", text); });
</script>
</body></html>)HTML";

// A view that starts its downloads at a chosen path (or not at all) and
// keeps every update it is told.
class TestView : public QCefView
{
public:
    using QCefView::QCefView;
    // Target and mode are read inside the handlers below, so a test sets them before it begins a
    // download.
    QString target;
    enum Mode { Start, Leave, StartThenCancel } mode = Start;
    // A copy of the numbers at the time of one update; the item itself goes on changing.
    struct Update { qint64 received; int percent; bool complete; bool canceled; };
    QList<Update> updates;
    QString suggested;

protected:
    // The decision is made inside this call. An item that is not started here ends as canceled,
    // which the "not started" row of download() checks.
    void onNewDownloadItem(const QSharedPointer<QCefDownloadItem>& item, const QString& name) override
    {
        suggested = name;
        if (mode != Leave)
            item->start(target, false);
        if (mode == StartThenCancel)
            item->cancel();
    }
    void onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem>& item) override
    {
        updates << Update{item->receivedBytes(), item->percentComplete(), item->isComplete(),
                          item->isCanceled()};
    }
};

} // namespace

// The slots run in the order they are declared and share three views, so order matters. m_late is
// shown first by waitingEventsReachThePageWhenFirstShown, and the next test needs its browser
// running. m_view keeps the page loaded in initTestCase, and its script state carries over from
// test to test. m_other gets a new page from each test that uses it.
class TestCefView : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    TestView* m_view = nullptr;   // hidden, on the local test page
    QCefView* m_other = nullptr;  // for pages of other origins
    QCefView* m_late = nullptr;   // not shown until a test shows it

    // Turns the asynchronous result into a return value, waiting up to 100 times 100 ms. A failure
    // comes back as a readable text, so the comparison in the calling test fails and shows what
    // happened.
    QVariant runScript(QCefView* view, const QString& code)
    {
        // Each call passes its own number, beginning with 1001.
        static qint64 context = 1000;
        const qint64 mine = ++context;
        // The spy has to exist before the script is sent, or a quick result would be missed.
        QSignalSpy spy(view, &QCefView::reportJavascriptResult);
        if (!view->executeJavascriptWithResult(QCefView::MainFrameID, code, QString(), mine))
            return QStringLiteral("not run");
        for (int i = 0; i < 100 && spy.isEmpty(); ++i)
            spy.wait(100);
        return spy.isEmpty() ? QVariant(QStringLiteral("no result")) : spy.first().at(3);
    }
    // The base address becomes the address of the page, so a test can play a page of another site
    // without a network. False means that no end of load was reported within 15 seconds.
    bool loadHtml(QCefView* view, const QString& html, const QUrl& base)
    {
        QSignalSpy end(view, &QCefView::loadEnd);
        view->page()->setHtml(html, base);
        return end.wait(15000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile page(m_dir.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(kPage);
        page.close();

        // Views that were never shown start no browser; their events wait.
        const QString pageUrl = QUrl::fromLocalFile(page.fileName()).toString();
        m_late = new QCefView(pageUrl, nullptr);
        // Accepted although there is no browser yet. Both events stay with the view until
        // waitingEventsReachThePageWhenFirstShown shows it.
        QVERIFY(m_late->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("eins")})));
        QVERIFY(m_late->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("zwei")})));
        // A reload must not start the browser either. The wait after it gives a delayed start time
        // to show itself before the checks.
        m_late->browserReload();
        QTest::qWait(300);
        QVERIFY(!QCefContext::instance()->isBrowserStarted());
        QVERIFY(!m_late->isBrowserCreated());
        // The view knows its address before anything has been loaded.
        QCOMPARE(m_late->currentUrl(), pageUrl);

        QCefSetting setting;
        setting.setBackgroundColor(Qt::white);
        m_view = new TestView(QString(), &setting);
        m_view->resize(400, 300);
        QSignalSpy start(m_view, &QCefView::loadStart);
        QSignalSpy end(m_view, &QCefView::loadEnd);
        QSignalSpy started(QCefContext::instance(), &QCefContext::browserStarted);
        // The address is set first and loaded once createBrowser has run. This starts the browser
        // without showing the view, which later tests need hidden.
        m_view->navigateToUrl(pageUrl);
        m_view->createBrowser();
        // No event loop runs between the call and this check, so the signal has to come from
        // within createBrowser.
        QCOMPARE(started.size(), 1);
        QVERIFY(end.wait(30000));
        // Exactly one load: a blank page loaded ahead of the real one would make this 2.
        QCOMPARE(start.size(), 1);
        QCOMPARE(start.first().at(0).toInt(), m_view->browserId());
        QCOMPARE(start.first().at(2).toBool(), true);
        QVERIFY(!m_view->isVisible());

        m_other = new QCefView(QString(), nullptr);
    }
    // The views are deleted while the browser context and the application in main still exist;
    // both end only after the tests have returned.
    void cleanupTestCase()
    {
        delete m_view;
        delete m_other;
        delete m_late;
    }

    void waitingEventsReachThePageWhenFirstShown()
    {
        QSignalSpy calls(m_late, &QCefView::invokeMethod);
        QVERIFY(!m_late->isBrowserCreated());
        m_late->resize(200, 100);
        m_late->show();
        // show() creates the browser before it returns.
        QVERIFY(m_late->isBrowserCreated());
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 2, 20000);
        // The kept events arrive in the order in which they were sent.
        QCOMPARE(calls.at(0).at(3).toList(), QVariantList{QStringLiteral("eins")});
        QCOMPARE(calls.at(1).at(3).toList(), QVariantList{QStringLiteral("zwei")});
        // Delivered once: a later event adds exactly one call.
        m_late->hide();
        QVERIFY(m_late->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("drei")})));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 3, 10000);
        // Leaves time for a repeated delivery to turn up before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(2).at(3).toList(), QVariantList{QStringLiteral("drei")});
    }

    void eventsSentWhileLoadingWaitForTheNewPage()
    {
        QSignalSpy calls(m_late, &QCefView::invokeMethod);
        QSignalSpy end(m_late, &QCefView::loadEnd);
        m_late->browserReload();
        // Sent straight after the reload was asked for, before the event loop runs again. It must
        // end as exactly one echo, neither lost with the old page nor sent twice.
        QVERIFY(m_late->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("vier")})));
        QVERIFY(end.wait(15000));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(3).toList(), QVariantList{QStringLiteral("vier")});
    }

    // The bridge can come up before the page has been read: a server that
    // sends the top of the page at once and its script later. Events kept
    // for the page wait until its own scripts have registered their
    // listeners.
    void eventsWaitForThePageScripts()
    {
        // The listener is in the second part of the page. An event handed over as soon as the
        // bridge exists would find no listener, and the count of calls would stay 0.
        LocalWebServer server;
        server.setSlowPage(QStringLiteral("/slow"),
                           "<!doctype html><html><head><title>slow</title></head><body><!--"
                               + QByteArray(4096, 'x') + "--><p>top</p>\n",
                           "<script>CallBridge.addEventListener('voiceChange',"
                           " function (t) { CallBridge.invokeMethod('echo', t); });</script></body></html>",
                           2000);
        QCefView view(QString(), nullptr);
        QSignalSpy calls(&view, &QCefView::invokeMethod);
        QSignalSpy end(&view, &QCefView::loadEnd);
        view.navigateToUrl(server.base() + QStringLiteral("/slow"));
        view.createBrowser();
        // Sent before the event loop has run, so long before the second part of the page can
        // arrive.
        QVERIFY(view.broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("früh")})));
        QVERIFY(end.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(2).toString(), QStringLiteral("echo"));
        QCOMPARE(calls.first().at(3).toList(), QVariantList{QStringLiteral("früh")});
    }

    void pagesOpenNoModalBoxes()
    {
        // A box would block here until closed; the page goes on at once.
        LogCapture log;
        QSignalSpy calls(m_other, &QCefView::invokeMethod);
        // The last statement hands the answers of confirm and prompt to the program, so its
        // arrival also shows that the script got past all seven boxes.
        QVERIFY(loadHtml(m_other, QStringLiteral(
            "<script>for (var i = 0; i < 5; ++i) alert('secret ' + i);"
            "var c = confirm('sure?'); var p = prompt('name?', 'x');"
            "CallBridge.invokeMethod('after', c, p);</script>"),
            QUrl(QStringLiteral("http://127.0.0.1/boxes"))));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        const QVariantList answers = calls.first().at(3).toList();
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0), QVariant(false));  // confirm refused
        QVERIFY(answers.at(1).isNull());           // prompt gave nothing
        int lines = 0;
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
            // Adds 1 for a matching line and 0 otherwise. Five alerts of one page must leave a
            // single line, and the text of an alert must not get into the log.
            lines += line.contains(QLatin1String("QCefView: no alert box for page http://127.0.0.1"));
        }
        QCOMPARE(lines, 1);
    }

    void invokeMethodCarriesArguments()
    {
        QSignalSpy spy(m_view, &QCefView::invokeMethod);
        QVERIFY(m_view->executeJavascript(QCefView::MainFrameID,
            QStringLiteral("CallBridge.invokeMethod('TestMethod', 1, 'zwei', true, {a: [3, 'x']}, null)"),
            QString()));
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
        const QList<QVariant> call = spy.first();
        // The signal carries the browser id, the frame, the method name and the list of arguments,
        // in this order.
        QCOMPARE(call.at(0).toInt(), m_view->browserId());
        QCOMPARE(call.at(1).toLongLong(), QCefView::MainFrameID);
        QCOMPARE(call.at(2).toString(), QStringLiteral("TestMethod"));
        const QVariantList args = call.at(3).toList();
        QCOMPARE(args.size(), 5);
        QCOMPARE(args.at(0).toInt(), 1);
        QCOMPARE(args.at(1).toString(), QStringLiteral("zwei"));
        QCOMPARE(args.at(2).toBool(), true);
        // An object arrives as a map and an array inside it as a list, so nested values keep their
        // structure.
        QCOMPARE(args.at(3).toMap().value(QStringLiteral("a")).toList(),
                 (QVariantList{3, QStringLiteral("x")}));
        QVERIFY(args.at(4).isNull());
    }

    void eventReachesHiddenView()
    {
        QVERIFY(!m_view->isVisible());
        QSignalSpy spy(m_view, &QCefView::invokeMethod);
        QVERIFY(m_view->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("你好")})));
        // No listener: nothing happens.
        QVERIFY(m_view->broadcastEvent(QCefEvent(QStringLiteral("retranslateUi"), {QStringLiteral("ja_JP")})));
        // Two events were accepted, but only the one with a listener leads to a call.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
        QCOMPARE(spy.first().at(2).toString(), QStringLiteral("echo"));
        QCOMPARE(spy.first().at(3).toList(), QVariantList{QStringLiteral("你好")});
        // An event without a name is refused.
        QVERIFY(!m_view->broadcastEvent(QCefEvent()));
    }

    void queryIsAnsweredOnce()
    {
        QSignalSpy requests(m_view, &QCefView::cefQueryRequest);
        QSignalSpy calls(m_view, &QCefView::invokeMethod);
        QVERIFY(m_view->executeJavascript(QCefView::MainFrameID, QStringLiteral(
            "CallBridge.query({request: 'abc',"
            " onSuccess: function (r) { ++window.answers; CallBridge.invokeMethod('answered', r); },"
            " onFailure: function () { ++window.failures; }})"), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 10000);
        // The query object comes with the signal and is what the program fills in and hands back
        // as its answer.
        QCefQuery query = requests.first().at(2).value<QCefQuery>();
        QCOMPARE(query.request(), QStringLiteral("abc"));
        query.setResponseResult(true, query.request().toUpper(), 0);
        QVERIFY(m_view->responseQCefQuery(query));
        // The first answer uses the query up. The same answer again, a changed one and an answer
        // to a query that was never asked are all refused.
        QVERIFY(!m_view->responseQCefQuery(query));
        query.setResponseResult(false, QStringLiteral("late"), 5);
        QVERIFY(!m_view->responseQCefQuery(query));
        QVERIFY(!m_view->responseQCefQuery(QCefQuery(987654, QStringLiteral("never asked"))));
        // Waiting for this call makes sure that the success function has run before the counters
        // are read.
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(3).toList(), QVariantList{QStringLiteral("ABC")});
        // One success and no failure: the refused answers had no effect in the page.
        QCOMPARE(runScript(m_view, QStringLiteral("[window.answers, window.failures]")).toList(),
                 (QVariantList{1, 0}));
    }

    void javascriptResult_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("number") << "1 + 2" << QVariant(3);
        QTest::newRow("text") << "'a' + 'b'" << QVariant(QStringLiteral("ab"));
        // The parentheses make JavaScript read the braces as an object and not as a block.
        QTest::newRow("object") << "({k: [1, 'v']})"
                                << QVariant(QVariantMap{{QStringLiteral("k"), QVariantList{1, QStringLiteral("v")}}});
        // A script that throws still reports, with an empty result, so a waiting caller is not
        // left hanging.
        QTest::newRow("thrown") << "(function () { throw new Error('x'); })()" << QVariant();
    }
    void javascriptResult()
    {
        QFETCH(QString, code);
        QFETCH(QVariant, expected);
        QSignalSpy spy(m_view, &QCefView::reportJavascriptResult);
        QVERIFY(m_view->executeJavascriptWithResult(QCefView::MainFrameID, code, QString(), 77));
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
        // The number given with the script comes back with its result, so a caller can tell its
        // answers apart.
        QCOMPARE(spy.first().at(2).toLongLong(), 77);
        const QVariant result = spy.first().at(3);
        if (expected.isNull())
            QVERIFY(!result.isValid() || result.isNull());
        else if (expected.type() == QVariant::Int)
            QCOMPARE(result.toInt(), expected.toInt());
        else
            QCOMPARE(result, expected);
        // 12345 is not a frame of the view, so the call is refused at once.
        QVERIFY(!m_view->executeJavascriptWithResult(12345, code, QString(), 1));
    }

    void draggableRegionInViewCoordinates()
    {
        QSignalSpy spy(m_view, &QCefView::draggableRegionChanged);
        // A change of the page makes the view report its regions again.
        QVERIFY(m_view->executeJavascript(QCefView::MainFrameID,
            QStringLiteral("document.getElementById('bar').style.top = '40px'"), QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
        // More than one report may have come; the last one holds the current regions.
        const QRegion drag = spy.last().at(0).value<QRegion>();
        const QRegion noDrag = spy.last().at(1).value<QRegion>();
        QCOMPARE(drag.boundingRect(), QRect(10, 40, 100, 30));
        QVERIFY(drag.contains(QPoint(15, 45)));
        // The hole begins at 10 + 50 = 60 and is 20 wide, so x = 65 lies in it.
        QVERIFY(!drag.contains(QPoint(65, 45)));   // the no-drag hole
        QVERIFY(noDrag.contains(QPoint(65, 45)));
        // This point was inside the bar while its top was at 20 and must be free after the move to
        // 40.
        QVERIFY(!drag.contains(QPoint(15, 25)));
    }

    void pressesReachTheViewAndThePage()
    {
        // CefViewWidget moves the window from mousePressEvent; the engine's
        // own child widget gets the presses.
        struct PressView : QCefView {
            using QCefView::QCefView;
            // Records positions in the coordinates of the view and passes the press on to the base
            // class.
            QList<QPoint> presses;
            void mousePressEvent(QMouseEvent* e) override { presses << e->pos(); QCefView::mousePressEvent(e); }
        };
        PressView view(QString(), nullptr);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loadHtml(&view, QStringLiteral(
            "<body onmousedown=\"CallBridge.invokeMethod('down', event.clientX, event.clientY)\""
            " style='margin:0;height:100%'></body>"), QUrl(QStringLiteral("http://127.0.0.1/"))));
        // The engine's drawing widget: the child of the view's inner widget.
        QWidget* target = nullptr;
        // Looks for a visible widget at least two levels below the view. Widgets directly under
        // the view are skipped.
        for (QWidget* w : view.findChildren<QWidget*>())
            if (w->parentWidget() && w->parentWidget() != &view && w->isVisible())
                target = w;
        QVERIFY(target);
        QSignalSpy calls(&view, &QCefView::invokeMethod);
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(30, 40));
        // One entry means that the press reached the view once, with its position converted from
        // the child. It is there at once, while the page answers later.
        QCOMPARE(view.presses, QList<QPoint>{target->mapTo(&view, QPoint(30, 40))});
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(2).toString(), QStringLiteral("down"));
    }

    void framesInsideThePageHaveNoBridge()
    {
        // Only the top frame, whose address is checked, reaches the program.
        QVERIFY(loadHtml(m_other, QStringLiteral("<iframe srcdoc='<p>inner</p>'></iframe>"),
                         QUrl(QStringLiteral("http://127.0.0.1/"))));
        // A srcdoc frame shares the origin of its parent, so the outer script may look into it.
        // typeof gives "undefined" for a missing name instead of throwing an error.
        QCOMPARE(runScript(m_other, QStringLiteral(
                     "var w = document.querySelector('iframe').contentWindow;"
                     "[typeof w.qt, typeof w.CallBridge, typeof window.CallBridge]")).toList(),
                 (QVariantList{QStringLiteral("undefined"), QStringLiteral("undefined"),
                               QStringLiteral("object")}));
    }

    void otherOriginsCannotUseTheBridge()
    {
        LogCapture log;
        QSignalSpy calls(m_other, &QCefView::invokeMethod);
        QSignalSpy queries(m_other, &QCefView::cefQueryRequest);
        QVERIFY(loadHtml(m_other, QStringLiteral(
            "<script>window.failed = 0; CallBridge.invokeMethod('closeWin');"
            "CallBridge.query({request: 'x', onFailure: function () { ++window.failed; }});"
            "CallBridge.addEventListener('voiceChange', function (t) { window.heard = t; });</script>"),
            QUrl(QStringLiteral("https://evil.test/page"))));
        // Makes sure that the page really counts as foreign; without this the refusals below would
        // prove nothing.
        QCOMPARE(m_other->page()->url().host(), QStringLiteral("evil.test"));
        // The refusal reaches the page later, so the counter is asked again until it is 1. The
        // page made its call before the query, so both have been handled by then.
        QTRY_COMPARE_WITH_TIMEOUT(runScript(m_other, QStringLiteral("window.failed")).toInt(), 1, 10000);
        QVERIFY(log.contains(QStringLiteral("QCefView: refused call of page https://evil.test")));
        QVERIFY(log.contains(QStringLiteral("QCefView: refused query of page https://evil.test")));
        // The ban works in both directions: the program's events are not sent to a foreign page.
        QVERIFY(!m_other->broadcastEvent(QCefEvent(QStringLiteral("voiceChange"), {QStringLiteral("secret")})));
        QCOMPARE(runScript(m_other, QStringLiteral("typeof window.heard")).toString(), QStringLiteral("undefined"));
        QCOMPARE(calls.size(), 0);
        QCOMPARE(queries.size(), 0);

        // The configured site of the maker is allowed.
        QVERIFY(loadHtml(m_other, QStringLiteral("<p>maker</p>"),
                         QUrl(QStringLiteral("https://ai.example.test/id"))));
        // The same view may use the bridge again, as the decision follows the page it shows now.
        // The origin of this page is in the list that main sets.
        QVERIFY(m_other->executeJavascript(QCefView::MainFrameID,
            QStringLiteral("CallBridge.invokeMethod('minWin')"), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 10000);
        QCOMPARE(calls.first().at(2).toString(), QStringLiteral("minWin"));
    }

    void download_data()
    {
        QTest::addColumn<int>("mode");
        // The modes travel as integers, because the enum is not registered as a type for test
        // data.
        QTest::newRow("started") << int(TestView::Start);
        QTest::newRow("not started") << int(TestView::Leave);
        QTest::newRow("canceled") << int(TestView::StartThenCancel);
    }
    void download()
    {
        QFETCH(int, mode);
        const QString source = m_dir.filePath(QStringLiteral("payload.bin"));
        QByteArray payload(3 * 1024 * 1024, '\0');
        // The pattern repeats every 251 bytes, which does not divide the usual block sizes, so a
        // lost or swapped block changes the content. Byte 9, for example, is 279 % 251 = 28. The
        // largest product, about 97.5 million, fits an int.
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 31 % 251);
        {
            // The file is closed at the end of this block, so the whole payload is on disk before
            // the download reads it.
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(payload);
        }
        const QString target = m_dir.filePath(QStringLiteral("saved-%1.bin").arg(mode));
        m_view->target = target;
        m_view->mode = TestView::Mode(mode);
        // The view is shared by all rows. Updates left from the row before would end the wait
        // below too early.
        m_view->updates.clear();
        m_view->page()->download(QUrl::fromLocalFile(source));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->updates.isEmpty()
            && (m_view->updates.last().complete || m_view->updates.last().canceled), 20000);
        QCOMPARE(m_view->suggested, QStringLiteral("payload.bin"));
        const auto last = m_view->updates.last();
        // Both other modes must end as canceled and leave no file at the target.
        if (mode != TestView::Start) {
            QVERIFY(last.canceled);
            QVERIFY(!last.complete);
            QVERIFY(!QFile::exists(target));
            return;
        }
        QVERIFY(last.complete);
        QCOMPARE(last.percent, 100);
        QCOMPARE(last.received, qint64(payload.size()));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), payload);
    }

    void loadErrorForRefusedAddress()
    {
        // Listening for a moment gets a free port from the system. After the close nobody answers
        // there, so the connection is refused.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Has to be read before the close, since a server that is not listening reports port 0.
        const quint16 port = server.serverPort();
        server.close();
        const QString url = QStringLiteral("http://127.0.0.1:%1/nothing").arg(port);
        QSignalSpy errors(m_other, &QCefView::loadError);
        QSignalSpy ends(m_other, &QCefView::loadEnd);
        m_other->navigateToUrl(url);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
        QCOMPARE(errors.first().at(2).toBool(), true);
        QCOMPARE(errors.first().at(3).toInt(), QCefView::LoadFailed);
        QCOMPARE(errors.first().at(5).toString(), url);
        // A failed load reports an error and no end of load.
        QCOMPARE(ends.size(), 0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Declared before the context, so the directory is removed only after the context has been
    // destroyed.
    QTemporaryDir cache;
    QCefConfig config;
    config.setUserAgent(QStringLiteral("TavrikTest"));
    // The test pages use the bridge under this name.
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    config.addCommandLineSwitchWithValue(QStringLiteral("renderer-process-limit"), QStringLiteral("1"));
    config.setCachePath(cache.path());
    config.setAcceptLanguageList(QStringLiteral("zh_CN"));
    // Local files and loopback addresses work without an entry, so only the one remote site is
    // listed.
    config.setAllowedOrigins({QStringLiteral("https://ai.example.test")});
    // Gets the finished configuration. The browser itself starts later, with the first view that
    // needs it, as initTestCase checks.
    QCefContext context(&app, argc, argv, &config);
    TestCefView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cefview.moc"
