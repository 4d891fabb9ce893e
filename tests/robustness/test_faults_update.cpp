// Faults of the maker's update service, at the version query and at the
// installer's download: each ends with one message within a bound, nothing
// partial or unchecked is kept or started, and the next check and download
// work.
#include "platform/system/shellopen.h"
#include "tests/fakes/maker/fakeupdateservice.h"
#include "tests/support/faulttable.h"
#include "tests/support/updatesetup.h"
#include "ui/updatedialogue.h"
#include "widgets/el/button.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <utility>

namespace {
using Fault = FakeUpdateService::Fault;

// How the version query's answer goes wrong.
struct QueryFault
{
    Fault fault = Fault::None;
    QByteArray reply;
};

// How the installer's download goes wrong.
struct DownloadFault
{
    DownloadFault(Fault f = Fault::None, QByteArray file = {}, int status = 200, bool refusedFile = false)
        : fault(f), installer(std::move(file)), httpStatus(status), refused(refusedFile)
    {
    }
    Fault fault;
    QByteArray installer;   // empty: the one signed by the pinned publisher
    int httpStatus;
    bool refused;           // the signature check refuses the file
};

// The dialog's bounds in this test (15 s and 30 s in the program).
constexpr int kQueryTimeoutMs = 1500;
constexpr int kDownloadStallMs = 1500;
const QString kVersion = QStringLiteral("5.0.54");
const QString kChecking = QStringLiteral("正在检查...");
const QString kNetworkError = QStringLiteral("网络错误：");
const QString kNewer = QStringLiteral("检测到有最新的版本：5.1.0");
const QString kRefused = QStringLiteral("安装程序未通过签名校验，已删除，不会运行。");
} // namespace

Q_DECLARE_METATYPE(QueryFault)
Q_DECLARE_METATYPE(DownloadFault)

