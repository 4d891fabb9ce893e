// The software settings page: language, start with the system, the log
// switch and the log upload against the fake maker service.
#include "base/inifileinf.h"
#include "base/options.h"
#include "base/servicesettings.h"
#include "platform/system/autostart.h"
#include "platform/system/machineid.h"
#include "tests/fakes/maker/fakelogupload.h"
#include "tests/support/curltestenv.h"
#include "tests/support/logcapture.h"
#include "tests/support/optionfile.h"
#include "ui/aiwindow.h"
#include "ui/systemsetting.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"
#include "widgets/el/switch.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Counts the language changes a window is told of.
class LanguageWatcher : public QWidget
{
public:
    int changes = 0;

protected:
    // Qt sends LanguageChange when a translator is installed or removed, so a page that swapped
    // several one by one would raise the count more than once for a single choice.
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(e);
    }
};

// Written to the machine-id file the program is pointed at, and used again in deviceId() to work
// out the expected id.
const char kMachineId[] = "00112233445566778899aabbccddeeff";

// Replaces what the file held; the data is on disk on return, since f closes as it goes out of
// scope. A failed open returns from here alone, with the test marked as failed.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

// Runs the page with program, work and configuration directories of its own and one fake upload
// service for all tests. initTestCase() sets up what is shared. init() runs before every test and
// every data row and puts back the options, the service's behaviour, the log file and the
// recording, so no row depends on the one before.
class TestSystemSetting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        QVERIFY(m_work.isValid() && m_config.isValid());
        // The recording sound.pcm is looked for in the current directory, so the tests place it in
        // m_work.
        QDir::setCurrent(m_work.path());
        // The autostart entry is written below this directory, which keeps the tests away from the
        // user's own autostart folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        writeFile(m_work.filePath("machine-id"), kMachineId);
        platform::overrideMachineIdFiles({m_work.filePath("machine-id")});
        // Must exist before configure(true), which asks it for its addresses. Its certificate
        // comes from the authority in m_env.
        m_upload.reset(new FakeLogUpload(m_env.ca.serverConfiguration()));
        configure(true);
    }

    void init()
    {
        replaceOptions({});
        m_upload->setTokenMode(FakeLogUpload::TokenMode::Valid);
        m_upload->setUploadMode(FakeLogUpload::UploadMode::Valid);
        // Takes back the failure that a "recording fails" row has set.
        m_upload->failTokenFor(QString());
        QFile::remove(m_work.filePath("sound.pcm"));
        // Written anew each time because a "no log file" row deletes it.
        writeFile(m_env.home.filePath("Log.txt"), "[2024-01-01] line one\r\nline two\r\n");
    }

    void translationLocale_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileLocale");
        QTest::addColumn<QString>("listenLang");
        QTest::addColumn<QString>("country");
        // Qt's own "Save" button: in the interface language, or in English
        // where Qt has no texts of that language.
        QTest::addColumn<QString>("qtSave");
        QTest::newRow("中文") << 0 << "zh_CN" << "zh_CN" << "zh_cn" << "cn" << "保存";
        QTest::newRow("English") << 1 << "en_US" << "en_US" << "en" << "en" << "Save";
        QTest::newRow("Indonesia") << 2 << "id_ID" << "id_ID" << "id_ID" << "id" << "Save";
        QTest::newRow("한국어") << 3 << "ko_KR" << "ko_KR" << "ko_kr" << "ko" << "저장";
        // The file's locale can differ from the stored name: zh_HK loads zh_Hant. It also listens
        // in a language of its own but shares the country with zh_CN.
        QTest::newRow("中文繁體") << 4 << "zh_HK" << "zh_Hant" << "zh_cn_taiwan_traditional" << "cn" << "儲存";
        QTest::newRow("日本語") << 5 << "ja_JP" << "ja_JP" << "ja_jp" << "ja" << "保存";
        // Vietnamese and Spanish have translated labels but fall back to "en" for listening and
        // country.
        QTest::newRow("Tiếng Việt") << 6 << "vi_VN" << "vi" << "en" << "en" << "Save";
        QTest::newRow("Español") << 7 << "es_ES" << "es_ES" << "en" << "en" << "Guardar";
        QTest::newRow("Русский") << 8 << "ru_RU" << "ru_RU" << "ru_ru" << "ru" << "Сохранить";
    }
    void translationLocale()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, fileLocale);
        QFETCH(QString, listenLang);
        QFETCH(QString, country);
        QCOMPARE(SystemSetting::translationLocaleFor(name), fileLocale);
        SystemSetting page;
        // The box shows each language's own name and carries the stored option value as item data.
        QCOMPARE(page.languageBox()->itemData(index).toString(), name);
        // The box has to change for the page to act, so it first moves to another entry; index 0
        // would otherwise already be current on a fresh page.
        page.languageBox()->setCurrentIndex(index == 0 ? 1 : 0);
        page.languageBox()->setCurrentIndex(index);
        QCOMPARE(IniFileInf::getValue(OptionKey::sysLang), name);
        // The language defaults follow the same reduction as at start-up.
        QCOMPARE(IniFileInf::getValue(OptionKey::listenLang), listenLang);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("country")), country);
        // Every language but the source texts' own shows translated labels.
        auto* title = page.findChild<QLabel*>();
        QVERIFY(title);
        // The source texts are Chinese, so at index 0 the button must still read as in the source
        // and at every other index it must not.
        const bool translated = page.checkUpdateButton()->text() != QStringLiteral("检查更新");
        QCOMPARE(translated, index != 0);
        // QTEST compares with the row's qtSave column directly. The text belongs to Qt, so this
        // shows that Qt's own translation is loaded along with the program's.
        QTEST(QCoreApplication::translate("QPlatformTheme", "Save"), "qtSave");
        // Each row says what it is: no two labels read the same.
        QStringList texts;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        // Keeps the check below from passing on a page where hardly any label was found.
        QVERIFY(texts.size() >= 9);
        for (const QString& text : texts)
            QVERIFY2(texts.count(text) == 1, qPrintable(text));
    }

    // One language change tells every window once, at once: shown or
    // hidden, and the AI window's page hears "retranslateUi" once.
    void languageChangeTellsEachWindowOnce()
    {
        SystemSetting page;
        LanguageWatcher shown, hidden;
        shown.show();
        AiWindow ai;
        LogCapture log;
        // The page's messages are counted in the captured log: the number of matching lines since
        // the capture began, so it grows by one for each language change.
        const auto heard = [&log] {
            return log.lines().filter(QStringLiteral("AiWindow::sendEvent \"retranslateUi\"")).size();
        };
        page.languageBox()->setCurrentIndex(1);
        // Checked before any event is processed, so the windows must have been told within the
        // call itself.
        QCOMPARE(shown.changes, 1);
        QCOMPARE(hidden.changes, 1);
        QCOMPARE(heard(), 1);
        page.languageBox()->setCurrentIndex(5);
        QCOMPARE(heard(), 2);
        // A second notice still waiting in the event queue would be delivered here and raise the
        // counts, so they are compared again afterwards.
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(shown.changes, 2);
        QCOMPARE(hidden.changes, 2);
        QCOMPARE(heard(), 2);
        // init() resets the stored options but not the language in use, so the box goes back to
        // the first entry.
        page.languageBox()->setCurrentIndex(0);
    }

    void initialLanguage_data()
    {
        QTest::addColumn<QString>("sysLang");
        QTest::addColumn<int>("index");
        // Only zh_HK selects the traditional entry; zh_TW starts with the first one, as do an
        // empty and an unknown name. The short "ja" is enough to find Japanese.
        QTest::newRow("zh_TW") << "zh_TW" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("zh_HK") << "zh_HK" << 4;
        QTest::newRow("ja_JP") << "ja_JP" << 5;
        QTest::newRow("ja") << "ja" << 5;
        QTest::newRow("ru_RU") << "ru_RU" << 8;
        QTest::newRow("not a language") << "klingon" << 0;
    }
    void initialLanguage()
    {
        QFETCH(QString, sysLang);
        QFETCH(int, index);
        // Stored before the page is built, because the page picks its entry while being
        // constructed.
        replaceOptions({{OptionKey::sysLang, sysLang}});
        SystemSetting page;
        QCOMPARE(page.languageBox()->currentIndex(), index);
        // Building the page writes no option.
        QCOMPARE(IniFileInf::getValue(OptionKey::sysLang), sysLang);
        // Setting the box during construction must not count as a choice by the user, which would
        // store the language defaults as well.
        QVERIFY(IniFileInf::getValue(OptionKey::listenLang).isEmpty());
    }

    void bootUp()
    {
        SystemSetting page;
        // The entry is named after the executable, up to the first dot in its file name.
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
        const QString entry = platform::autostartEntryPath(name);
        // Stops the test before the first click if the entry would land outside the test's own
        // configuration directory.
        QVERIFY(entry.startsWith(m_config.path()));
        QTest::mouseClick(page.bootUpSwitch(), Qt::LeftButton);
        QVERIFY(page.bootUpSwitch()->isChecked());
        QCOMPARE(IniFileInf::getValue(OptionKey::bootUp), QStringLiteral("1"));
        QCOMPARE(platform::autostartValue(name), QCoreApplication::applicationFilePath());
        // The program runs with TAVRIK_HOME: the entry starts it with the same.
        QCOMPARE(execLine(entry), "env " + quoted("TAVRIK_HOME=" + m_env.home.path()) + " "
                                      + quoted(QCoreApplication::applicationFilePath()));
        // Already there: not written again.
        {
            // The appended line is a marker: it survives setBootUp(true) only if an entry that is
            // already right is left alone.
            QFile f(entry);
            QVERIFY(f.open(QIODevice::Append));
            f.write("# kept\n");
        }
        page.setBootUp(true);
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("# kept\n"));
        f.close();
        // Switching off deletes the entry instead of marking it disabled, and stores "0".
        QTest::mouseClick(page.bootUpSwitch(), Qt::LeftButton);
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(IniFileInf::getValue(OptionKey::bootUp), QStringLiteral("0"));

        // An entry without the program directory (or with another one) is
        // written again.
        QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
        // This entry starts the right program but does not set TAVRIK_HOME, so a check for the
        // file or the program path alone would wrongly keep it.
        writeFile(entry, ("[Desktop Entry]\nType=Application\nExec=" + quoted(QCoreApplication::applicationFilePath())
                          + "\n").toUtf8());
        page.setBootUp(true);
        QCOMPARE(execLine(entry), "env " + quoted("TAVRIK_HOME=" + m_env.home.path()) + " "
                                      + quoted(QCoreApplication::applicationFilePath()));
        // Without TAVRIK_HOME the entry starts the program alone.
        const QByteArray home = qgetenv("TAVRIK_HOME");
        // The variable is missing only during the call and is put back before the comparison,
        // which returns from the test if it fails.
        qunsetenv("TAVRIK_HOME");
        page.setBootUp(true);
        qputenv("TAVRIK_HOME", home);
        QCOMPARE(execLine(entry), quoted(QCoreApplication::applicationFilePath()));
        page.setBootUp(false);
    }

    // A hidden update dialog opens over the window of the page, whole on
    // the screen.
    void updateDialogOpensOverTheWindow_data()
    {
        QTest::addColumn<QRect>("window"); // on the 800 x 600 offscreen screen
        QTest::addColumn<QPoint>("placed");
        // The dialog is 300 x 230: centred over the window, or as near as
        // the screen allows.
        QTest::newRow("inside") << QRect(250, 150, 500, 400) << QPoint(350, 235);
        // Centring would give (600, 435), ending at 900 and 665. The screen ends at 800 and 600,
        // so the dialog moves back to 800 - 300 = 500 and 600 - 230 = 370.
        QTest::newRow("partly off the screen") << QRect(500, 350, 500, 400) << QPoint(500, 370);
    }
    void updateDialogOpensOverTheWindow()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, placed);
        QWidget main;
        auto* page = new SystemSetting(&main);
        // The page is much smaller than its window, so a dialog centred over the page instead
        // would miss the expected place. main owns the page and deletes it.
        page->resize(200, 100);
        main.setGeometry(window);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::mouseClick(page->checkUpdateButton(), Qt::LeftButton);
        // The page gives no access to its dialog, so it is found by object name among the
        // top-level widgets.
        QWidget* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "UpdateDialogue")
                dialog = w;
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->frameGeometry().topLeft(), placed);
        QVERIFY(main.screen()->availableGeometry().contains(dialog->frameGeometry()));
        dialog->close();
    }

    void bootUpNotWritable()
    {
        QTemporaryDir other;
        // A plain file stands where the autostart folder belongs, so the folder cannot be made
        // whatever rights the test runs with.
        writeFile(other.filePath("autostart"), "not a folder");
        qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
        SystemSetting page;
        // Hides the expected warning and also requires it: the test fails if the message never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, "boot up failed");
        QTest::mouseClick(page.bootUpSwitch(), Qt::LeftButton);
        // Put back straight after the click, before a failing check could return and leave the
        // next tests with the wrong directory.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The switch shows what is stored; nothing was stored.
        QVERIFY(!page.bootUpSwitch()->isChecked());
        QVERIFY(IniFileInf::getValue(OptionKey::bootUp).isEmpty());
    }

    void logSwitch()
    {
        SystemSetting page;
        // Each click has to store the new state and send one signal that carries it.
        QSignalSpy spy(&page, &SystemSetting::logSwitchSign);
        QTest::mouseClick(page.logSwitchButton(), Qt::LeftButton);
        QCOMPARE(IniFileInf::getValue(OptionKey::isLog), QStringLiteral("1"));
        QTest::mouseClick(page.logSwitchButton(), Qt::LeftButton);
        QCOMPARE(IniFileInf::getValue(OptionKey::isLog), QStringLiteral("0"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    void deviceId_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("id"); // "uuid": the machine's id
        QTest::newRow("serial") << "SN0042" << "SN0042";
        QTest::newRow("unknown serial") << "unknown" << "uuid";
        QTest::newRow("empty serial") << "" << "uuid";
        // Each character of "/../" becomes one underscore, hence four in a row, and so do "&" and
        // "=". The id remains a single folder name in the upload path.
        QTest::newRow("path characters") << "a/../b&c=d" << "a____b_c_d";
    }
    void deviceId()
    {
        QFETCH(QString, serial);
        QFETCH(QString, id);
        // An empty serial and the word "unknown" do not tell devices apart, so both give way to
        // the id derived from the machine.
        const QString uuid = platform::machineUuidFrom(kMachineId);
        QCOMPARE(SystemSetting::deviceIdFor(serial), id == "uuid" ? uuid : id);
    }

    void logUpload_data()
    {
        QTest::addColumn<bool>("logFile");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<int>("tokenMode");
        QTest::addColumn<int>("uploadMode");
        QTest::addColumn<bool>("failRecording");
        // The code given to uploadResultText(): 0 for success, 1 for a failed upload, 2 for a
        // missing log file.
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("uploaded"); // files whose upload was accepted
        using T = FakeLogUpload::TokenMode;
        using U = FakeLogUpload::UploadMode;
        const QStringList log{"Log.txt"};
        QTest::newRow("log only") << true << false << false << int(T::Valid) << int(U::Valid) << false << 0 << log;
        QTest::newRow("recording, not agreed")
            << true << true << false << int(T::Valid) << int(U::Valid) << false << 0 << log;
        QTest::newRow("recording, agreed") << true << true << true << int(T::Valid) << int(U::Valid) << false << 0
                                           << QStringList{"Log.txt", "sound.pcm"};
        // Only the log decides the result: the recording is refused here and the page still
        // reports success.
        QTest::newRow("recording fails") << true << true << true << int(T::Valid) << int(U::Valid) << true << 0
                                         << log;
        QTest::newRow("no log file") << false << false << false << int(T::Valid) << int(U::Valid) << false << 2
                                     << QStringList();
        QTest::newRow("token not JSON") << true << false << false << int(T::NotJson) << int(U::Valid) << false << 1
                                        << QStringList();
        QTest::newRow("token missing") << true << false << false << int(T::NoToken) << int(U::Valid) << false << 1
                                       << QStringList();
        // In this row and the next the file does reach the service, but its reply cannot be used,
        // so nothing counts as accepted.
        QTest::newRow("upload not JSON") << true << false << false << int(T::Valid) << int(U::NotJson) << false
                                         << 1 << QStringList();
        QTest::newRow("upload without hash") << true << false << false << int(T::Valid) << int(U::NoHash) << false
                                             << 1 << QStringList();
    }
    void logUpload()
    {
        QFETCH(bool, logFile);
        QFETCH(bool, recording);
        QFETCH(bool, consent);
        QFETCH(int, tokenMode);
        QFETCH(int, uploadMode);
        QFETCH(bool, failRecording);
        QFETCH(int, result);
        QFETCH(QStringList, uploaded);
        // init() has just written the log, so the row without one removes it again.
        if (!logFile)
            QFile::remove(m_env.home.filePath("Log.txt"));
        if (recording)
            writeFile(m_work.filePath("sound.pcm"), QByteArray(320, '\x01'));
        m_upload->setTokenMode(FakeLogUpload::TokenMode(tokenMode));
        m_upload->setUploadMode(FakeLogUpload::UploadMode(uploadMode));
        if (failRecording)
            m_upload->failTokenFor("sound.pcm");
        // The service is shared and keeps its requests from earlier rows; only those after this
        // count belong to this one.
        const int before = m_upload->uploads().size();

        SystemSetting page;
        page.setDeviceInfo("SN0042", "1.2.3");
        int asked = 0;
        // Both prompts are replaced by functions, so no box waits for a user. The first counts how
        // often consent is asked, the second keeps title and text.
        page.setConsentPrompt([&](QWidget*) { ++asked; return consent; });
        QStringList shown;
        page.setResultPrompt([&](const QString& title, const QString& text) { shown << title << text; });
        QTest::mouseClick(page.logUploadButton(), Qt::LeftButton);
        // Consent is asked during the click, and only when there is a recording to ask about.
        QCOMPARE(asked, recording ? 1 : 0);
        // The upload is still running after the click. The button stays disabled until the result
        // is shown, so a second upload cannot be started meanwhile.
        QVERIFY(!page.logUploadButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        QVERIFY(page.logUploadButton()->isEnabled());
        // Entry 0 is the title and entry 1 the text of the first result.
        QCOMPARE(shown.value(1), SystemSetting::uploadResultText(result));

        const QList<FakeLogUpload::Upload> all = m_upload->uploads().mid(before);
        QStringList accepted;
        // Files are sorted by day and device, for example upload/log/20240131/SN0042/ for 31
        // January 2024.
        const QString folder = "upload/log/" + QDate::currentDate().toString("yyyyMMdd") + "/SN0042/";
        for (const auto& u : all) {
            QCOMPARE(u.form.queryItemValue("path", QUrl::FullyDecoded), folder);
            // A request without parts is the one for a token. It names the folder too, so the path
            // is checked above for both kinds.
            if (u.parts.isEmpty())
                continue;
            QCOMPARE(u.parts.size(), 3);
            QCOMPARE(u.parts.at(0).name, QByteArray("token"));
            QCOMPARE(u.parts.at(1).name, QByteArray("file"));
            QCOMPARE(u.parts.at(2).name, QByteArray("key"));
            const QString file = u.form.queryItemValue("filename", QUrl::FullyDecoded);
            QCOMPARE(QString::fromLatin1(u.parts.at(1).fileName), file);
            // The log lies in the program directory and the recording in the current one.
            QFile local(file == "Log.txt" ? m_env.home.filePath("Log.txt") : m_work.filePath(file));
            QVERIFY(local.open(QIODevice::ReadOnly));
            // The file must arrive byte for byte, including the log's mixed line ends.
            QCOMPARE(u.parts.at(1).data, local.readAll());
            if (uploadMode == int(FakeLogUpload::UploadMode::Valid))
                accepted << file;
        }
        // The order counts as well: the log goes first and the recording after it.
        QCOMPARE(accepted, uploaded);
        // The recording never travels without consent.
        for (const auto& u : all)
            if (!consent)
                QVERIFY(u.form.queryItemValue("filename") != "sound.pcm");
    }

    void notConfigured()
    {
        // Without service addresses the upload must report failure and not try some other server.
        // logUpload() is called directly here and gives its result as the return value.
        configure(false);
        QCOMPARE(SystemSetting::logUpload("SN1", false), int(SystemSetting::UploadFailed));
        configure(true);
    }

    void resultText_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "上传成功\n";
        QTest::newRow("1") << 1 << "上传失败\nThe server is busy. Please try again later.";
        QTest::newRow("2") << 2 << "上传失败\nNo log file was detected.";
        // A code without a text of its own still reads as a failure, with a general reason on the
        // second line.
        QTest::newRow("7") << 7 << "上传失败\nUnknow Error";
    }
    void resultText()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        QCOMPARE(SystemSetting::uploadResultText(result), text);
    }

private:
    // Adds the quotes but escapes nothing, which is enough for paths without quotes or
    // backslashes.
    static QString quoted(const QString& text) { return '"' + text + '"'; }
    // The Exec value of a desktop entry.
    static QString execLine(const QString& entry)
    {
        // A missing file or one without an Exec line gives an empty text, so the caller's
        // comparison fails and shows what it expected.
        QFile f(entry);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
            if (line.startsWith("Exec="))
                return line.mid(5);
        return QString();
    }

    // Writes the service settings anew, with the fake's addresses or with none. The old file goes
    // first, so nothing of an earlier setting is left. Switching on needs m_upload.
    void configure(bool on)
    {
        QFile::remove(m_env.home.filePath("service.ini"));
        QMap<QString, QString> values;
        if (on)
            values = {{"maker/adminServer", m_upload->origin()}, {"maker/uploadUrl", m_upload->uploadUrl()}};
        m_env.ca.writeServiceIni(m_env.home.path(), values);
    }

    // Members are destroyed in reverse order: the fake service goes first, while the directories
    // and the certificate authority it was built from still exist.
    CurlTestEnv m_env;
    QTemporaryDir m_work;
    QTemporaryDir m_config;
    std::unique_ptr<FakeLogUpload> m_upload;
};

QTEST_MAIN(TestSystemSetting)
#include "test_systemsetting.moc"
