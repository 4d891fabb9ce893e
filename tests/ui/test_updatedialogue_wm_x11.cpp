// The update dialog under a real window manager (openbox, on an Xvfb
// display of the test's own): it opens over the main window and stays above
// it, and its warning boxes open above the dialog. Pictures of its states
// go to <build>/screenshots/ for review.
#include "platform/system/shellopen.h"
#include "tests/fakes/maker/fakeupdateservice.h"
#include "tests/support/curltestenv.h"
#include "tests/support/openboxdisplay.h"
#include "tests/support/scriptonpath.h"
#include "tests/support/signedinstaller.h"
#include "tests/support/updatesetup.h"
#include "ui/systemsetting.h"
#include "ui/updatedialogue.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Drives the update dialog with real mouse clicks on a private X display and checks window order
// by asking the X server. main() starts the display before Qt and leaves it in g_display for
// above(). initTestCase() then sets up the fake service, the signing kit and a main window holding
// the settings page, which the tests share. The dialog is one shared instance, so each warning row
// closes it and starts a fresh check. Scripts put first on PATH hold the outside tools until
// marker files appear, which keeps each stage of the dialog still long enough to check.
OpenboxDisplay* g_display = nullptr;

// Whether upper is stacked above lower on the X server.
bool above(QWidget* upper, QWidget* lower)
{
    // A negative index on either side makes the answer false, so a window the display cannot place
    // does not count as above: 3 over 1 is true, -1 over 1 and 1 over -1 are false.
    const int u = g_display->stackingIndex(upper->winId());
    const int l = g_display->stackingIndex(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

QMessageBox* warningOf(QWidget* dialog)
{
    // Boxes closed earlier may still be children of the dialog, so visibility decides, not the
    // name alone. The null result lets callers poll until a box appears.
    for (QMessageBox* box : dialog->findChildren<QMessageBox*>(QStringLiteral("updateWarning")))
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class TestUpdateDialogueWm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_display && g_display->isRunning(), g_display ? qPrintable(g_display->error()) : "no display");
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        QVERIFY2(m_kit.isValid(), qPrintable(m_kit.error()));
        QCoreApplication::setApplicationVersion("5.0.54");
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        m_service.reset(new FakeUpdateService(m_env.ca.serverConfiguration()));
        // The reply offers 5.1.0 against the application version 5.0.54 set above, so the check
        // finds something to download.
        m_service->setReply(FakeUpdateService::releaseReply("\"5.1.0\"", m_service->installerUrl()));
        setUpUpdates(m_env, m_service->origin(), m_kit, &m_launched);
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));

        m_main.setWindowTitle(QStringLiteral("Tavrik"));
        // The layout makes m_main the parent of the page, which is then deleted with it; m_page
        // only points to it.
        auto* layout = new QVBoxLayout(&m_main);
        m_page = new SystemSetting;
        layout->addWidget(m_page);
        m_main.resize(900, 640);
        m_main.move(300, 90);
        m_main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_main));
    }
    void cleanupTestCase() { platform::setShellOpenHandler({}); }

    void opensOverTheMainWindowAndStaysAbove()
    {
        QTest::mouseClick(m_page->checkUpdateButton(), Qt::LeftButton);
        const auto dialog = UpdateDialogue::instance();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const auto offCentre = [&] {
            return (dialog->frameGeometry().center() - m_main.frameGeometry().center()).manhattanLength();
        };
        // The window manager places the dialog in its own time, so the distance is measured again
        // at each try. Offsets of 3 and 1 pixels add up to 4 and pass; 3 and 2 do not.
        QTRY_VERIFY2(offCentre() <= 4, qPrintable(QString("dialog at %1,%2, main window at %3,%4")
                                                      .arg(dialog->x())
                                                      .arg(dialog->y())
                                                      .arg(m_main.x())
                                                      .arg(m_main.y())));
        QTRY_VERIFY(above(dialog.get(), &m_main));
        // The main window raised and activated: the dialog stays above.
        m_main.raise();
        m_main.activateWindow();
        // The old order already satisfies the check below, so without this pause it could pass
        // before the window manager has acted on the raise.
        QTest::qWait(200);
        QTRY_VERIFY(above(dialog.get(), &m_main));
    }

    // Each warning of the dialog opens above it, not behind it.
    void warningsOpenAboveTheDialog_data()
    {
        QTest::addColumn<QString>("language"); // the box's index in the language box
        QTest::addColumn<QString>("warning");
        // The row names also steer the test: a name that begins with "bad address" or "signature"
        // selects its own path, so renaming a row can change what it does.
        QTest::newRow("bad address") << "0" << "地址错误";
        QTest::newRow("signature refused") << "0" << "安装程序未通过签名校验，已删除，不会运行。";
        QTest::newRow("installer cannot start") << "0" << "无法启动安装程序。";
        QTest::newRow("installer cannot start, English") << "1" << "The installer could not be started.";
        QTest::newRow("installer cannot start, Russian") << "8" << "Не удалось запустить установщик.";
    }
    void warningsOpenAboveTheDialog()
    {
        QFETCH(QString, language);
        QFETCH(QString, warning);
        // Turns the row name into a file name part: "installer cannot start, English" becomes
        // "installer-cannot-start-English". The prefix checks below use this form.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-zA-Z]+"), "-");
        m_page->languageBox()->setCurrentIndex(language.toInt());
        const auto dialog = UpdateDialogue::instance();
        dialog->close();
        QTest::mouseClick(m_page->checkUpdateButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->downloadButton()->isVisible(), 10000);

        QTemporaryDir bin;
        // Declared after bin, so if a check fails and returns early, PATH is restored before the
        // directory of scripts is deleted.
        std::unique_ptr<PathPrefix> path;
        // Looked up before PATH changes; afterwards the search would find the waiting script,
        // which would then run itself.
        const QString real = QStandardPaths::findExecutable("osslsigncode");
        const QString release = bin.filePath("release");
        const QString opened = bin.filePath("opened");
        if (tag.startsWith("bad-address")) {
            dialog->parseUpdateReply(FakeUpdateService::releaseReply("\"9.0\"", "http://127.0.0.1/Update.exe"));
        } else {
            m_service->setInstaller(m_kit.signedBy(tag.startsWith("signature") ? "foreign" : "maker"));
            // The check and the start wait until the test has taken their
            // pictures (20 s at most); nothing opens the installer.
            const QString wait = QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 400 ]; do sleep 0.05; "
                                                "i=$((i+1)); done\n");
            // Once released, the script hands over to the real tool with the same arguments, so
            // the signature verdict is genuine and only delayed.
            QVERIFY(writeScript(bin.filePath("osslsigncode"),
                                (wait.arg(release) + QStringLiteral("exec '%1' \"$@\"").arg(real)).toUtf8()));
            // The non-zero exit is what makes the start fail and brings up the "cannot start"
            // warning.
            QVERIFY(writeScript(bin.filePath("xdg-open"), (wait.arg(opened) + "exit 3").toUtf8()));
            path.reset(new PathPrefix(bin.path()));
            platform::setShellOpenHandler({});
        }
        QTest::mouseClick(dialog->downloadButton(), Qt::LeftButton);
        if (!tag.startsWith("bad-address")) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->stage() == UpdateDialogue::Checking, 20000);
            QTest::qWait(100);
            QVERIFY(dialog->grab().save(m_outDir + "/update-dialog-checking-" + tag + ".png"));
            // Opening for writing creates the marker file, which ends the wait of the signature
            // check. The picture of the checking stage must be taken before this.
            QFile(release).open(QIODevice::WriteOnly);
            if (!tag.startsWith("signature")) {
                QTRY_VERIFY_WITH_TIMEOUT(dialog->stage() == UpdateDialogue::Starting, 20000);
                QTest::qWait(100);
                QVERIFY(dialog->grab().save(m_outDir + "/update-dialog-starting-" + tag + ".png"));
            }
            QFile(opened).open(QIODevice::WriteOnly);
        }
        QTRY_VERIFY_WITH_TIMEOUT(warningOf(dialog.get()), 20000);
        path.reset();
        // The handler was emptied above so that the xdg-open script would be used; recording is
        // put back for what follows.
        recordLaunches(&m_launched);
        QMessageBox* box = warningOf(dialog.get());
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY2(box->text().startsWith(warning), qPrintable(box->text()));
        QTRY_VERIFY(above(box, dialog.get()));
        QTRY_VERIFY(above(dialog.get(), &m_main));
        QTest::qWait(200);
        // Grabs the whole screen, since a grab of the dialog alone would not show the box stacked
        // over it.
        QVERIFY(m_main.screen()->grabWindow(0).save(m_outDir + "/update-dialog-warning-" + tag + ".png"));
        box->close();
        // The next row reuses this dialog, so the download has to be over and its file removed
        // before the row ends.
        QTRY_VERIFY(!dialog->isDownloading());
        QFile::remove(m_env.home.filePath("Update.exe"));
    }

private:
    CurlTestEnv m_env;
    SignedInstallerKit m_kit;
    std::unique_ptr<FakeUpdateService> m_service;
    QStringList m_launched;
    QString m_outDir;
    QWidget m_main;
    SystemSetting* m_page = nullptr;
};

int main(int argc, char** argv)
{
    // The display comes first because Qt connects to it while QApplication is built, and the
    // platform variable is read then too. The test object holds a widget, so it can only follow
    // the application.
    OpenboxDisplay display;
    g_display = &display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestUpdateDialogueWm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_updatedialogue_wm_x11.moc"