class TestFaultsUpdate : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;
    SignedInstallerKit m_kit;
    QByteArray m_installer;   // signed by the pinned publisher
    std::unique_ptr<FakeUpdateService> m_service;
    std::unique_ptr<FakeUpdateService> m_untrusted;   // certificate not signed by the test CA
    QStringList m_launched;

    void setAdmin(const QString& origin)
    {
        QSettings s(m_env.home.filePath(QStringLiteral("service.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("maker/adminServer"), origin);
    }

    QString installerPath() const { return m_env.home.filePath(QStringLiteral("Update.exe")); }

    // The warnings the dialog has opened, closed as they are read.
    QStringList takeWarnings()
    {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                if (box->isVisible())
                    texts << box->text();
                box->close();
            }
        }
        return texts;
    }

    // The service well: the check finds the newer release and its download
    // starts the verified installer.
    void nextCheckAndDownloadWork(UpdateDialogue& d)
    {
        setAdmin(m_service->origin());
        m_service->setFaults(Fault::None, Fault::None);
        m_service->setReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        m_service->setInstaller(m_installer);
        QSignalSpy started(&d, &UpdateDialogue::installerStarted);
        d.checkUpdate(kVersion);
        QTRY_COMPARE_WITH_TIMEOUT(d.statusLabel()->text(), kNewer, 10000);
        QVERIFY(d.downloadButton()->isVisible());
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QCOMPARE(m_launched, QStringList({installerPath(), m_env.home.path()}));
        QFile f(installerPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), m_installer);
        f.close();
        QVERIFY(takeWarnings().isEmpty());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        QVERIFY2(m_kit.isValid(), qPrintable(m_kit.error()));
        m_installer = m_kit.signedBy(QStringLiteral("maker"));
        QVERIFY(!m_installer.isEmpty());
        m_service.reset(new FakeUpdateService(m_env.ca.serverConfiguration()));
        m_untrusted.reset(new FakeUpdateService(m_env.ca.selfSignedConfiguration()));
        setUpUpdates(m_env, m_service->origin(), m_kit, &m_launched);
    }
    void cleanupTestCase() { platform::setShellOpenHandler({}); }
    void init()
    {
        m_launched.clear();
        takeWarnings();
        QFile::remove(installerPath());
    }

    void queryFaultEndsTheCheckOnce_data()
    {
        const QByteArray newer = FakeUpdateService::releaseReply("\"5.1.0\"", "https://127.0.0.1/files/Update.exe");
        faulttable::addFaultRows<QueryFault>("fault", {Fault::DropMidBody, newer}, {Fault::Stall, newer},
                                             {Fault::None, "<html>502 Bad Gateway</html>"},
                                             {Fault::CloseEarly, newer}, {Fault::None, newer});
        QTest::newRow("JSON cut short") << QueryFault{Fault::None, newer.left(newer.size() / 2)} << true;
        QTest::newRow("JSON of another shape") << QueryFault{Fault::None, "[200]"} << true;
    }

    void queryFaultEndsTheCheckOnce()
    {
        QFETCH(QueryFault, fault);
        QFETCH(bool, trusted);
        FakeUpdateService& service = trusted ? *m_service : *m_untrusted;
        service.setReply(fault.reply);
        service.setFaults(fault.fault, Fault::None);
        setAdmin(service.origin());
        UpdateDialogue d;
        d.setTimeouts(kQueryTimeoutMs, kDownloadStallMs);
        QElapsedTimer clock;
        clock.start();
        d.checkUpdate(kVersion);
        QCOMPARE(d.statusLabel()->text(), kChecking);
        QVERIFY(faulttable::shownWithin(clock, [&] { return d.statusLabel()->text() != kChecking; }, 20000));
        const QString status = d.statusLabel()->text();
        qInfo().noquote() << QTest::currentDataTag() << status;
        QVERIFY2(status.startsWith(kNetworkError) && status.size() > kNetworkError.size(), qPrintable(status));
        // The dialog itself cancelled nothing: a time-out says so.
        QVERIFY2(!status.contains(QStringLiteral("cancel"), Qt::CaseInsensitive), qPrintable(status));
        faulttable::nothingFollows(kQueryTimeoutMs);
        QCOMPARE(d.statusLabel()->text(), status);
        QVERIFY(takeWarnings().isEmpty());
        QVERIFY(!d.downloadButton()->isVisible());
        QVERIFY(d.downloadAddress().isEmpty());

        nextCheckAndDownloadWork(d);
    }

    // The standard rows (the download cut short, stalled, an error page,
    // closed, untrusted), then installers the signature check refuses.
    void downloadFaultStartsNothing_data()
    {
        const QByteArray good = m_installer;
        faulttable::addFaultRows<DownloadFault>("fault", {Fault::DropMidBody}, {Fault::Stall},
                                                {Fault::None, "<html>404</html>", 404, false}, {Fault::CloseEarly},
                                                {Fault::None});
        const auto refused = [](const QByteArray& installer) {
            return DownloadFault{Fault::None, installer, 200, true};
        };
        QTest::newRow("signed by another publisher") << refused(m_kit.signedBy(QStringLiteral("foreign"))) << true;
        QTest::newRow("unsigned") << refused(SignedInstallerKit::tinyPe()) << true;
        QTest::newRow("shorter than signed") << refused(good.left(good.size() * 3 / 4)) << true;
        QTest::newRow("bytes appended") << refused(good + QByteArray(4096, '\x5a')) << true;
        QTest::newRow("one byte changed") << refused(QByteArray(good).replace(0x200, 1, "\x90")) << true;
    }

    void downloadFaultStartsNothing()
    {
        QFETCH(DownloadFault, fault);
        QFETCH(bool, trusted);
        FakeUpdateService& service = trusted ? *m_service : *m_untrusted;
        service.setInstaller(fault.installer.isEmpty() ? m_installer : fault.installer, fault.httpStatus);
        m_service->setFaults(Fault::None, Fault::None);
        service.setFaults(Fault::None, fault.fault);
        setAdmin(m_service->origin());
        m_service->setReply(FakeUpdateService::releaseReply("\"5.1.0\"", service.installerUrl()));
        UpdateDialogue d;
        d.setTimeouts(kQueryTimeoutMs, kDownloadStallMs);
        QSignalSpy started(&d, &UpdateDialogue::installerStarted);
        d.checkUpdate(kVersion);
        QTRY_COMPARE_WITH_TIMEOUT(d.statusLabel()->text(), kNewer, 10000);

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        QVERIFY(d.isDownloading());
        // The download ends with its message: a warning opens from the
        // finished download, the status line changes in it.
        QVERIFY(faulttable::shownWithin(clock, [&] { return !d.isDownloading(); }, 20000));
        QTest::qWait(100);
        const QStringList warnings = takeWarnings();
        const QString status = d.statusLabel()->text();
        qInfo().noquote() << QTest::currentDataTag() << (warnings.isEmpty() ? status : warnings.join(QLatin1Char('|')));
        // One message: the refusal as a warning, or the transfer's error in
        // the status line.
        if (fault.refused) {
            QCOMPARE(warnings, QStringList{kRefused});
            QCOMPARE(status, kNewer);
        } else {
            QVERIFY(warnings.isEmpty());
            QVERIFY2(status.startsWith(kNetworkError) && status.size() > kNetworkError.size(), qPrintable(status));
            QVERIFY2(!status.contains(QStringLiteral("cancel"), Qt::CaseInsensitive), qPrintable(status));
        }
        // Nothing was started, nothing partial or unchecked is left.
        QCOMPARE(started.count(), 0);
        QVERIFY(m_launched.isEmpty());
        QVERIFY(!QFile::exists(installerPath()));
        QVERIFY(d.downloadButton()->isVisible());
        faulttable::nothingFollows(kDownloadStallMs);
        QVERIFY(takeWarnings().isEmpty());
        QCOMPARE(d.statusLabel()->text(), status);
        QCOMPARE(started.count(), 0);

        nextCheckAndDownloadWork(d);
    }
};

QTEST_MAIN(TestFaultsUpdate)
#include "test_faults_update.moc"
