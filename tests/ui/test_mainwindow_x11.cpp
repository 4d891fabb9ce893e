// Shows the main window on the X server and saves a picture of each page
// reachable from the visible navigation entries into
// <build>/screenshots/mainwindow_*.png for review (not kept in the tree).
#include "base/inifileinf.h"
#include "ui/mainwindow.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestMainWindowX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QCoreApplication::setApplicationVersion("5.0.54");
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        // No mouse: the window must work without a device object.
        MainWindow::setDeviceProvider([] { return nullptr; });
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        m_outDir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(m_outDir));
        MainWindow::Prompts p = MainWindow::defaultPrompts();
        p.information = [](QWidget*, const QString&, const QString&, const QString&) { return 2; };
        MainWindow::setPrompts(p);
    }

    void pages()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        save(w, "start_no_mouse");
        // Without a mouse the settings page asks for one; no key panel.
        auto* keyPanel = w.findChild<QWidget*>(QStringLiteral("keyPanel"));
        QVERIFY(keyPanel && !keyPanel->isVisible());
        // The window buttons draw their pictures from the window's style sheet.
        for (const char* name : {"screenButton", "pushButtonMin", "pushButtonMax", "pushButtonClose"}) {
            auto* b = w.findChild<QPushButton*>(name);
            QVERIFY(b && b->isVisible());
            const QImage img = b->grab().toImage();
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    dark += qGray(img.pixel(x, y)) < 160;
            QVERIFY2(dark > 5, name);
        }

        MainWindow::DeviceInfo info;
        info.connectionKind = 1;
        info.linkModel = 4;
        info.battery = 80;
        info.productModel = info.model = info.displayName = "WyK518";
        w.applyDeviceInfo(info);
        QTest::qWait(50);
        save(w, "receiver_80");

        for (int id = 0; id < MainWindow::NavCount; ++id) {
            ImageButton* b = w.navButton(id);
            if (b->isHidden() || id == MainWindow::NavAiModel || id == MainWindow::NavCloud)
                continue;
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::qWait(30);
            QVERIFY(w.navButton(id)->isChecked());
            save(w, QStringLiteral("nav%1_page%2").arg(id, 2, 10, QLatin1Char('0')).arg(w.pageStack()->currentIndex()));
        }
        // The guide with the AI entry shown unfolds its two sub-entries.
        QVERIFY(!w.navButton(MainWindow::NavProduct)->isHidden());
        QTest::mouseClick(w.navButton(MainWindow::NavProduct), Qt::LeftButton);
        QTest::qWait(30);
        save(w, "guide_product");

        info.connectionKind = 2;
        info.linkModel = 3;
        info.battery = 9;
        info.productModel = "WyBT5.2 Mouse";
        info.displayName = "Y62";
        w.applyDeviceInfo(info);
        QTest::qWait(50);
        save(w, "ble_low_battery");
    }

private:
    void save(QWidget& w, const QString& name)
    {
        const QPixmap shot = w.grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(m_outDir + "/mainwindow_" + name + ".png"));
    }

    QTemporaryDir m_home;
    QString m_outDir;
};

QTEST_MAIN(TestMainWindowX11)
#include "test_mainwindow_x11.moc"
