// The key settings page and its key dialogs against the virtual receiver,
// with pictures of the page and each dialog in <build>/screenshots/.
#include "base/inifileinf.h"
#include "base/options.h"
#include "device/mousedevice.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/optionfile.h"
#include "ui/keyfunctiondialogs.h"
#include "ui/setting.h"
#include "widgets/anim/loadinganim.h"
#include "widgets/el/awesome.h"
#include "widgets/el/checkbox.h"
#include "widgets/el/input.h"

#include <QDir>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Runs the Setting page and its dialogs on a MouseDevice whose receiver is a fake one in the same
// program. A test that connects first gives the fake its model and state as text, then builds the
// device with this timing and a page on top of it, calls connect() and waits with QTRY until the
// page or device has caught up. Results are read from three places: the stored Options, the
// device's key modes and the fake's own stats. Options and the flag files in the temporary home
// are shared by the tests, so init clears both each time.
MouseDevice::Timing fastTiming()
{
    MouseDevice::Timing t;
    t.answer = 800;
    t.battery = 300;
    t.batteryVoltage = 100;
    t.followUp = 10;
    t.arrival = 10;
    return t;
}
} // namespace

class TestKeySettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // The copies below need TAVRIK_SOURCE_DIR. When it is unset the paths begin at the root
        // directory and the first copy fails the setup.
        const QString src = QString::fromLocal8Bit(qgetenv("TAVRIK_SOURCE_DIR"));
        const QString bin = QString::fromLocal8Bit(qgetenv("TAVRIK_BINARY_DIR"));
        m_shots = (bin.isEmpty() ? QDir::currentPath() : bin) + "/screenshots";
        QVERIFY(QDir().mkpath(m_shots));
        QVERIFY(QDir().mkpath(m_home.path() + "/device"));
        // The page looks for key tables and pictures in the home's device folder. The files lie
        // flat there: resources/images/device/K518-1.png becomes device/K518-1.png. QFile::copy
        // does not overwrite, so this relies on a fresh home.
        for (const QString& f : {QString("resources/device/ZE08defaultkey.json"),
                                 QString("resources/device/K518defaultkey.json"),
                                 QString("resources/images/device/ZE08-1.png"),
                                 QString("resources/images/device/K518-1.png")})
            QVERIFY(QFile::copy(src + "/" + f, m_home.path() + "/device/" + QFileInfo(f).fileName()));
    }
    void init()
    {
        // A flag file marks a model whose first-run defaults have been dealt with. One left by an
        // earlier row would keep the next connection of that model from counting as a first run.
        replaceOptions({});
        for (const QString& flag : QDir(m_home.path() + "/device").entryList({"*.flag"}))
            QFile::remove(m_home.path() + "/device/" + flag);
    }

    // A mouse of each kind connects: tiles, DPI list, default functions and
    // press modes follow its key table and the options written from it.
    void connectedModel_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("dpis");
        QTest::addColumn<QList<int>>("modes");   // keys 130, 129, 131
        QTest::addColumn<QString>("aas");
        QTest::addColumn<QString>("customIcon");   // of the custom key's dialog
        // Both models show four of the five tiles: K518 has the custom key and no assistant key,
        // ZE08 the reverse.
        QTest::newRow("K518") << "WyK518" << QStringList{"voice", "translation", "wheel", "custom"}
                              << QStringList{"800", "1200", "1600", "2400", "4000"} << QList<int>{0, 1, 1}
                              << "aiocrkey" << ":/resources/icons/icon_Mkey.png";
        // A fresh install: the table's "noOp" defaults give press mode 0.
        QTest::newRow("ZE08") << "JovZE08" << QStringList{"voice", "translation", "assistant", "wheel"}
                              << QStringList{"800", "1000", "1300", "1600"} << QList<int>{0, 0, 0} << "noOp"
                              << ":/resources/icons/icon_Akey.png";
    }
    void connectedModel()
    {
        QFETCH(QString, product);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, dpis);
        QFETCH(QList<int>, modes);
        QFETCH(QString, aas);
        QFETCH(QString, customIcon);
        // The DPI starts at 2400 and the wheel at 0, values the test later moves away from, so a
        // match with 1600, 800 or 1 shows that the choice really arrived.
        fakereceiver::configureFromText(("model=" + product + "\nlink=4\ndpi=2400\nwheel=0").toStdString());
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.setTiming(fastTiming());
        // The page keeps using the device, so it is declared after it and is destroyed first. It
        // is also built before connect(), so that it hears the first report.
        Setting page(&mouse);
        page.resize(760, 520);
        page.show();
        mouse.connect();
        QTRY_VERIFY(page.keyPanel()->isVisible());
        QVERIFY(!page.disconnectedPanel()->isVisible());
        const QMap<QString, IconButton*> all = {{"voice", page.voiceTile()},
                                                {"translation", page.translationTile()},
                                                {"assistant", page.assistantTile()},
                                                {"wheel", page.wheelTile()},
                                                {"custom", page.customTile()}};
        // Compares in both directions: a listed tile must be visible and an unlisted one hidden.
        // The key names the tile in a failure.
        for (auto it = all.begin(); it != all.end(); ++it)
            QVERIFY2(it.value()->isVisible() == tiles.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(Setting::dpiList(), dpis);
        QCOMPARE((QList<int>{mouse.keyMode(130), mouse.keyMode(129), mouse.keyMode(131)}), modes);
        QCOMPARE(Options::get(OptionKey::assistantShort), aas);
        QCOMPARE(Options::get(OptionKey::voiceLong), QStringLiteral("voiceInput"));
        // One model is enough for the picture of the page.
        if (product == "WyK518") {
            QCOMPARE(page.translationTile()->textLabel()->text(), QStringLiteral("AI键"));
            QTest::qWait(100);
            QVERIFY(page.grab().save(m_shots + "/key-settings.png"));
        }

        // The user's DPI reaches the mouse; an information report that comes
        // before the mouse's answer shows the old value but sends nothing.
        page.dpiSelector()->setCurrentText(QStringLiteral("1600"));
        // The device's value changes when the mouse has answered, not when the selector is set,
        // hence the wait.
        QTRY_COMPARE(int(mouse.dpi()), 1600);
        page.dpiSelector()->setCurrentText(QStringLiteral("800"));
        // Called without returning to the event loop, while the device still holds 1600. The
        // selector goes back from 800 to 1600, and this change must not be taken for a choice by
        // the user and sent.
        page.onDeviceInfo();
        QCOMPARE(page.dpiSelector()->currentText(), QStringLiteral("1600"));
        QTRY_COMPARE(int(mouse.dpi()), 800);
        // A wrongly sent 1600 would reach the receiver a little later than the 800, so it is given
        // time to arrive before the receiver's value is read.
        QTest::qWait(100);
        QCOMPARE(fakereceiver::stats().dpi, 800);
        // The slots run inside the emit, so the selector can be checked at once.
        emit mouse.onInfoData();
        QCOMPARE(page.dpiSelector()->currentText(), QStringLiteral("800"));

        // The key dialogs, made when first opened, show the model's state.
        QCOMPARE(page.customDialog()->iconLabel()->pixmap(Qt::ReturnByValue).toImage(),
                 QIcon(customIcon).pixmap(30, 30).toImage());

        // The wheel dialog sends its choice and follows the mouse's answer.
        WheelSetting* wheel = page.wheelDialog();
        QTRY_VERIFY(wheel->closedButton()->isChecked());
        QTest::mouseClick(wheel->openButton(), Qt::LeftButton);
        // The option is written during the click itself, while the receiver gets the command later
        // and has to be waited for.
        QCOMPARE(Options::get(OptionKey::wheelWeb), QStringLiteral("1"));
        QTRY_COMPARE(fakereceiver::stats().wheel, 1);
        mouse.shutdown();
    }

    // Reconnecting the same model rewrites nothing; options already chosen
    // survive a new model unless its first-run flag is new.
    void sameModelKeepsOptions()
    {
        fakereceiver::configureFromText("model=JovZE08\nlink=4\ndpi=800");
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.setTiming(fastTiming());
        // Opening for writing creates the empty flag file, and the temporary QFile closes it at
        // the end of the statement. With the flag there, ZE08 does not count as new and the
        // options below survive the connection.
        QVERIFY(QFile(m_home.path() + "/device/ZE08.flag").open(QIODevice::WriteOnly));
        replaceOptions({{"tks", "enter"}, {"tkl", "translationKey"}});
        Setting page(&mouse);
        mouse.connect();
        QTRY_COMPARE(page.currentModel(), QStringLiteral("ZE08"));
        QCOMPARE(Options::get(OptionKey::translationShort), QStringLiteral("enter"));
        QCOMPARE(Options::get(OptionKey::voiceShort), QStringLiteral("noOp"));
        // Flags read when applied: tks bound, the others not.
        QCOMPARE((QList<int>{mouse.keyMode(130), mouse.keyMode(129), mouse.keyMode(131)}), (QList<int>{0, 1, 0}));
        // Stands for a change by the user after the model was set up. A second report from the
        // same model must not put an older value back.
        Options::set(OptionKey::translationShort, "pageUp");
        emit mouse.onInfoData();
        QCOMPARE(Options::get(OptionKey::translationShort), QStringLiteral("pageUp"));
        mouse.shutdown();
    }

    void keyModesByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("vks");
        QTest::addColumn<QString>("aas");
        QTest::addColumn<QList<int>>("modes");
        // On ZE08 a key's mode follows its option: vks is enter and gives 1, tks is noOp and gives
        // 0, aas is home and gives 1. An empty value counts as unbound, just like noOp.
        QTest::newRow("ZE08 bound") << "ZE08" << "JovZE08" << "enter" << "home" << QList<int>{1, 0, 1};
        QTest::newRow("ZE08 absent") << "ZE08" << "JovZE08" << "" << "" << QList<int>{0, 0, 0};
        QTest::newRow("ZE08 noOp") << "ZE08" << "JovZE08" << "noOp" << "noOp" << QList<int>{0, 0, 0};
        // The modes here come from the model: the voice key has 0 although vks is bound, and the
        // assistant key has 1 although aas is noOp.
        QTest::newRow("K260") << "K260" << "WyK260" << "enter" << "noOp" << QList<int>{0, 1, 1};
        QTest::newRow("BT5.2") << "BT5.2 MOUSE" << "WyBT5.2 Mouse" << "" << "" << QList<int>{0, 1, 1};
        // For this model the assistant option alone makes a difference: vks is enter in both of
        // its rows and the voice mode stays 0, while aas moves the last mode between 1 and 0.
        QTest::newRow("other bound") << "QZ022" << "HbQZ022" << "enter" << "enter" << QList<int>{0, 0, 1};
        QTest::newRow("other absent") << "QZ022" << "HbQZ022" << "enter" << "" << QList<int>{0, 0, 0};
    }
    void keyModesByModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, product);
        QFETCH(QString, vks);
        QFETCH(QString, aas);
        QFETCH(QList<int>, modes);
        // tks is noOp in all rows, so a translation mode of 1 can come from the model alone.
        replaceOptions({{"vks", vks}, {"aas", aas}, {"tks", "noOp"}});
        // Needs neither a device nor a page: the modes are worked out from the two names and the
        // stored options.
        const Setting::KeyModes m = Setting::keyModesFor(model, product);
        QCOMPARE((QList<int>{m.voice, m.translation, m.assistant}), modes);
    }

    // The mouse's model text never leaves the device folder.
    void modelPathsStayInDeviceFolder_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("parent") << "../../etc/x";
        QTest::newRow("absolute") << "/tmp/x";
        QTest::newRow("backslash") << "..\\..\\x";
    }
    void modelPathsStayInDeviceFolder()
    {
        QFETCH(QString, model);
        const QString dir = QDir::cleanPath(m_home.path() + "/device");
        // cleanPath resolves each ".." first, so the comparison is about where the path really
        // leads. The file must lie directly in the device folder, not in a folder beneath it.
        for (const QString& p : {Setting::defaultKeysPath(model, ""), Setting::pictureFile(model)})
            QCOMPARE(QFileInfo(QDir::cleanPath(p)).absolutePath(), dir);
        // A model without a key table gives an empty result, not an error.
        QVERIFY(Setting::loadDefaultKeys(model, "").isEmpty());
    }

    // While no mouse has reported, the key panel is not built; the first
    // report builds it and sets the model up.
    void keyPanelWaitsForTheMouse()
    {
        fakereceiver::configureFromText("model=WyK518\nlink=4\ndpi=800");
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.setTiming(fastTiming());
        Setting page(&mouse);
        // State 0 is the disconnected one. It is passed in by hand, as connect() has not been
        // called yet.
        page.onConnectState(LinkState(0));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.disconnectedPanel()->isVisible());
        // The accessors return null until the panel is built, so code that may run before the
        // first report has to check them.
        QVERIFY(!page.voiceTile() && !page.dpiSelector() && !page.keyPicture());
        mouse.connect();
        QTRY_VERIFY(page.keyPanel()->isVisible());
        // The tile is created while the page is already on screen, so it has to be shown
        // explicitly or with its panel. Being built is not enough.
        QVERIFY(page.voiceTile()->isVisible());
        QCOMPARE(page.currentModel(), QStringLiteral("K518"));
        QCOMPARE(page.dpiSelector()->currentText(), QStringLiteral("800"));
        mouse.shutdown();
    }

    // Once the mouse has connected, the ripple behind the hidden
    // disconnected panel holds: its animation's timer would wake the
    // program sixty times a second for as long as it runs.
    void rippleHoldsOnceConnected()
    {
        fakereceiver::configureFromText("model=WyK518\nlink=4");
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.setTiming(fastTiming());
        Setting page(&mouse);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        mouse.connect();
        // connect() returns before the mouse's report has been handled, so the ripple still runs
        // here. This shows that the later stop is due to the report and that the animation had
        // been started at all.
        QCOMPARE(page.ripple()->animation()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(page.keyPanel()->isVisible());
        // Paused and stopped are both accepted, since neither keeps the timer going.
        QVERIFY(page.ripple()->animation()->state() != QAbstractAnimation::Running);
        mouse.shutdown();
    }

    void connectionStates()
    {
        // The page has to work without a device. The states are passed straight to its slot.
        Setting page(static_cast<MouseDevice*>(nullptr));
        page.show();
        // State -1 shows the ripple alone. State 0 below swaps it for the hint column and the
        // picture, and both states leave the key panel out of sight.
        page.onConnectState(LinkState(-1));
        QVERIFY(page.ripple()->isVisible() && !page.hintColumn()->isVisible() && !page.unlinkedPicture()->isVisible());
        page.onConnectState(LinkState(0));
        QVERIFY(!page.ripple()->isVisible() && page.hintColumn()->isVisible() && page.unlinkedPicture()->isVisible());
        QVERIFY(!page.keyPanel()->isVisible());
        QVERIFY(page.grab().save(m_shots + "/key-settings-disconnected.png"));
    }

    // Typing a combination binds it; clearing it binds the list entry again.
    void shortcutField()
    {
        // The device is never connected here. The dialog sets key modes on the object, and they
        // can be read back without a receiver.
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        VoiceTraAssSetting d(OptionKey::voiceShort, OptionKey::voiceLong, OptionKey::voiceShortIndex,
                             OptionKey::voiceLongIndex, &mouse);
        d.custShow();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        ShortcutLineEdit* field = d.shortcutField();
        // A modifier by itself is not a combination yet, so nothing may appear in the field.
        QTest::keyClick(field, Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(field->text().isEmpty());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("Ctrl+Shift+A"));
        QCOMPARE(Options::get(OptionKey::voiceShort), QStringLiteral("Ctrl+Shift+A"));
        // Binding the short press also switches key 130 to mode 1. Option and mode have to change
        // together, here and when the field is cleared.
        QCOMPARE(mouse.keyMode(130), 1);
        QVERIFY(d.grab().save(m_shots + "/key-dialog-voice.png"));
        // Backspace empties the field instead of being recorded as a shortcut. The list stands at
        // its first entry, so the option falls back to noOp and the mode to 0.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(Options::get(OptionKey::voiceShort), QStringLiteral("noOp"));
        QCOMPARE(mouse.keyMode(130), 0);

        // Shown again with a bound sequence: the field and the mode come back.
        Options::set(OptionKey::voiceShort, "Ctrl+K, Ctrl+S");
        // The option and the mode are changed behind the dialog's back. With the mode at 0, the 1
        // expected below can come from custShow alone, which reads the option again. The text is a
        // sequence of two combinations and must return whole.
        mouse.setKeyMode(130, 0);
        d.custShow();
        QCOMPARE(field->text(), QStringLiteral("Ctrl+K, Ctrl+S"));
        QCOMPARE(mouse.keyMode(130), 1);
    }

    void shortList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mode");
        // The first entry means no choice: it stores noOp and gives mode 0. The other entries
        // tested bind a function and give mode 1.
        QTest::newRow("请选择") << 0 << "noOp" << 0;
        QTest::newRow("回车") << 1 << "enter" << 1;
        QTest::newRow("显示桌面") << 7 << "home" << 1;
    }
    void shortList()
    {
        QFETCH(int, index);
        QFETCH(QString, value);
        QFETCH(int, mode);
        // pageDown is none of the values in the rows, so choosing the row's index is a real
        // change. A combo box emits no change signal when the index stays the same.
        replaceOptions({{"aas", "pageDown"}});
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        // Starts key 131 at the opposite of the expected mode, 1 for the noOp row and 0 for the
        // others, so the expected value cannot be just the starting one.
        mouse.setKeyMode(131, 1 - mode);
        VoiceTraAssSetting d(OptionKey::assistantShort, OptionKey::assistantLong, OptionKey::assistantShortIndex,
                             OptionKey::assistantLongIndex, &mouse);
        QCOMPARE(d.shortSelector()->currentData().toString(), QStringLiteral("pageDown"));
        d.custShow();
        d.shortSelector()->setCurrentIndex(index);
        QCOMPARE(Options::get(OptionKey::assistantShort), value);
        // The list position is stored beside the value, as text: choosing entry 7 stores home and
        // 7.
        QCOMPARE(Options::get(OptionKey::assistantShortIndex), QString::number(index));
        QCOMPARE(mouse.keyMode(131), mode);
        d.longSelector()->setCurrentIndex(4);
        QCOMPARE(Options::get(OptionKey::assistantLong), QStringLiteral("aiGpt"));
        // The mode depends on the short press alone. Binding the long press must leave it as it
        // was.
        QCOMPARE(mouse.keyMode(131), mode);
    }

    // A key sequence whose text looks like a keyword in another case is
    // no list entry.
    void listMatchIsExact()
    {
        // Home is the text of a key sequence and home is a list keyword. The stored index 3
        // disagrees with the text on purpose: the text must win and must not be overwritten when
        // the dialog is shown.
        replaceOptions({{"tks", "Home"}, {"tksIndex", "3"}});
        // A null device is allowed; the dialog then works on the options alone.
        VoiceTraAssSetting d(OptionKey::translationShort, OptionKey::translationLong,
                             OptionKey::translationShortIndex, OptionKey::translationLongIndex, nullptr);
        d.custShow();
        QCOMPARE(d.shortcutField()->text(), QStringLiteral("Home"));
        QCOMPARE(Options::get(OptionKey::translationShort), QStringLiteral("Home"));
        d.hide();
    }

    void customKey()
    {
        replaceOptions({{"aas", "voiceInput"}, {"aal", "translationKey"}, {"akeyurl", "example.com"}});
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        AKeySetting d(&mouse);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // voiceInput is stored as the short function but is none of the short choices, so no
        // button may be checked. The long function translationKey is the third long choice, index
        // 2.
        for (el::Radio* r : d.shortButtons())
            QVERIFY(!r->isChecked());
        QVERIFY(d.longButtons().at(2)->isChecked());
        QCOMPARE(d.addressField()->text(), QStringLiteral("example.com"));
        QVERIFY(d.grab().save(m_shots + "/key-dialog-custom.png"));
        QTest::mouseClick(d.shortButtons().at(1), Qt::LeftButton);
        QCOMPARE(Options::get(OptionKey::assistantShort), QStringLiteral("enter"));
        // The custom key shares the assistant key's options and its number 131, so a click here
        // has the same effect as a choice in the assistant dialog.
        QCOMPARE(mouse.keyMode(131), 1);
        QTest::mouseClick(d.longButtons().at(0), Qt::LeftButton);
        QCOMPARE(Options::get(OptionKey::assistantLong), QStringLiteral("aiGpt"));
        d.addressField()->setText(QStringLiteral("https://example.org"));
        // The address is stored as soon as the text changes, without a confirming button.
        QCOMPARE(Options::get(OptionKey::aKeyUrl), QStringLiteral("https://example.org"));
    }

    void wheelDialogPicture()
    {
        // Built without a device, so nothing is asked of a mouse and the picture shows the
        // dialog's initial state.
        WheelSetting d(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.grab().save(m_shots + "/key-dialog-wheel.png"));
    }

private:
    // Removed with its contents when the test object is destroyed, so the copied tables and the
    // flags last for one run of the program.
    QTemporaryDir m_home;
    QString m_shots;
};

QTEST_MAIN(TestKeySettings)
#include "test_keysettings.moc"
