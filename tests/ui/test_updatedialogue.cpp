// The update dialog: version order, the service's replies, and the
// installer download that starts only a file signed by the pinned publisher.
#include "base/servicesettings.h"
#include "platform/system/shellopen.h"
#include "tests/fakes/maker/fakeupdateservice.h"
#include "tests/support/curltestenv.h"
#include "tests/support/scriptonpath.h"
#include "tests/support/signedinstaller.h"
#include "tests/support/updatesetup.h"
#include "ui/updatedialogue.h"
#include "widgets/el/button.h"

#include <QFile>
#include <QJsonValue>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Runs the update dialog against a fake update service and checks what it shows, what it keeps and
// what it launches. Most tests call checkUpdate and then hand a reply straight to
// parseUpdateReply, so the state is set without waiting for the network; others let the query
// travel to the service. A click on the download button then fetches the installer, has its
// signature checked and passes it to the launcher. The tests share the service, the settings in
// the temporary home and the launch list m_launched, so each test that changes these restores or
// clears them.
class TestUpdateDialogue : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the service takes its TLS configuration from the certificate authority in
    // m_env, and setUpUpdates needs the origin of a service that already exists.
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        QVERIFY2(m_kit.isValid(), qPrintable(m_kit.error()));
        m_service.reset(new FakeUpdateService(m_env.ca.serverConfiguration()));
        setUpUpdates(m_env, m_service->origin(), m_kit, &m_launched);
    }
    // The recording launcher holds a pointer to m_launched, so it is taken out before this object
    // goes away.
    void cleanupTestCase() { platform::setShellOpenHandler({}); }
    // Runs before each data row, so launches and message boxes left by an earlier row, even a
    // failed one, are not counted in the next.
    void init()
    {
        m_launched.clear();
        closeWarnings();
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("ok");
        QTest::newRow("patch digits") << "5.0.54" << "5.1.0" << -1 << true;
        QTest::newRow("minor digits") << "5.1.10" << "5.2.0" << -1 << true;
        // Parts compare as numbers: 10 beats 9, although "10" sorts before "9" as text, and the 99
        // after it no longer matters.
        QTest::newRow("two-digit minor") << "5.10.0" << "5.9.99" << 1 << true;
        QTest::newRow("equal") << "5.0.54" << "5.0.54" << 0 << true;
        QTest::newRow("missing part is 0") << "5.1" << "5.1.0" << 0 << true;
        QTest::newRow("longer newer") << "5.1.0.1" << "5.1" << 1 << true;
        QTest::newRow("major") << "6" << "5.99.99" << 1 << true;
        QTest::newRow("leading zero") << "5.01" << "5.1" << 0 << true;
        // From here on one side is not a version: the order is 0, the same as for equal versions,
        // and only the flag tells the two cases apart.
        QTest::newRow("not a number") << "5.x" << "5.1" << 0 << false;
        QTest::newRow("empty part") << "5..1" << "5.1" << 0 << false;
        QTest::newRow("sign") << "5.-1" << "5.1" << 0 << false;
        QTest::newRow("empty") << "" << "5.1" << 0 << false;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a compareVersions that never writes it
        // fails the row.
        bool valid = !ok;
        QCOMPARE(UpdateDialogue::compareVersions(a, b, &valid), order);
        QCOMPARE(valid, ok);
        // Swapping the sides must flip the sign: "5.0.54" against "5.1.0" gives -1, the reverse
        // gives 1. This call also leaves out the flag, which is optional.
        if (ok)
            QCOMPARE(UpdateDialogue::compareVersions(b, a), -order);
    }

    void newerRelease_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QJsonValue>("versions");
        QTest::addColumn<bool>("newer");
        // A plain integer is compared with the current version's digits run together: 5.0.54
        // becomes 5054, so 5054 is the same release and 5055 a newer one.
        QTest::newRow("same integer") << "5.0.54" << QJsonValue(5054) << false;
        QTest::newRow("next integer") << "5.0.54" << QJsonValue(5055) << true;
        QTest::newRow("older integer") << "5.0.54" << QJsonValue(5053) << false;
        QTest::newRow("integer text") << "5.0.54" << QJsonValue("5055") << true;
        QTest::newRow("dotted newer minor") << "5.0.54" << QJsonValue("5.1.0") << true;
        QTest::newRow("dotted same") << "5.0.54" << QJsonValue("5.0.54") << false;
        QTest::newRow("dotted older") << "5.1.10" << QJsonValue("5.1.9") << false;
        // Dotted versions must not be turned into integers: 5.1.10 would give 5110 and 5.2.0 only
        // 520, which would hide the newer release.
        QTest::newRow("dotted newer, fewer digits") << "5.1.10" << QJsonValue("5.2.0") << true;
        QTest::newRow("garbage") << "5.0.54" << QJsonValue("latest") << false;
        QTest::newRow("missing") << "5.0.54" << QJsonValue() << false;
        // Larger than 5054, yet refused, because a version number has to be whole.
        QTest::newRow("fraction") << "5.0.54" << QJsonValue(5055.5) << false;
        // Numbers no 64-bit integer holds are no version (found by fuzzing:
        // the conversion was undefined).
        QTest::newRow("huge number") << "5.0.54" << QJsonValue(5.05667e21) << false;
        QTest::newRow("negative") << "5.0.54" << QJsonValue(-5055) << false;
    }
    void newerRelease()
    {
        QFETCH(QString, current);
        QFETCH(QJsonValue, versions);
        QFETCH(bool, newer);
        QCOMPARE(UpdateDialogue::isNewerRelease(current, versions), newer);
    }

    void reply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("address");
        // Only stored by the dialog in these rows; nothing is fetched from it.
        const QString url = "https://127.0.0.1/files/Update.exe";
        QTest::newRow("newer") << FakeUpdateService::releaseReply("\"5.1.0\"", url) << "检测到有最新的版本：5.1.0"
                               << true << true;
        QTest::newRow("newer integer") << FakeUpdateService::releaseReply("5055", url) << "检测到有最新的版本：5055"
                                       << true << true;
        QTest::newRow("up to date") << FakeUpdateService::releaseReply("5054", url) << "已经是最新的了" << false
                                    << false;
        QTest::newRow("older release's address is not kept")
            << FakeUpdateService::releaseReply("\"4.9.0\"", url) << "已经是最新的了" << false << false;
        // A reply with an error code shows the code followed by its message. The next row has a
        // text code and no message, and must show the code alone.
        QTest::newRow("code 500") << QByteArray(R"({"code":500,"msg":"busy"})") << "网络错误：500 busy" << false
                                  << false;
        QTest::newRow("code text") << QByteArray(R"({"code":"E17"})") << "网络错误：E17" << false << false;
    }
    void reply()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(bool, button);
        QFETCH(bool, address);
        UpdateDialogue d;
        d.checkUpdate("5.0.54");
        // Called before the event loop runs again, so the answer to the query that checkUpdate has
        // just sent cannot change the state checked below.
        d.parseUpdateReply(body);
        QCOMPARE(d.statusLabel()->text(), status);
        QCOMPARE(d.downloadButton()->isVisible(), button);
        // The address is kept only together with an offer, so an up-to-date or failed reply leaves
        // nothing to download.
        QCOMPARE(!d.downloadAddress().isEmpty(), address);
    }

    void queryOverNetwork()
    {
        UpdateDialogue d;
        m_service->setReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        // The service keeps the requests of earlier tests too, so this count is the index of the
        // next one. If none arrives, value() returns an empty request and the comparisons fail
        // without reading past the end.
        const int before = m_service->requests().size();
        d.checkUpdate("5.0.54");
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("正在检查..."));
        QVERIFY(!d.downloadButton()->isVisible());
        QTRY_COMPARE(d.statusLabel()->text(), QStringLiteral("检测到有最新的版本：5.1.0"));
        const FakeHttpRequest r = m_service->requests().value(before);
        QCOMPARE(r.target, QByteArray("/api/app/v1/packageUpdate?p_key=A1b2C3d4E5"));
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/json"));

        // A reply that is not JSON says so.
        m_service->setReply("<html>");
        d.checkUpdate("5.0.54");
        QTRY_VERIFY(d.statusLabel()->text().startsWith(QStringLiteral("网络错误：")));
        // The prefix is 5 characters long, so a longer text means that a reason follows it.
        QVERIFY(d.statusLabel()->text().size() > 5);
        // The address from the first reply must not outlive the failed second query.
        QVERIFY(d.downloadAddress().isEmpty());
    }

    void networkErrorShown()
    {
        // Listening without a port number gets a free one from the system; closing the socket
        // again leaves a port where a connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        writeAdmin(QStringLiteral("https://127.0.0.1:%1").arg(port));
        UpdateDialogue d;
        d.checkUpdate("5.0.54");
        QTRY_VERIFY(d.statusLabel()->text() != QStringLiteral("正在检查..."));
        QVERIFY(d.statusLabel()->text().startsWith(QStringLiteral("网络错误：")));
        QVERIFY(d.statusLabel()->text().contains(QStringLiteral("refused"), Qt::CaseInsensitive));
        // The settings file is shared, so later tests need the working service's origin back.
        writeAdmin(m_service->origin());
    }

    void badAddress_data()
    {
        QTest::addColumn<QString>("url"); // empty: no query answered
        QTest::newRow("no query") << "";
        // The version 9.0 in this reply is newer than 5.0.54, so it is the address alone that is
        // refused: here for its scheme, in the next row for its empty host.
        QTest::newRow("http") << "http://127.0.0.1/files/Update.exe";
        QTest::newRow("no host") << "https:///Update.exe";
    }
    void badAddress()
    {
        QFETCH(QString, url);
        UpdateDialogue d;
        d.checkUpdate("5.0.54");
        if (!url.isEmpty())
            d.parseUpdateReply(FakeUpdateService::releaseReply("\"9.0\"", url));
        const int before = m_service->installerRequests();
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        QCOMPARE(warningText(&d), QStringLiteral("地址错误"));
        QVERIFY(!d.isDownloading());
        // Gives a request sent by mistake time to reach the service and be counted.
        QTest::qWait(50);
        QCOMPARE(m_service->installerRequests(), before);
    }

    void download_data()
    {
        QTest::addColumn<QString>("signer"); // empty: unsigned
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("started");
        QTest::newRow("maker") << "maker" << 200 << true;
        QTest::newRow("unsigned") << "" << 200 << false;
        QTest::newRow("other publisher") << "foreign" << 200 << false;
        QTest::newRow("unknown root") << "stranger" << 200 << false;
        // The installer is properly signed here, so the HTTP status alone must stop the start.
        QTest::newRow("server error") << "maker" << 500 << false;
    }
    void download()
    {
        QFETCH(QString, signer);
        QFETCH(int, httpStatus);
        QFETCH(bool, started);
        const QByteArray bytes = signer.isEmpty() ? SignedInstallerKit::tinyPe() : m_kit.signedBy(signer);
        QVERIFY(!bytes.isEmpty());
        m_service->setInstaller(bytes, httpStatus);
        UpdateDialogue d;
        QSignalSpy startedSpy(&d, &UpdateDialogue::installerStarted);
        d.checkUpdate("5.0.54");
        d.parseUpdateReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        const int before = m_service->installerRequests();
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        // The state must change within the click itself, before any reply arrives; that is what
        // lets the second click be ignored.
        QVERIFY(d.isDownloading());
        // A second click while it runs starts nothing more.
        d.downloadButton()->show();
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!d.isDownloading(), 20000);
        // A failed download counts as a request too, so the difference is 1 in each row; a second
        // transfer would make it 2.
        QCOMPARE(m_service->installerRequests(), before + 1);
        const QString path = m_env.home.path() + "/Update.exe";
        if (started) {
            QTRY_COMPARE(startedSpy.count(), 1);
            // Comparing the whole list also catches a second launch, which would add entries.
            QCOMPARE(m_launched, QStringList({path, m_env.home.path()}));
            QCOMPARE(d.progressBar()->value(), 100);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        } else {
            QCOMPARE(startedSpy.count(), 0);
            QVERIFY(m_launched.isEmpty());
            // A refused or failed download must not leave a file that could be run by hand.
            QVERIFY(!QFile::exists(path));
            QCOMPARE(d.progressBar()->value(), 0);
            QVERIFY(d.downloadButton()->isVisible());
            // With status 200 the file arrived and failed the signature check, which opens a
            // warning box. With 500 there is nothing to check, and the error goes to the status
            // label.
            if (httpStatus == 200)
                QCOMPARE(warningText(&d), QStringLiteral("安装程序未通过签名校验，已删除，不会运行。"));
            else
                QVERIFY(d.statusLabel()->text().startsWith(QStringLiteral("网络错误：")));
        }
        // The next row checks that no file exists at this path, so an accepted installer must not
        // stay behind.
        QFile::remove(path);
    }

    // The program quits only when the launcher reports the installer's
    // start; otherwise it stays, keeps the verified installer and says
    // where it is.
    void launcherReportsTheStart_data()
    {
        QTest::addColumn<QString>("launcher"); // the body of xdg-open
        QTest::addColumn<bool>("started");
        QTest::newRow("opened") << "exit 0" << true;
        QTest::newRow("no handler for the file") << "exit 3" << false;
        QTest::newRow("action failed") << "exit 4" << false;
    }
    void launcherReportsTheStart()
    {
        QFETCH(QString, launcher);
        QFETCH(bool, started);
        const QByteArray installerBytes = m_kit.signedBy("maker");
        QTemporaryDir bin;
        QVERIFY(writeScript(bin.filePath("xdg-open"), launcher.toUtf8()));
        const PathPrefix path(bin.path());
        // Removes the recording launcher so that the script placed first on the PATH is really
        // run; its destructor puts the recorder back when the row ends, also after a failed check.
        const RealLauncher real(&m_launched);
        UpdateDialogue d;
        QSignalSpy startedSpy(&d, &UpdateDialogue::installerStarted);
        startDownload(d, installerBytes);
        QTRY_VERIFY_WITH_TIMEOUT(!d.isDownloading(), 20000);
        const QString installer = m_env.home.path() + "/Update.exe";
        if (started) {
            QTRY_COMPARE(startedSpy.count(), 1);
            QVERIFY(warningText(&d).isEmpty());
        } else {
            // A signal that must not come cannot be polled for, so a fixed wait gives a wrong one
            // time to appear.
            QTest::qWait(200);
            QCOMPARE(startedSpy.count(), 0);
            QCOMPARE(warningText(&d), QStringLiteral("无法启动安装程序。已通过签名校验的安装程序保存在：\n") + installer);
            QVERIFY(QFile::exists(installer));
            QVERIFY(d.downloadButton()->isVisible());
            // The offer is back, so the user can try the download again.
            QCOMPARE(d.statusLabel()->text(), QStringLiteral("检测到有最新的版本：5.1.0"));
        }
        QFile::remove(installer);
    }

    // The signature check runs in the background while the dialog says
    // so; the window keeps answering meanwhile.
    void signatureCheckInTheBackground()
    {
        // Looked up before the PATH changes; afterwards the name would find the waiting script,
        // which would then run itself.
        const QString real = QStandardPaths::findExecutable("osslsigncode");
        QVERIFY(!real.isEmpty());
        const QByteArray installerBytes = m_kit.signedBy("maker");
        QTemporaryDir bin;
        // Does not exist yet. The script polls for this file, and creating it below lets the check
        // go on.
        const QString release = bin.filePath("release");
        // Each call waits until the test lets it go (5 s at most).
        QVERIFY(writeScript(bin.filePath("osslsigncode"),
                            QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                                           "exec '%2' \"$@\"")
                                .arg(release, real)
                                .toUtf8()));
        const PathPrefix path(bin.path());
        UpdateDialogue d;
        QSignalSpy startedSpy(&d, &UpdateDialogue::installerStarted);
        startDownload(d, installerBytes);
        QTRY_COMPARE_WITH_TIMEOUT(d.statusLabel()->text(), QStringLiteral("正在校验安装程序的签名..."), 10000);
        // The check still counts as part of the download, which keeps the dialog busy until the
        // file is accepted or refused.
        QVERIFY(d.isDownloading());
        QVERIFY(!d.downloadButton()->isVisible());
        // A version query that answers meanwhile does not hide that.
        d.parseUpdateReply(FakeUpdateService::releaseReply("\"5.2.0\"", m_service->installerUrl()));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("正在校验安装程序的签名..."));
        QVERIFY(!d.downloadButton()->isVisible());
        // Timers run while the check waits.
        int ticks = 0;
        // At 10 ms a tick, 300 ms allow about 30 ticks. Asking for 5 leaves room for a slow
        // machine, while a blocked event loop would give hardly any.
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QTest::qWait(300);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        // Nothing may start while the signature is still unchecked.
        QCOMPARE(startedSpy.count(), 0);
        // Opening for writing creates the empty file, and the temporary object closes it at once.
        QFile(release).open(QIODevice::WriteOnly);
        QTRY_COMPARE_WITH_TIMEOUT(startedSpy.count(), 1, 20000);
        QFile::remove(m_env.home.path() + "/Update.exe");
    }

