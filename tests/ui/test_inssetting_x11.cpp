// A picture of the voice instructions page with three rows and its dialog
// in edit mode, under Xvfb, saved to <build>/screenshots/voice-instructions.png
// for review.
#include "base/inifileinf.h"
#include "ui/dialogins.h"
#include "ui/inssetting.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// Fills the store with one record each of types 0, 1 and 2, opens the page with the second row in
// its edit dialog, and paints the grabs of both side by side into one image. The store lives in a
// temporary home that must be set before the records are written.
class TestInsSettingX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void pageAndDialog()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        IniFileInf::setCmdKey("0|打开文档|/home/user/Documents||1|记事本|/usr/bin/gedit||"
                              "2|打开百度|https://www.baidu.com");
        InsSetting page;
        page.resize(1000, 420);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.table()->rowCount(), 3);
        page.editRow(1);
        DialogIns* d = page.dialog();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QTest::qWait(50);

        const QImage left = page.grab().toImage();
        const QImage right = d->grab().toImage();
        // Leaves 10 pixels around and between the two grabs: 30 across and 20 down. With a page
        // 1000 pixels wide the dialog starts at x = 1020.
        QImage shot(left.width() + right.width() + 30, qMax(left.height(), right.height()) + 20,
                    QImage::Format_ARGB32);
        shot.fill(QColor("#e4e7ed"));
        QPainter p(&shot);
        p.drawImage(10, 10, left);
        p.drawImage(left.width() + 20, 10, right);
        // Painting has to end before the image is saved, and the painter must not outlive its use
        // of shot.
        p.end();
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        const QString dir = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(shot.save(dir + "/voice-instructions.png"));
    }
};

QTEST_MAIN(TestInsSettingX11)
#include "test_inssetting_x11.moc"
