/*
 * Drives MainWindow through Qt Test while the Win32 layer, the message boxes and the AI web page
 * are replaced by things the tests control. Process-wide setup runs once in initTestCase; init
 * then resets the simulator and the prompts before every test function and data row. A test builds
 * its own window, hands it lambdas through Links, Delays or a quit action, feeds it by calling
 * slots, emitting signals or simulating Win32 events, and checks widgets and recorded calls. Saved
 * options and files in the temporary home directory outlive a single test, so a test that depends
 * on one sets it first.
 */
#include "base/inifileinf.h"
#include "device/input/globalmouse.h"
#include "device/input/myglobalshortcut.h"
#include "platform/win32/win32sim.h"
#include "tests/support/localwebserver.h"
#include "tests/support/logcapture.h"
#include "base/logging.h"
#include "base/options.h"
#include "dispatch/funcontrolcenter.h"
#include "dispatch/tradialogue.h"
#include "dispatch/debugpage.h"
#include "base/startup.h"
#include "ui/mainwindow.h"
#include "ui/aisetting.h"
#include "ui/aiwindow.h"
#include "ui/inssetting.h"
#include "ui/meetinglist.h"
#include "ui/meetingminutes.h"
#include "ui/systemsetting.h"
#include "ui/trasetting.h"
#include "ui/cefviewwidget.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/messagebox.h"
#include "widgets/el/switch.h"

#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

struct Box
{
    QString kind;
    QString title;
    QString text;
};

// Records the boxes the window opens and answers questions with `answer`.
struct FakePrompts
{
    // Boxes in the order they were opened, so tests can check both how many there were and which
    // came first.
    QList<Box> boxes;
    int answer = el::ElMessageBox::Cancel;
    bool insideSlot = false;   // set by a test while a device slot runs
    // Counts information boxes opened while insideSlot is set; question boxes are recorded but not
    // counted here.
    int openedInsideSlot = 0;

    // The lambdas capture this, so the object must stay at the same address while its prompts are
    // installed. They read answer when a box opens, so a test can change it between two clicks
    // without installing again.
    void install()
    {
        MainWindow::Prompts p;
        p.information = [this](QWidget*, const QString& title, const QString& text, const QString&) {
            boxes << Box{"information", title, text};
            if (insideSlot)
                ++openedInsideSlot;
            // Returning at once, with no modal loop, lets a test check the recorded box on the
            // line after the call that opened it.
            return int(el::ElMessageBox::Ok);
        };
        p.question = [this](QWidget*, const QString& title, const QString& text, const QString&, const QString&) {
            boxes << Box{"question", title, text};
            return answer;
        };
        MainWindow::setPrompts(p);
    }
};

