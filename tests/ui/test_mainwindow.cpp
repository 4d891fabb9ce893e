#include "app/inifileinf.h"
#include "tests/support/logcapture.h"
#include "ui/mainwindow.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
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
    QList<Box> boxes;
    int answer = el::ElMessageBox::Cancel;
    bool insideSlot = false;   // set by a test while a device slot runs
    int openedInsideSlot = 0;

    void install()
    {
        MainWindow::Prompts p;
        p.information = [this](QWidget*, const QString& title, const QString& text, const QString&) {
            boxes << Box{"information", title, text};
            if (insideSlot)
                ++openedInsideSlot;
            return int(el::ElMessageBox::Ok);
        };
        p.question = [this](QWidget*, const QString& title, const QString& text, const QString&, const QString&) {
            boxes << Box{"question", title, text};
            return answer;
        };
        MainWindow::setPrompts(p);
    }
};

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

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
    }
    void init()
    {
        m_prompts = FakePrompts();
        m_prompts.install();
    }

    void layoutAndStartState()
    {
        MainWindow w;
        QCOMPARE(w.objectName(), QString("FramelessWnd"));
        QVERIFY(w.minimumSize() == QSize(1280, 768));
        QCOMPARE(w.pageStack()->count(), 9);
        const QStringList order = {"Setting", "AiSetting", "TraSetting", "InsSetting", "SystemSetting",
                                   "WebHelp", "Debug", "WebMeeting", "WebAiNav"};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(w.pageStack()->widget(i)->objectName(), order.at(i));
        QCOMPARE(w.pageStack()->currentIndex(), 0);
        QCOMPARE(w.titleLabel()->text(), QString("鼠标设置"));

        // Entries shown at start, and the hidden ones.
        const QList<int> shown = {0, 1, 2, 4, 5, 9, 12};
        for (int id = 0; id < MainWindow::NavCount; ++id)
            QCOMPARE(!w.navButton(id)->isHidden(), shown.contains(id));
        QVERIFY(w.navButton(0)->isChecked());
        QVERIFY(w.companionButton()->isHidden());
        QVERIFY(w.findChild<QPushButton*>("aiLabelHeader")->isHidden());
        QCOMPARE(w.findChild<QLabel*>("versionLabel")->text(), QCoreApplication::applicationVersion());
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
        w.pageStack()->setCurrentIndex(5);
        w.onNavButtonClicked(id);
        QCOMPARE(w.pageStack()->currentIndex(), page);
        QCOMPARE(w.titleLabel()->text(), w.navButton(id)->text().trimmed());
        QVERIFY(w.navButton(id)->isChecked());
        for (int other = 0; other < MainWindow::NavCount; ++other)
            if (other != id)
                QVERIFY(!w.navButton(other)->isChecked());
    }

    void guideWithoutAiEntryShowsHelp()
    {
        MainWindow w;
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isHidden());
        w.onNavButtonClicked(MainWindow::NavGuide);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageWebHelp));
        QVERIFY(w.navButton(MainWindow::NavProduct)->isHidden());
    }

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
        w.onNavButtonClicked(MainWindow::NavTranslation);
        w.onNavButtonClicked(MainWindow::NavAiModel);
        QCOMPARE(w.pageStack()->currentIndex(), int(MainWindow::PageTraSetting));
        QVERIFY(w.aiWindow()->isVisible());
        QVERIFY(w.navButton(MainWindow::NavAiModel)->isChecked());
        QCOMPARE(w.titleLabel()->text(), QString("AI大模型"));
    }

    void cloudEntryWithoutSiteSaysNotConfigured()
    {
        MainWindow w;
        w.onNavButtonClicked(MainWindow::NavCloud);
        QCOMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.boxes.at(0).text, QString("云服务网站未配置"));
        QVERIFY(!w.cloudWindow()->isVisible());
    }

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
        w.applyDeviceInfo(receiverInfo(50));
        w.applyDeviceInfo(receiverInfo(battery));
        QCOMPARE(w.batteryPercentLabel()->text(), percent);
        QVERIFY2(w.batteryIconLabel()->styleSheet().contains(icon), qPrintable(w.batteryIconLabel()->styleSheet()));
        QVERIFY(w.modeImageLabel()->styleSheet().contains("connect_mode3.png"));
    }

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
        m_prompts.insideSlot = true;
        w.applyDeviceInfo(receiverInfo(25));
        w.applyDeviceInfo(receiverInfo(24));
        m_prompts.insideSlot = false;
        QCOMPARE(m_prompts.boxes.size(), 0);
        QTRY_COMPARE(m_prompts.boxes.size(), 1);
        QCOMPARE(m_prompts.openedInsideSlot, 0);
        QCOMPARE(m_prompts.boxes.at(0).title, QString("低电量警告"));
        QCOMPARE(m_prompts.boxes.at(0).text, QString("电量仅剩 25%，请及时充电！"));
        QVERIFY(!w.batteryWarnings().open);

        // Falling further warns at the next thresholds only.
        for (int b : {23, 21, 20, 19, 16, 15}) {
            w.applyDeviceInfo(receiverInfo(b));
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_prompts.boxes.size(), 3);
        QCOMPARE(m_prompts.boxes.at(1).text, QString("电量仅剩 20%，请及时充电！"));
        QCOMPARE(m_prompts.boxes.at(2).text, QString("电量仅剩 15%，请及时充电！"));

        // While a box is pending, a further threshold opens no second one.
        w.applyDeviceInfo(receiverInfo(10));
        w.applyDeviceInfo(receiverInfo(5));
        QCoreApplication::processEvents();
        QCOMPARE(m_prompts.boxes.size(), 4);
        QCOMPARE(m_prompts.boxes.at(3).text, QString("电量仅剩 10%，请及时充电！"));
    }

    void firstConnectionOfAModelDefaultsTheAssistantKey()
    {
        IniFileInf::setValue("aal", "aiTranslate");
        MainWindow w;
        MainWindow::DeviceInfo info = receiverInfo(80);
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
        info.model = "../../x";
        w.applyDeviceInfo(info);
        QCOMPARE(IniFileInf::getValue("aal"), QString("aiGpt"));   // "x" is a first connection
        QVERIFY(!QFile::exists(m_dir.path() + "/device/unknownai.flag"));
        QVERIFY(QFile::exists(m_dir.path() + "/device/xai.flag"));
        QVERIFY(QDir(m_dir.path()).entryList({"*.flag"}).isEmpty());
    }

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
        QStringList calls;
        MainWindow::Links links;
        links.setBusy = [&](int v) { calls << QString("busy %1").arg(v); };
        links.shutdownDevice = [&] { calls << "shutdown"; };
        w.setLinks(links);
        w.setQuitAction([&] { calls << "quit"; });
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
        QMetaObject::invokeMethod(&w, "quit");
        QCOMPARE(quittingDuringBox, 1);
        QCOMPARE(m_prompts.boxes.at(0).title, QString("温馨提示"));
        QCOMPARE(m_prompts.boxes.at(0).text, QString("退出后鼠标功能将无法使用，确定要退出此程序吗？"));
        if (quits) {
            QCOMPARE(calls, QStringList({"busy 1", "box", "确定退出", "我再想想", "shutdown", "quit"}));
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
        int count = 0;
        for (const QString& line : log.lines())
            count += line.contains("no system tray");
        QVERIFY(count <= 1);
    }

    void languageChangeRetranslatesFirst()
    {
        MainWindow w;
        w.onNavButtonClicked(MainWindow::NavSoftware);
        w.navButton(MainWindow::NavMouse)->setButtonText("x");
        w.titleLabel()->setText("y");
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&w, &e);
        QCOMPARE(w.navButton(MainWindow::NavMouse)->text().trimmed(), QString("鼠标设置"));
        // The title names the page in force.
        QCOMPARE(w.titleLabel()->text(), QString("软件设置"));
    }

private:
    QTemporaryDir m_dir;
    FakePrompts m_prompts;
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
