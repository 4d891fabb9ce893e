// Pictures of the software settings page and the update dialog under Xvfb,
// saved to <build>/screenshots/ for review (not kept in the tree).
#include "base/inifileinf.h"
#include "tests/fakes/maker/fakeupdateservice.h"
#include "ui/systemsetting.h"
#include "ui/updatedialogue.h"
#include "widgets/el/awesome.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Both tests choose the language through the settings page, check that the translated texts have
// room, and then save the picture. The row's suffix keeps the pictures of different languages
// apart.
class TestSystemPagesX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QCoreApplication::setApplicationVersion("5.0.54");
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
    }

    void page_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        // The number is the entry's index in the language box, not a language code.
        QTest::newRow("zh_CN") << 0 << "";
        QTest::newRow("en_US") << 1 << "_en";
        QTest::newRow("ru_RU") << 8 << "_ru";
    }
    void page()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        SystemSetting page;
        page.resize(900, 640);
        page.setDeviceInfo("WYK518A0001234", "V1.0.7");
        // Chosen before the page is shown, so the first layout already works with the translated
        // texts.
        page.languageBox()->setCurrentIndex(language);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(100);
        // Every label shows its whole text.
        for (QLabel* l : page.findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        // A button narrower than its size hint would cut its text. Hidden buttons are measured
        // too, while the labels above count only when visible.
        for (el::Button* b : page.findChildren<el::Button*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        QVERIFY(page.grab().save(m_outDir + "/system-settings" + suffix + ".png"));
    }

    void dialogue_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("zh_CN") << 0 << "";
        QTest::newRow("ru_RU") << 8 << "_ru";
    }
    void dialogue()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        SystemSetting page; // installs the translation
        // Choosing the entry that is already current sends no change signal, so the box first
        // moves to another one to make sure the language is really applied.
        page.languageBox()->setCurrentIndex(language == 0 ? 1 : 0);
        page.languageBox()->setCurrentIndex(language);
        // Built after the language is set, so that its texts come up translated.
        UpdateDialogue d;
        d.checkUpdate("5.0.54");
        // The reply is handed in directly, offering 5.1.0 to a program at 5.0.54. The test never
        // calls show(): the dialog opens itself.
        d.parseUpdateReply(FakeUpdateService::releaseReply("\"5.1.0\"", "https://127.0.0.1/Update.exe"));
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(100);
        QVERIFY(d.downloadButton()->isVisible());
        // The status text wraps, so its height must hold all the lines it needs at the width it
        // was given.
        QVERIFY(d.statusLabel()->height() >= d.statusLabel()->heightForWidth(d.statusLabel()->width()));
        QVERIFY(d.grab().save(m_outDir + "/update-dialog" + suffix + ".png"));
    }

private:
    QTemporaryDir m_home;
    QString m_outDir;
};

QTEST_MAIN(TestSystemPagesX11)
#include "test_systempages_x11.moc"