// Describes a connected mouse whose battery is the one value that varies. Kind 1 with link model 4
// is what the footer test expects to see as connect_mode3.png. Tests that need another kind or
// model change the copy they get back.
MainWindow::DeviceInfo receiverInfo(int battery)
{
    MainWindow::DeviceInfo info;
    info.connectionKind = 1;
    info.linkModel = 4;
    info.battery = battery;
    info.productModel = QStringLiteral("WyK518");
    info.model = QStringLiteral("WyK518");
    info.displayName = QStringLiteral("WyK518");
    return info;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. A failed QVERIFY or QCOMPARE returns from the
// slot at once, so the statements after it do not run.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The simulator and the home directory have to be in place before the first window is
        // built, because windows register hot keys and device notifications and read settings from
        // that point on.
        QVERIFY(win32sim::install());
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // No mouse: the window must work without a device object.
        MainWindow::setDeviceProvider([] { return nullptr; });
        // The AI web application: a local page that tells the program every
        // event it hears.
        m_web.setPage("/id", R"(<!doctype html><body><script>
            ["voiceChange", "onSendData", "retranslateUi"].forEach(function (name) {
              CallBridge.addEventListener(name, function (text) { CallBridge.invokeMethod("heard", name, text); });
            });</script></body>)");
        // Points the AI window at the local server set up above. The QFile is closed, and so
        // flushed, when this function returns, which is before any test builds a window that could
        // read it.
        QFile ini(m_dir.filePath("service.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[maker]\naiWebApp=" + m_web.base().toUtf8() + "\n");
    }
    // Besides dropping recorded boxes, this replaces prompts a test installed itself. Those
    // lambdas capture the test's local variables by reference and must not be called once that
    // test has returned.
    void init()
    {
        win32sim::reset();
        m_prompts = FakePrompts();
        m_prompts.install();
    }

    void layoutAndStartState()
    {
        MainWindow w;
        QCOMPARE(w.objectName(), QString("FramelessWnd"));
        QVERIFY(w.minimumSize() == QSize(1280, 768));
        QCOMPARE(w.pageStack()->count(), 9);
        // The position in this list is the page index used by the other tests: Debug is page 6 and
        // WebHelp page 5. Inserting a page in the middle shifts every later index.
        const QStringList order = {"Setting", "AiSetting", "TraSetting", "InsSetting", "SystemSetting",
                                   "WebHelp", "Debug", "WebMeeting", "WebAiNav"};
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(w.pageStack()->widget(i)->objectName(), order.at(i));
            QCOMPARE(QString::fromLatin1(w.pageStack()->widget(i)->metaObject()->className()), order.at(i));
        }
        QCOMPARE(w.pageStack()->currentIndex(), 0);
        QCOMPARE(w.titleLabel()->text(), QString("鼠标设置"));

        // Entries shown at start, and the hidden ones.
        const QList<int> shown = {0, 1, 2, 4, 5, 9, 12};
        // Checks both directions, so an entry missing from the list must be hidden. isHidden() is
        // used because the window is not shown here, and isVisible() would be false for every
        // child.
        for (int id = 0; id < MainWindow::NavCount; ++id)
            QCOMPARE(!w.navButton(id)->isHidden(), shown.contains(id));
        QVERIFY(w.navButton(0)->isChecked());
        QVERIFY(w.companionButton()->isHidden());
        QVERIFY(w.findChild<QPushButton*>("aiLabelHeader")->isHidden());
        QCOMPARE(w.findChild<QLabel*>("versionLabel")->text(), QCoreApplication::applicationVersion());
        // The footer before any device report: the battery text is a bare "0", whereas a report
        // such as 95 gives "95%".
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_mode0.png"));
        QVERIFY(w.batteryIconLabel()->styleSheet().contains("battery_0.png"));
        QCOMPARE(w.batteryPercentLabel()->text(), QString("0"));

        // The tray menu: show, open folder, separator, exit.
        const auto actions = w.trayMenu()->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0)->text(), QString("打开设置面板"));
        QCOMPARE(actions.at(1)->text(), QString("打开日志目录"));
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3)->text(), QString("退出程序"));
        QVERIFY(!w.trayIcon()->icon().isNull());
    }

    // Maps a navigation entry to the page it must show. The two numbers agree up to 4 and then
    // part: entry 7 shows page 6, entry 8 page 7 and entry 9 page 8.
    void navigation_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("page");
        QTest::newRow("mouse") << 0 << 0;
        QTest::newRow("voice") << 1 << 1;
        QTest::newRow("translation") << 2 << 2;
        QTest::newRow("instructions") << 3 << 3;
        QTest::newRow("software") << 4 << 4;
        QTest::newRow("debug") << 7 << 6;
        QTest::newRow("meeting") << 8 << 7;
        QTest::newRow("ai navigation") << 9 << 8;
    }
    void navigation()
    {
        QFETCH(int, id);
        QFETCH(int, page);
        MainWindow w;
        // A new window starts on page 0, so the mouse row would pass without any switch. Page 5 is
        // the target of no row, which makes each row prove a real change.
        w.pageStack()->setCurrentIndex(5);
        w.onNavButtonClicked(id);
        QCOMPARE(w.pageStack()->currentIndex(), page);
        QCOMPARE(w.titleLabel()->text(), w.navButton(id)->text().trimmed());
        QVERIFY(w.navButton(id)->isChecked());
        for (int other = 0; other < MainWindow::NavCount; ++other)
            if (other != id)
                QVERIFY(!w.navButton(other)->isChecked());
    }

    // The pages hidden at start build their content when first shown; what
    // reaches them before (the mouse's serial and firmware) is shown then.
    void hiddenPagesBuildOnFirstShow()
    {
        MainWindow w;
        // Tells whether a page has built its content. qobject_cast gives null for a page of
        // another class, so the casts are tried in turn, and a page that is none of the four
        // counts as built.
        const auto content = [&w](MainWindow::PageIndex index) {
            QWidget* page = w.page(index);
            if (auto* p = qobject_cast<AiSetting*>(page))
                return p->hasContent();
            if (auto* p = qobject_cast<TraSetting*>(page))
                return p->hasContent();
            if (auto* p = qobject_cast<InsSetting*>(page))
                return p->hasContent();
            if (auto* p = qobject_cast<SystemSetting*>(page))
                return p->hasContent();
            return true;
        };
        const QList<QPair<int, MainWindow::PageIndex>> later = {
            {MainWindow::NavVoice, MainWindow::PageAiSetting},
            {MainWindow::NavTranslation, MainWindow::PageTraSetting},
            {MainWindow::NavInstructions, MainWindow::PageInsSetting},
            {MainWindow::NavSoftware, MainWindow::PageSystemSetting}};
        for (const auto& entry : later)
            QVERIFY(!content(entry.second));
        // The meeting list is not one of the stack's pages, so it is checked apart from the loop.
        // The mouse page is the one in view at start and must already hold its labels.
        QVERIFY(!w.meetingList()->hasContent());
        QVERIFY(w.page(MainWindow::PageSetting)->findChild<QLabel*>());

        auto* debug = qobject_cast<Debug*>(w.page(MainWindow::PageDebug));
        QVERIFY(debug);
        emit debug->receiveMouseInfo("SN-4711", "2.3.4");

        w.show();
        // A child widget reports isVisible() only while its whole chain of parents is shown, so
        // the window has to be on screen before the loop below looks for visible children.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const auto& entry : later) {
            w.onNavButtonClicked(entry.first);
            QCOMPARE(w.pageStack()->currentIndex(), int(entry.second));
            QVERIFY(content(entry.second));
            QWidget* page = w.page(entry.second);
            const QList<QWidget*> children = page->findChildren<QWidget*>();
            QVERIFY(!children.isEmpty());
            QVERIFY(std::any_of(children.begin(), children.end(), [](QWidget* c) { return c->isVisible(); }));
        }
        auto* software = qobject_cast<SystemSetting*>(w.page(MainWindow::PageSystemSetting));
        QCOMPARE(software->serialLabel()->text(), QString("SN-4711"));
        QCOMPARE(software->firmwareLabel()->text(), QString("2.3.4"));
        // By now the software page exists, so this second report has to reach its label directly,
        // not through the values kept for the first build.
        emit debug->receiveMouseInfo("SN-4712", "2.3.5");
        QCOMPARE(software->serialLabel()->text(), QString("SN-4712"));
    }

    // The software page's log switch takes effect at once, both ways, with
    // no log window ever opened.
    void logSwitchTakesEffectAtOnce()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.onNavButtonClicked(MainWindow::NavSoftware);
        auto* software = qobject_cast<SystemSetting*>(w.page(MainWindow::PageSystemSetting));
        QVERIFY(software && software->logSwitchButton());
        // The program's own handler has to be in force, since it is what sends a message to the
        // file or the console. The handler that was there before is put back once both messages
        // are written.
        const QtMessageHandler before = qInstallMessageHandler(consoleMessageHandler);
        // The first click expects "1" and the second "0", so the option has to be off when the
        // test begins.
        QTest::mouseClick(software->logSwitchButton(), Qt::LeftButton);
        QCOMPARE(IniFileInf::getValue(OptionKey::isLog), QStringLiteral("1"));
        qInfo() << "log switch: to the file";
        QTest::mouseClick(software->logSwitchButton(), Qt::LeftButton);
        QCOMPARE(IniFileInf::getValue(OptionKey::isLog), QStringLiteral("0"));
        qInfo() << "log switch: to the console";
        qInstallMessageHandler(before);
        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Read after both messages, so one look at the file shows the first arriving and the
        // second staying out.
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("log switch: to the file"));
        QVERIFY(!text.contains("log switch: to the console"));
    }

    // Without a device report the AiModel entry is hidden, and then the guide entry goes straight
    // to the help page and leaves its sub-entries folded. The next test covers the same click with
    // the entry shown.
    void guideWithoutAiEntryShowsHelp()
    {
        MainWindow w;
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isHidden());
        w.onNavButtonClicked(MainWindow::NavGuide);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageWebHelp));
        QVERIFY(w.navButton(MainWindow::NavProduct)->isHidden());
    }

    // Walks the guide's sub-entries through one cycle: a click on the guide unfolds them without
    // changing the page, clicks on the sub-entries leave them open, and the software entry folds
    // them again.
    void guideFoldsAndUnfolds()
    {
        MainWindow w;
        w.applyDeviceInfo(receiverInfo(80));
        QVERIFY(!w.navButton(MainWindow::NavAiModel)->isHidden());
        QVERIFY(w.navButton(MainWindow::NavAiNav)->isHidden());

        // Unfold: the page stays.
        w.onNavButtonClicked(MainWindow::NavGuide);
        QCOMPARE(w.pageStack()->currentIndex(), 0);
        QVERIFY(!w.navButton(MainWindow::NavProduct)->isHidden());
        QVERIFY(!w.navButton(MainWindow::NavAiClient)->isHidden());
        QCOMPARE(w.navButton(MainWindow::NavProduct)->text().trimmed(), QString("Model: WyK518"));

        // A sub-entry keeps them unfolded and shows the help page.
        w.onNavButtonClicked(MainWindow::NavAiClient);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageWebHelp));
        QVERIFY(!w.navButton(MainWindow::NavProduct)->isHidden());
        w.onNavButtonClicked(MainWindow::NavProduct);
        QVERIFY(!w.navButton(MainWindow::NavAiClient)->isHidden());

        // Any other main entry folds them.
        w.onNavButtonClicked(MainWindow::NavSoftware);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageSystemSetting));
        QVERIFY(w.navButton(MainWindow::NavProduct)->isHidden());
        QVERIFY(w.navButton(MainWindow::NavAiClient)->isHidden());
    }

    void aiEntryShowsAiWindowAndKeepsPage()
    {
        MainWindow w;
        w.applyDeviceInfo(receiverInfo(80));
        // Leaves the start page first, so a window that fell back to page 0 when the AI entry is
        // clicked would be noticed. The checked entry and the title do follow the click; the page
        // stack alone stays where it was.
        w.onNavButtonClicked(MainWindow::NavTranslation);
        w.onNavButtonClicked(MainWindow::NavAiModel);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageTraSetting));
        QVERIFY(w.aiWindow()->isVisible());
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isChecked());
        QCOMPARE(w.titleLabel()->text(), QString("AI大模型"));
    }

    // service.ini names no cloud site, so the click must end in one box, opened during the call
    // itself, and leave the cloud window closed.
    void cloudEntryWithoutSiteSaysNotConfigured()
    {
        MainWindow w;
        w.onNavButtonClicked(MainWindow::NavCloud);
        QCOMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.boxes.at(0).text, QString("云服务网站未配置"));
        QVERIFY(!w.cloudWindow()->isVisible());
    }

    // The icon is not the reading rounded to the nearest ten: 95 gives battery_100 and 94 gives
    // battery_90, yet 9 gives battery_0. The values 0 and 101 are not taken as readings, so text
    // and icon keep what the earlier report set.
    void deviceInfoUpdatesFooter_data()
    {
        QTest::addColumn<int>("battery");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("icon");
        QTest::newRow("95") << 95 << "95%" << "battery_100.png";
        QTest::newRow("94") << 94 << "94%" << "battery_90.png";
        QTest::newRow("10") << 10 << "10%" << "battery_10.png";
        QTest::newRow("9") << 9 << "9%" << "battery_0.png";
        QTest::newRow("0 keeps the last") << 0 << "50%" << "battery_50.png";
        QTest::newRow("101 keeps the last") << 101 << "50%" << "battery_50.png";
    }
    void deviceInfoUpdatesFooter()
    {
        QFETCH(int, battery);
        QFETCH(QString, percent);
        QFETCH(QString, icon);
        MainWindow w;
        // Gives the footer a known reading of 50 first, so that a report whose battery is ignored
        // leaves "50%" behind instead of the start value.
        w.applyDeviceInfo(receiverInfo(50));
        w.applyDeviceInfo(receiverInfo(battery));
        QCOMPARE(w.batteryPercentLabel()->text(), percent);
        QVERIFY2(w.batteryIconLabel()->styleSheet().contains(icon), qPrintable(w.batteryIconLabel()->styleSheet()));
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_mode3.png"));
    }

    // The link image depends on the kind before the link model. Kind 0 gives connect_mode0
    // although the link model is still 4, and kind 2 with link model 3 gives connect_typec_mode2;
    // the number in the file name is one below the link model.
    void linkImageOnlyForConnectedKinds()
    {
        MainWindow w;
        MainWindow::DeviceInfo info = receiverInfo(80);
        info.connectionKind = 0;
        w.applyDeviceInfo(info);
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_mode0.png"));
        info.connectionKind = 2;
        info.linkModel = 3;
        info.productModel = "WyBT5.2 Mouse";
        w.applyDeviceInfo(info);
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_typec_mode2.png"));
        // A state of -1 leaves the image as it is, while 0 puts back the unconnected image and
        // must leave the AiModel entry hidden.
        w.applyConnectState(-1);
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_typec_mode2.png"));
        w.applyConnectState(0);
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_mode0.png"));
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isHidden());
    }

    // The warning box opens after the device's slot returned, never inside it.
    void lowBatteryWarningAfterTheSlot()
    {
        MainWindow w;
        // The flag surrounds the two reports as if a device slot were running, so an information
        // box opened directly by applyDeviceInfo would be counted in openedInsideSlot.
        m_prompts.insideSlot = true;
        w.applyDeviceInfo(receiverInfo(25));
        w.applyDeviceInfo(receiverInfo(24));
        m_prompts.insideSlot = false;
        // No event loop has run since the reports, so the box must still be waiting. QTRY_COMPARE
        // on the next line runs the loop and lets it open.
        QCOMPARE(m_prompts.boxes.size(), 0);
        QTRY_COMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.openedInsideSlot, 0);
        QCOMPARE(m_prompts.boxes.at(0).title, QString("低电量警告"));
        // The text keeps the 25 that set off the warning, although 24 was reported before the box
        // opened. After the box returns, the open mark must be cleared, or later thresholds could
        // not warn.
        QCOMPARE(m_prompts.boxes.at(0).text, QString("电量仅剩 25%，请及时充电！"));
        QVERIFY(!w.batteryWarnings().open);

        // Falling further warns at the next thresholds only.
        for (int b : {23, 21, 20, 19, 16, 15}) {
            w.applyDeviceInfo(receiverInfo(b));
            QCoreApplication::processEvents();
        }
        // Of the six readings, 20 and 15 each open a box and 23, 21, 19 and 16 open none, which
        // makes three with the first. Running the event loop after each report gives a waiting box
        // its turn before the next reading.
        QCOMPARE(m_prompts.boxes.size(), 3);
        QCOMPARE(m_prompts.boxes.at(1).text, QString("电量仅剩 20%，请及时充电！"));
        QCOMPARE(m_prompts.boxes.at(2).text, QString("电量仅剩 15%，请及时充电！"));

        // While a box is pending, a further threshold opens no second one.
        w.applyDeviceInfo(receiverInfo(10));
        // Sent without running the event loop after the 10, so the box for 10 is still pending
        // when 5 crosses a further threshold. One box opens, and it tells 10.
        w.applyDeviceInfo(receiverInfo(5));
        QCoreApplication::processEvents();
        QCOMPARE(m_prompts.boxes.size(), 4);
        QCOMPARE(m_prompts.boxes.at(3).text, QString("电量仅剩 10%，请及时充电！"));
    }

    // The first report of a model sets the option to aiGpt and leaves a flag file under device;
    // later reports find the file and leave the option alone. Traced here: aiTranslate becomes
    // aiGpt on the first report, the user sets aiTranslate again, and the second report keeps it.
    void firstConnectionOfAModelDefaultsTheAssistantKey()
    {
        IniFileInf::setValue("aal", "aiTranslate");
        MainWindow w;
        MainWindow::DeviceInfo info = receiverInfo(80);
        // The flag files stay in the temporary directory for the whole run, so the test needs a
        // model that no other test reports. The file is named after model, not productModel, which
        // is still WyK518 here.
        info.model = "WyQ100";
        w.applyDeviceInfo(info);
        QCOMPARE(IniFileInf::getValue("aal"), QString("aiGpt"));
        QVERIFY(QFile::exists(m_dir.path() + "/device/WyQ100ai.flag"));
        // The user's later choice survives further reports of the model.
        IniFileInf::setValue("aal", "aiTranslate");
        w.applyDeviceInfo(info);
        QCOMPARE(IniFileInf::getValue("aal"), QString("aiTranslate"));
        // "unknown" (the closed device) and path characters make no flag file.
        info.model = "unknown";
        w.applyDeviceInfo(info);
        // The dots and slashes are dropped from the name, which leaves "x" and so the file
        // xai.flag inside the device directory.
        info.model = "../../x";
        w.applyDeviceInfo(info);
        QCOMPARE(IniFileInf::getValue("aal"), QString("aiGpt"));   // "x" is a first connection
        QVERIFY(!QFile::exists(m_dir.path() + "/device/unknownai.flag"));
        QVERIFY(QFile::exists(m_dir.path() + "/device/xai.flag"));
        // Lists the home directory itself and not its subdirectories, so the flags under device do
        // not count.
        QVERIFY(QDir(m_dir.path()).entryList({"*.flag"}).isEmpty());
    }

    // Ok alone means quit; closing the box without choosing has the same effect as declining.
    void quitConfirmation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("confirmed") << int(el::ElMessageBox::Ok) << true;
        QTest::newRow("declined") << int(el::ElMessageBox::Cancel) << false;
        QTest::newRow("closed") << int(el::ElMessageBox::Close) << false;
    }
    void quitConfirmation()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        MainWindow w;
        // The links, the quit action and the box all write to this one list, so a single
        // comparison checks the order of the steps as well as their presence.
        QStringList calls;
        MainWindow::Links links;
        links.setBusy = [&](int v) { calls << QString("busy %1").arg(v); };
        links.shutdownDevice = [&] { calls << "shutdown"; };
        w.setLinks(links);
        w.setQuitAction([&] { calls << "quit"; });
        // Starts at -1, a value the later comparison rejects, so a box that never opened cannot
        // pass for one opened with the quitting mark set.
        int quittingDuringBox = -1;
        MainWindow::Prompts p = MainWindow::defaultPrompts();
        p.question = [&](QWidget*, const QString& title, const QString& text, const QString& ok,
                         const QString& cancel) {
            quittingDuringBox = w.quitting();
            calls << "box";
            m_prompts.boxes << Box{"question", title, text};
            calls << ok << cancel;
            return answer;
        };
        MainWindow::setPrompts(p);
        // Calls the slot by name through the meta-object. Window and test share a thread, so this
        // is a direct call that returns after the box has been answered.
        QMetaObject::invokeMethod(&w, "quit");
        QCOMPARE(quittingDuringBox, 1);
        QCOMPARE(m_prompts.boxes.at(0).title, QString("温馨提示"));
        QCOMPARE(m_prompts.boxes.at(0).text, QString("退出后鼠标功能将无法使用，确定要退出此程序吗？"));
        if (quits) {
            // The busy state is set before the question, and the device is shut down before the
            // program quits. The declined path ends with "busy 0" instead and must also take back
            // the quitting mark, or the window would go on behaving as if it were closing.
            QCOMPARE(calls, QStringList({"busy 1", "box", "确定退出", "我再想想", "shutdown", "quit"}));
            // Without a device object the exit skips the device.
            MainWindow bare;
            QVERIFY(!bare.device());
            bool quit = false;
            bare.setQuitAction([&] { quit = true; });
            // This prompt also writes to calls and quittingDuringBox for the second window. Both
            // were compared above, so the extra entries disturb nothing.
            MainWindow::setPrompts(p);
            QMetaObject::invokeMethod(&bare, "quit");
            QVERIFY(quit);
            QCOMPARE(w.quitting(), 1);
        } else {
            QCOMPARE(calls, QStringList({"busy 1", "box", "确定退出", "我再想想", "busy 0"}));
            QCOMPARE(w.quitting(), 0);
        }
    }

    void refreshReportsTheFetchResult_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("fetched") << true << "更新成功";
        QTest::newRow("failed") << false << "更新失败，请检查网络后重试";
    }
    // The fetch is replaced by a lambda with a fixed result, so the test covers just how the
    // window reports success or failure, without a network.
    void refreshReportsTheFetchResult()
    {
        QFETCH(bool, ok);
        QFETCH(QString, text);
        MainWindow w;
        MainWindow::Links links;
        links.refreshCredentials = [ok] { return ok; };
        w.setLinks(links);
        w.onRefreshClicked();
        QCOMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.boxes.at(0).text, text);
    }

    // With no tray icon to bring a hidden window back, the close button has to ask first: Cancel
    // leaves the window visible and Ok quits. The quit action sets a flag, so the test process
    // itself runs on.
    void closeWithoutTrayKeepsTheWindowReachable()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a tray is available here");
        MainWindow w;
        bool quit = false;
        w.setQuitAction([&] { quit = true; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        m_prompts.answer = el::ElMessageBox::Cancel;
        w.findChild<QPushButton*>("pushButtonClose")->click();
        QCOMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.boxes.at(0).kind, QString("question"));
        QVERIFY(w.isVisible());
        QVERIFY(!quit);
        m_prompts.answer = el::ElMessageBox::Ok;
        w.findChild<QPushButton*>("pushButtonClose")->click();
        QVERIFY(quit);
    }

    void noTrayIsLoggedOnce()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a tray is available here");
        LogCapture log;
        { MainWindow a; }
        { MainWindow b; }
        // Adds one for each matching line. The expected count is at most one and not exactly one,
        // because an earlier window in this process may already have logged the message.
        int count = 0;
        for (const QString& line : log.lines())
            count += line.contains("no system tray");
        QVERIFY(count <= 1);
    }

    // The entries are built in the interface language: what a language
    // change sets is what the window showed from the start.
    void entriesTranslatedAtStart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cloud");
        QTest::newRow("zh_CN") << "zh_CN" << "云服务";
        QTest::newRow("ru_RU") << "ru_RU" << "Облачные сервисы";
    }
    void entriesTranslatedAtStart()
    {
        QFETCH(QString, language);
        QFETCH(QString, cloud);
        QTranslator translator;
        // Installed before the window is built, since the test is about the texts chosen during
        // construction and not those set by a later language change.
        QVERIFY(loadTavrikTranslation(translator, QLocale(language)));
        QCoreApplication::installTranslator(&translator);
        MainWindow w;
        QCOMPARE(w.navButton(MainWindow::NavCloud)->text().trimmed(), cloud);
        QStringList atStart;
        // Entry 10 takes the model's name, entry 7 stays "Debug".
        const QList<int> ids = {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12};
        for (int id : ids)
            atStart << w.navButton(id)->text();
        // Sent straight to the window, so its handler has finished when sendEvent returns and the
        // texts can be read at once.
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&w, &e);
        QStringList after;
        for (int id : ids)
            after << w.navButton(id)->text();
        // Removed before the comparison, so a mismatch there returns with the language already put
        // back for the next test.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(atStart, after);
    }

    void languageChangeRetranslatesFirst()
    {
        MainWindow w;
        w.onNavButtonClicked(MainWindow::NavSoftware);
        // Overwrites the entry and the title with texts no translation gives, so that finding the
        // right ones afterwards proves the event rewrote them.
        w.navButton(MainWindow::NavMouse)->setButtonText("x");
        w.titleLabel()->setText("y");
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&w, &e);
        QCOMPARE(w.navButton(MainWindow::NavMouse)->text().trimmed(), QString("鼠标设置"));
        // The title names the page in force.
        QCOMPARE(w.titleLabel()->text(), QString("软件设置"));
    }

    // Events the window does not handle itself reach the main-window base
    // (here a status tip shown in the status bar).
    void otherEventsReachTheMainWindowBase()
    {
        MainWindow w;
        // statusBar() creates the bar if the window has none, and QMainWindow shows a status tip
        // only on a bar that exists, so this has to come before the event.
        QStatusBar* bar = w.statusBar();
        QStatusTipEvent tip(QStringLiteral("tip"));
        QCoreApplication::sendEvent(&w, &tip);
        QCOMPARE(bar->currentMessage(), QStringLiteral("tip"));
    }

    // Arrival and removal must reach the matching link with the full interface path, in the order
    // they happened. The two simulated devices have different ids, which shows that the window
    // passes on changes without picking by id.
    void deviceChangesReachTheDevice()
    {
        MainWindow w;
        QCOMPARE(w.deviceNotificationCount(), 2);
        QVERIFY(win32sim::devicesWatched());
        QStringList calls;
        MainWindow::Links links;
        links.deviceArrived = [&](const QString& path) { calls << "arrived " + path; };
        links.deviceRemoved = [&](const QString& path) { calls << "removed " + path; };
        w.setLinks(links);
        win32sim::deviceArrived(0x5a51, 0x5654, "hidraw3");
        win32sim::deviceRemoved(0x1234, 0x0001, "hidraw4");
        QCOMPARE(calls, QStringList({"arrived " + win32::deviceInterfacePath(0x5a51, 0x5654, "hidraw3"),
                                     "removed " + win32::deviceInterfacePath(0x1234, 0x0001, "hidraw4")}));
        // No device object: the change is only logged.
        w.setLinks(MainWindow::Links());
        win32sim::deviceArrived(0x5a51, 0x5654, "hidraw3");
    }

    void altXStartsACapture_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("captures");
        QTest::newRow("on") << "1" << false << true;
        QTest::newRow("off") << "0" << false << false;
        QTest::newRow("on while the exit box is open") << "1" << true << false;
    }
    void altXStartsACapture()
    {
        QFETCH(QString, option);
        QFETCH(bool, quitting);
        QFETCH(bool, captures);
        // The option is set before the window is built, yet the hot key must be registered in
        // every row, also with "0". Whether a press does anything is therefore decided when the
        // key is pressed.
        IniFileInf::setValue("sysocrkey", option);
        MainWindow w;
        QVERIFY(w.altXShortcut()->isRegistered());
        int captured = 0;
        int boxes = 0;
        MainWindow::Links links;
        links.startScreenCapture = [&] { ++captured; };
        w.setLinks(links);
        if (quitting) {
            MainWindow::Prompts p = MainWindow::defaultPrompts();
            // Presses the hot key from inside the exit box, while the window's quitting mark is
            // set. The later check that one box opened proves that the press really took place.
            p.question = [&](QWidget*, const QString&, const QString&, const QString&, const QString&) {
                ++boxes;
                win32sim::pressHotKey(MOD_ALT, 0x58);
                return int(el::ElMessageBox::Cancel);
            };
            MainWindow::setPrompts(p);
            QMetaObject::invokeMethod(&w, "quit");
            QCOMPARE(boxes, 1);
        } else {
            QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        }
        // Can be checked at once because this window was not shown, so the capture has nothing to
        // wait for. The window must be minimised in exactly the rows that capture.
        QCOMPARE(captured, captures ? 1 : 0);
        QCOMPARE(w.isMinimized(), captures);
    }

    // Alt+X from the shown window: the capture waits for the window to leave
    // the screen. Nothing minimises it here (no window manager), so the
    // capture starts once the bound has run out; a second Alt+X meanwhile
    // starts no second capture.
    void captureWaitsForTheShownWindowToLeave()
    {
        IniFileInf::setValue("sysocrkey", "1");
        MainWindow w;
        MainWindow::Delays d;
        d.captureLeaveBound = 200;
        w.setDelays(d);
        int captured = 0;
        MainWindow::Links links;
        links.startScreenCapture = [&] { ++captured; };
        w.setLinks(links);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        // The first press may only start the wait. The second press comes while that wait is still
        // running and must not add another one.
        QCOMPARE(captured, 0);
        QVERIFY(win32sim::pressHotKey(MOD_ALT, 0x58));
        QTRY_COMPARE(captured, 1);
        // Waits longer than the bound of 200, so a second capture begun by the second press would
        // have shown up in the count.
        QTest::qWait(300);
        QCOMPARE(captured, 1);
    }

    // Alt+X taken by another program: the keyboard hook delivers it, after
    // the hook procedure has returned.
    void altXThroughTheHookWhenTaken()
    {
        IniFileInf::setValue("sysocrkey", "1");
        // Has to come before the window is built, because the window tries to register the hot key
        // during construction and falls back to the keyboard hook when that fails.
        win32sim::setHotKeyTaken(MOD_ALT, 0x58, true);
        MainWindow w;
        QVERIFY(!w.altXShortcut()->isRegistered());
        QVERIFY(GlobalMouse::keyboardHookInstalled());
        int captured = 0;
        MainWindow::Links links;
        links.startScreenCapture = [&] { ++captured; };
        w.setLinks(links);
        win32sim::keyEvent(0xA4, true);
        win32sim::keyEvent(0x58, true);
        // Still zero after the key events, as the hook must return before the capture begins.
        // QTRY_COMPARE then runs the event loop, where the postponed call is delivered.
        QCOMPARE(captured, 0);
        QTRY_COMPARE(captured, 1);
        win32sim::keyEvent(0x58, false);
        win32sim::keyEvent(0xA4, false);
        win32sim::setHotKeyTaken(MOD_ALT, 0x58, false);
    }

    void selectionOffersTheTranslateButton()
    {
        MainWindow w;
        MainWindow::Delays d;
        d.selectionRead = 1;
        // Long enough for the button to be pressed while the fade is still running, and short
        // enough for the test to wait for its end.
        d.fade = 400;
        w.setDelays(d);
        QStringList calls;
        MainWindow::Links links;
        links.showWordText = [&](const QString& t) { calls << "show " + t; };
        links.translateSelectedText = [&](const QString& t) { calls << "translate " + t; };
        w.setLinks(links);

        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // Taken from the screen's available area, with room above for the button. For an area
        // starting at 0,0 the mouse is at 100,300 and the button at 110,258; being 32 high, it
        // ends 10 above the mouse.
        const QPoint at(avail.x() + 100, avail.y() + 300);
        win32sim::setSelection("hello world");
        emit GlobalMouse::instance()->mouseEvent(std::make_shared<QMouseEvent>(
            QEvent::MouseButtonRelease, QPointF(), QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTRY_VERIFY(w.floatingWindow()->isVisible());
        QCOMPARE(w.floatingWindow()->pos(), QPoint(at.x() + 10, at.y() - 42));
        QCOMPARE(w.floatingWindow()->size(), QSize(32, 32));
        QCOMPARE(GlobalMouse::instance()->getSelectedText(), QString("hello world"));
        QCOMPARE(w.fadeAnimation()->state(), QAbstractAnimation::Running);

        // Calls the signal directly, so no real click has to hit the fading button. The text must
        // be shown before its translation is asked for.
        w.floatingButton()->pressed();
        QCOMPARE(calls, QStringList({"show hello world", "translate hello world"}));

        // The fade ends by hiding the button.
        QTRY_VERIFY(!w.floatingWindow()->isVisible());
    }

    void noSelectionNoButton()
    {
        MainWindow w;
        MainWindow::Delays d;
        d.selectionRead = 1;
        w.setDelays(d);
        win32sim::setSelection("once");
        QVERIFY(!selectedTextByAutomation(0).isEmpty());   // seen: no new selection any more
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(200, 200), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        w.translationMouse(&e);
        // Waits for the read to finish; a button that is hidden while the read is still under way
        // would prove nothing.
        QTRY_VERIFY(!w.isReadingSelection());
        QVERIFY(!w.floatingWindow()->isVisible());
    }

    // The selection's owner answers late (two reads fail, 100 ms apart):
    // the window's event loop runs on meanwhile, and the button comes when
    // the text does.
    void slowSelectionOwnerDoesNotHoldTheWindow()
    {
        MainWindow w;
        MainWindow::Delays d;
        d.selectionRead = 1;
        w.setDelays(d);
        win32sim::setSelection("late text");
        win32sim::failNextSelectionReads(2);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        const QPoint at(300, 300);
        emit GlobalMouse::instance()->mouseEvent(std::make_shared<QMouseEvent>(
            QEvent::MouseButtonRelease, QPointF(), QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTRY_VERIFY(w.floatingWindow()->isVisible());
        // Two failed reads 100 ms apart leave time for about twenty ticks of 10 ms. Asking for
        // five allows for a slow machine and still fails if the reads block the event loop.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(GlobalMouse::instance()->getSelectedText(), QString("late text"));
    }

    // A selection of blanks only (spaces, a line end, an ideographic space)
    // offers no button and nothing is translated.
    void blankSelectionNoButton_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("line end and tab") << QStringLiteral("\n\t");
        QTest::newRow("ideographic space") << QStringLiteral("\u3000\u3000");
    }
    // Blanks must be stopped in two places: when the button would be offered, and in the button's
    // own handler, which is called directly at the end.
    void blankSelectionNoButton()
    {
        QFETCH(QString, selection);
        MainWindow w;
        MainWindow::Delays d;
        d.selectionRead = 1;
        w.setDelays(d);
        QStringList calls;
        MainWindow::Links links;
        links.translateSelectedText = [&](const QString& t) { calls << t; };
        w.setLinks(links);
        win32sim::setSelection(selection);
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(200, 200), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        w.translationMouse(&e);
        QTRY_VERIFY(!w.isReadingSelection());
        QVERIFY(!w.floatingWindow()->isVisible());
        w.translationMouseBtn();   // a button left from before offers nothing either
        QCOMPARE(calls, QStringList());
    }

    void aiHandOff()
    {
        MainWindow w;
        MainWindow::Delays d;
        d.aiVoiceChange = 20;
        d.aiSendData = 30;
        w.setDelays(d);
        AiWindow* ai = w.aiWindow();
        QVERIFY(ai);
        // Created before any text is sent, because a signal spy records only what is emitted after
        // it was connected.
        PageEvents events(ai);
        LogCapture log;
        w.onVoiceAiText("first");
        w.onVoiceAiText("second");
        QVERIFY(ai->isVisible());
        QVERIFY(events.heard().isEmpty());
        // Two texts with two events each make four. The long limit leaves time for the web page to
        // load, since the texts were handed over before the window had been shown.
        QTRY_COMPARE_WITH_TIMEOUT(events.heard().size(), 4, 20000);
        const QStringList got = events.heard();
        // The events are grouped by kind and not by text: both voiceChange events come before
        // either onSendData, and within each kind the order of the calls is kept.
        QCOMPARE(got, QStringList({"voiceChange first", "voiceChange second", "onSendData first",
                                   "onSendData second"}));
        // What the user said must not end up in the log, so no captured line may contain either
        // text.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains("first") && !line.contains("second"), qPrintable(line));
    }

    void dispatcherSignals()
    {
        MainWindow w;
        QVERIFY(w.dispatcher());
        // The window listens to the shared dispatcher, so a signal emitted on that one object
        // reaches it just as one from the rest of the program would.
        QCOMPARE(w.dispatcher(), FunControlCenter::instance().data());
        MainWindow::Delays d;
        d.aiVoiceChange = 1;
        d.aiSendData = 1;
        w.setDelays(d);
        AiWindow* ai = w.aiWindow();
        PageEvents events(ai);

        // The assistant key's short press opens the AI entry.
        w.applyDeviceInfo(receiverInfo(80));
        emit w.dispatcher()->LongPressAiGpt(6);
        QVERIFY(ai->isVisible());
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isChecked());

        emit w.dispatcher()->voiceAICallback("question");
        QTRY_COMPARE_WITH_TIMEOUT(events.heard(), QStringList({"voiceChange question", "onSendData question"}),
                                  20000);

        // Word translation and OCR results reach the result dialog.
        TraDialogue* dialog = TraDialogue::instance().data();
        // The dialog is a shared object that outlives the window, so it is hidden here to start
        // from a known state and again at the end for the tests that follow.
        dialog->hide();
        emit w.dispatcher()->wordTraCallback("translated");
        bool shown = false;
        // Looks through every text edit of the dialog, and one match is enough, so the test does
        // not depend on which of them holds the result.
        for (QTextEdit* edit : dialog->findChildren<QTextEdit*>())
            shown |= edit->toPlainText() == QLatin1String("translated");
        QVERIFY(shown);
        emit w.dispatcher()->ocrCallback("ocr text", SCREENSHOT_OCR);
        QTRY_VERIFY(dialog->isVisible());
        dialog->hide();
    }

    // A meeting that the web meeting page starts and that fails (the meeting
    // service cannot be reached) is told in a box; one of the minutes window
    // on the screen is told under its record button, without a box.
    void failedMeetingIsTold()
    {
        {
            QSettings ini(m_dir.filePath("service.ini"), QSettings::IniFormat);
            ini.setValue("aliyun/meetingHost", "127.0.0.1:9");
            ini.setValue("aliyun/meetingAppId", "tw-app-1");
            ini.setValue("aliyun/meetingApiKey", "sk-fake-meeting-key");
        }
        MainWindow w;
        auto* page = w.page(MainWindow::PageWebMeeting);
        // Stands in for the page's script calling the program. The four arguments have the layout
        // PageEvents reads from the view's signal: the method name third and its argument list
        // fourth.
        QVERIFY(QMetaObject::invokeMethod(page, "onInvokeMethod", Q_ARG(int, 1), Q_ARG(qint64, 0),
                                          Q_ARG(QString, QStringLiteral("startRecording")),
                                          Q_ARG(QVariantList, QVariantList{QVariantMap()})));
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts.boxes.size(), 1, 20000);
        QVERIFY2(m_prompts.boxes.at(0).text.startsWith(QStringLiteral("会议记录出错：")),
                 qPrintable(m_prompts.boxes.at(0).text));
        // Longer than the prefix alone, so the box must also give a reason for the failure.
        QVERIFY(m_prompts.boxes.at(0).text.size() > QStringLiteral("会议记录出错：").size());
        // Gives a second box for the same failure time to appear before the count is checked
        // again.
        QTest::qWait(300);
        QCOMPARE(m_prompts.boxes.size(), 1);

        MeetingMinutes* minutes = w.meetingList()->minutes();
        minutes->show();
        QVERIFY(QTest::qWaitForWindowExposed(minutes));
        // Set before recording is toggled and put back to "0" at the end, because init does not
        // reset saved options.
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("1"));
        minutes->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!minutes->meetingStatus().isEmpty(), 20000);
        QTest::qWait(300);
        // Still the single box from the web page's meeting; this second failure may appear only in
        // the minutes window's status text.
        QCOMPARE(m_prompts.boxes.size(), 1);
        minutes->hide();
        IniFileInf::setValue(QStringLiteral("use_aliyun_meeting"), QStringLiteral("0"));
        // Removes the group written at the start of the test and leaves the entry that names the
        // AI page, which other windows still need.
        QSettings(m_dir.filePath("service.ini"), QSettings::IniFormat).remove("aliyun");
    }

    // Without an admin server the credential refresh fails, and says so.
    void refreshWithoutServiceFails()
    {
        // No links are set here, so the window's own refresh runs, unlike in the test above that
        // supplies a fixed result.
        MainWindow w;
        w.onRefreshClicked();
        QCOMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.boxes.at(0).text, QString("更新失败，请检查网络后重试"));
    }

private:
    // The events the AI window's page received, as "name text", in order.
    struct PageEvents
    {
        explicit PageEvents(AiWindow* ai) : spy(ai->view(), &QCefView::invokeMethod) {}
        // Turns each "heard" call into one string: the arguments voiceChange and first become
        // "voiceChange first". The retranslateUi events are left out, so the counts and lists the
        // tests compare cover the handed-over texts alone. A missing argument gives an empty
        // string, as value() does not fail on a short list.
        QStringList heard() const
        {
            QStringList out;
            for (const auto& call : spy) {
                const QVariantList args = call.at(3).toList();
                if (call.at(2).toString() == "heard" && args.value(0).toString() != "retranslateUi")
                    out << args.value(0).toString() + " " + args.value(1).toString();
            }
            return out;
        }
        QSignalSpy spy;
    };

    // Shared by the whole run: the directory holds the settings and flag files, the server's
    // address is written into service.ini once, and the installed prompts point into m_prompts.
    // The directory is deleted together with this object.
    QTemporaryDir m_dir;
    LocalWebServer m_web;
    FakePrompts m_prompts;
};

// Supplies main() with an application object for the widgets. The moc file included after it is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
