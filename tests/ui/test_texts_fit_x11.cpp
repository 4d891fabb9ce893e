// Every text of the main window's pages and dialogs fits its box, in each of
// the nine interface languages: the pages the navigation shows, with the
// mouse connected; the key dialogs; the language lists; the result dialog in
// each of its states; and the window's message boxes. A label or button whose
// text needs more room than it has fails its language's row. The pictures go
// to <build>/screenshots/texts/<language>_<name>.png for review.
#include "base/inifileinf.h"
#include "base/startup.h"
#include "device/mousedevice.h"
#include "dispatch/tradialogue.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/optionfile.h"
#include "tests/support/textfit.h"
#include "ui/keyfunctiondialogs.h"
#include "ui/mainwindow.h"
#include "ui/setting.h"
#include "ui/systemsetting.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"
#include "widgets/el/input.h"
#include "widgets/lang/languagelistwidget.h"
#include "widgets/lang/searchbutton.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

class TestTextsFitX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_shots;
    QTranslator m_startTranslator;
    std::unique_ptr<MainWindow> m_window;
    MouseDevice* m_mouse = nullptr;
    QString m_language;
    QStringList m_cut;

    void check(QWidget* w, const QString& name)
    {
        // Texts set by events handled here get their layouts before the
        // measure.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QString& c : textfit::cutTexts(w))
            m_cut << name + QStringLiteral(": ") + c;
        w->grab().save(m_shots + QStringLiteral("/%1_%2.png").arg(m_language, name));
    }

    void checkWindow(QWidget* w, const QString& name)
    {
        QVERIFY2(QTest::qWaitForWindowExposed(w), qPrintable(name));
        check(w, name);
    }

    // Runs what opens a modal box (at once or from the event loop), checks
    // the box and closes it.
    void checkModal(const QString& name, const std::function<void()>& open)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(30);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (seen || !box || !box->isVisible())
                return;
            seen = true;
            poll.stop();
            check(box, name);
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        });
        poll.start();
        open();
        QTRY_VERIFY2(seen, qPrintable(name));
    }

    MainWindow& window() { return *m_window; }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
        // The program's debug lines would crowd out the list of cut texts.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.54"));
        replaceOptions({{"sysLang", "zh_CN"}});
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QString src = QString::fromLocal8Bit(qgetenv("TAVRIK_SOURCE_DIR"));
        const QString bin = QString::fromLocal8Bit(qgetenv("TAVRIK_BINARY_DIR"));
        m_shots = (bin.isEmpty() ? QDir::currentPath() : bin) + QStringLiteral("/screenshots/texts");
        QVERIFY(QDir().mkpath(m_shots));
        QVERIFY(QDir().mkpath(m_home.path() + "/device"));
        for (const QString& f : {QString("resources/device/K518defaultkey.json"),
                                 QString("resources/images/device/K518-1.png")})
            QVERIFY(QFile::copy(src + "/" + f, m_home.path() + "/device/" + QFileInfo(f).fileName()));

        // As the program starts: the Chinese translation, then the window
        // with a K518 mouse on the receiver.
        setupTranslation(m_startTranslator, QStringLiteral("zh_CN"));
        QCoreApplication::installTranslator(&m_startTranslator);
        fakereceiver::configureFromText("model=WyK518\nlink=4\ndpi=2400\nwheel=0\nbattery=80");
        MainWindow::setDeviceProvider([this] {
            m_mouse = new MouseDevice(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
            return m_mouse;
        });
        m_window.reset(new MainWindow);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* page = static_cast<Setting*>(m_window->page(MainWindow::PageSetting));
        QTRY_VERIFY_WITH_TIMEOUT(page->keyPanel()->isVisible(), 10000);
        QTRY_VERIFY(!m_window->navButton(MainWindow::NavAiModel)->isHidden());
        // The battery's first report changes the footer's text; measured
        // before its layout has followed, the label would look cut.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->batteryPercentLabel()->text(), QStringLiteral("80%"), 10000);
        // The pages build their content when first shown.
        for (int id : {MainWindow::NavVoice, MainWindow::NavTranslation, MainWindow::NavSoftware,
                       MainWindow::NavMouse})
            m_window->navButton(id)->click();
    }

    void cleanupTestCase()
    {
        if (m_mouse)
            m_mouse->shutdown();
        m_window.reset();
        delete m_mouse;
    }

    void languages_data()
    {
        QTest::addColumn<int>("index");
        const char* names[] = {"zh_CN", "en_US", "id_ID", "ko_KR", "zh_HK", "ja_JP", "vi_VN", "es_ES", "ru_RU"};
        for (int i = 0; i < 9; ++i)
            QTest::newRow(names[i]) << i;
    }
    void languages()
    {
        QFETCH(int, index);
        m_language = QString::fromLatin1(QTest::currentDataTag());
        m_cut.clear();
        auto* system = static_cast<SystemSetting*>(window().page(MainWindow::PageSystemSetting));
        system->languageBox()->setCurrentIndex(index);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("sysLang")), m_language);
        QTest::qWait(50);

        // The pages, each with its navigation entry selected.
        for (int id : {MainWindow::NavMouse, MainWindow::NavVoice, MainWindow::NavTranslation,
                       MainWindow::NavSoftware}) {
            window().navButton(id)->click();
            check(&window(), QStringLiteral("page%1").arg(id));
        }
        // The guide unfolds its two entries (the page stays).
        window().navButton(MainWindow::NavGuide)->click();
        check(&window(), QStringLiteral("guide"));

        // The key dialogs.
        auto* keys = static_cast<Setting*>(window().page(MainWindow::PageSetting));
        const QList<QPair<QString, QWidget*>> dialogs = {{"voiceKey", keys->voiceDialog()},
                                                         {"translationKey", keys->translationDialog()},
                                                         {"assistantKey", keys->assistantDialog()},
                                                         {"wheelKey", keys->wheelDialog()},
                                                         {"customKey", keys->customDialog()}};
        for (const auto& [name, dialog] : dialogs) {
            if (auto* d = qobject_cast<VoiceTraAssSetting*>(dialog))
                d->custShow();
            else
                dialog->show();
            checkWindow(dialog, name);
            dialog->hide();
        }

        // The language lists of the voice and translation pages.
        for (PageIndexHolder p : {PageIndexHolder{MainWindow::PageAiSetting, "voice"},
                                  PageIndexHolder{MainWindow::PageTraSetting, "translation"}}) {
            window().pageStack()->setCurrentIndex(p.index);
            int n = 0;
            for (SearchButton* b : window().page(p.index)->findChildren<SearchButton*>()) {
                if (!b->isVisible())
                    continue;
                b->click();
                QWidget* list = b->languageWindow();
                QVERIFY(list);
                checkWindow(list, QStringLiteral("%1List%2").arg(QLatin1String(p.name)).arg(n++));
                list->close();
            }
        }

        // The result dialog in each of its states.
        QSharedPointer<TraDialogue> result = TraDialogue::instance();
        const QList<QPair<QString, const char*>> titles = {{"voiceInput", "语音输入"},
                                                            {"voiceTranslation", "语音翻译"},
                                                            {"voiceSearch", "语音搜索"},
                                                            {"assistant", "AI语音助手"}};
        for (const auto& [name, title] : titles) {
            result->showRecognizing(QCoreApplication::translate("FunControlCenter", title));
            checkWindow(result.data(), QStringLiteral("result_recognising_") + name);
        }
        result->setShowText(QStringLiteral("Tavrik"));
        result->setShowTargetText(QStringLiteral("Tavrik"));
        checkWindow(result.data(), QStringLiteral("result_voiceTranslationText"));
        result->setShowOcrText(QStringLiteral("Tavrik"), SCREENSHOT_OCR);
        checkWindow(result.data(), QStringLiteral("result_ocr"));
        result->setShowOcrText(QStringLiteral("Tavrik"), SCREENSHOT_TRANSLATION);
        result->setShowTargetOcrText(QStringLiteral("Tavrik"));
        checkWindow(result.data(), QStringLiteral("result_ocrTranslation"));
        result->setShowWordText(QStringLiteral("Tavrik"));
        result->setShowWordTargetText(QStringLiteral("Tavrik"));
        checkWindow(result.data(), QStringLiteral("result_selection"));
        result->hide();

        // The window's message boxes.
        checkModal(QStringLiteral("quitBox"), [this] { QMetaObject::invokeMethod(&window(), "quit"); });
        checkModal(QStringLiteral("batteryBox"), [this] {
            MainWindow::DeviceInfo info;
            info.connectionKind = 1;
            info.linkModel = 4;
            info.battery = 100;
            info.productModel = info.model = info.displayName = QStringLiteral("WyK518");
            window().applyDeviceInfo(info);
            info.battery = 5;
            window().applyDeviceInfo(info);
        });
        checkModal(QStringLiteral("logUploadBox"), [system] { system->showUploadResult(SystemSetting::NoLogFile); });

        for (const QString& cut : m_cut)
            qWarning().noquote() << "cut:" << cut;
        QVERIFY2(m_cut.isEmpty(), qPrintable(QStringLiteral("%1 texts are cut").arg(m_cut.size())));
    }

private:
    struct PageIndexHolder
    {
        MainWindow::PageIndex index;
        const char* name;
    };
};

QTEST_MAIN(TestTextsFitX11)
#include "test_texts_fit_x11.moc"