private:
    // xdg-open instead of the recording launcher while it lives.
    struct RealLauncher
    {
        explicit RealLauncher(QStringList* launched) : launched(launched) { platform::setShellOpenHandler({}); }
        ~RealLauncher() { recordLaunches(launched); }
        QStringList* launched;
    };
    // The service offers 5.1.0 with these installer bytes; the download
    // starts.
    void startDownload(UpdateDialogue& d, const QByteArray& installer)
    {
        // The same reply is set on the service and parsed directly below, so when the real query
        // answers during the download it brings the same version and address.
        m_service->setReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        m_service->setInstaller(installer);
        d.checkUpdate("5.0.54");
        d.parseUpdateReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
    }

    // Returns the text of the dialog's warning, or an empty string if there is none, and closes
    // the open message boxes. A second call therefore does not see the same warning again.
    QString warningText(QWidget* parent)
    {
        auto* box = parent->findChild<QMessageBox*>("updateWarning");
        const QString text = box ? box->text() : QString();
        closeWarnings();
        return text;
    }
    void closeWarnings()
    {
        // topLevelWidgets returns a list of its own, so closing boxes during the loop does not
        // disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->close();
    }
    void writeAdmin(const QString& origin)
    {
        // The settings object writes the file when it is destroyed at the end of this function, so
        // the new origin is on disk before the caller goes on.
        QSettings s(m_env.home.path() + "/service.ini", QSettings::IniFormat);
        s.setValue("maker/adminServer", origin);
    }

    // Declared before the service, which is built from its certificates, and so destroyed after
    // it.
    CurlTestEnv m_env;
    SignedInstallerKit m_kit;
    std::unique_ptr<FakeUpdateService> m_service;
    QStringList m_launched;
};

QTEST_MAIN(TestUpdateDialogue)
#include "test_updatedialogue.moc"
