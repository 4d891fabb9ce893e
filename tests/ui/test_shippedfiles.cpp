// The files the build ships beside the program (each mouse model's default
// key table and picture) with an empty program directory: this test is built
// into a folder of its own with the build's device folder beside it, as the
// program is. The key settings page reads them from there unless the program
// directory has its own copy; what the page writes stays in the program
// directory.
#include "base/options.h"
#include "device/mousedevice.h"
#include "tests/device/mousetiming.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/logcapture.h"
#include "ui/setting.h"
#include "widgets/dialogs/dialogkit.h"
#include "widgets/el/awesome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A key table of the program directory's own, unlike the shipped one.
const char kOwnKeyTable[] = R"({"data": {
    "keyInfos": [{"key": "voice_key", "isLock": 0, "short": "noOp", "long": "voiceInput"},
                 {"key": "A_key", "isLock": 0, "short": "baidu", "long": "translationKey"}],
    "dpi": ["700", "1400"]}})";

// Two pictures alike once drawn small on white: the page shows its picture
// scaled to its own size.
bool samePicture(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || qAbs(double(a.width()) / a.height() - double(b.width()) / b.height()) > 0.02)
        return false;
    const auto small = [](const QImage& i) {
        QImage out(16, 16, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(out.rect(), i);
        return out;
    };
    const QImage x = small(a);
    const QImage y = small(b);
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (qAbs(qRed(p) - qRed(q)) > 32 || qAbs(qGreen(p) - qGreen(q)) > 32 || qAbs(qBlue(p) - qBlue(q)) > 32)
                return false;
        }
    }
    return true;
}
} // namespace

class TestShippedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(el::Awesome::instance()->initFontAwesome());
        m_shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/device/");
        QVERIFY2(QFile::exists(m_shipped + "K518defaultkey.json"), qPrintable(m_shipped));
        QVERIFY(QFile::exists(m_shipped + "K518-1.png"));
        m_shippedBefore = QDir(m_shipped).entryList(QDir::Files);
        // The picture shown before a model has reported is not the K518's.
        QVERIFY(!samePicture(QImage(m_shipped + "K518-1.png"), QImage(m_shipped + "ZE08-1.png")));
    }

    void keySettingsPage_data()
    {
        QTest::addColumn<bool>("ownTable");
        QTest::addColumn<bool>("ownPicture");
        QTest::addColumn<QStringList>("dpis");
        QTest::addColumn<QString>("aas");
        QTest::newRow("shipped files") << false << false << QStringList{"800", "1200", "1600", "2400", "4000"}
                                       << "aiocrkey";
        QTest::newRow("own key table and picture")
            << true << true << QStringList{"700", "1400"} << "baidu";
        QTest::newRow("own key table, shipped picture")
            << true << false << QStringList{"700", "1400"} << "baidu";
    }
    void keySettingsPage()
    {
        QFETCH(bool, ownTable);
        QFETCH(bool, ownPicture);
        QFETCH(QStringList, dpis);
        QFETCH(QString, aas);
        // A fresh program directory each time: no options, no flags.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        const QString ownDevice = home.path() + QStringLiteral("/device/");
        QString picture = m_shipped + "K518-1.png";
        if (ownTable || ownPicture)
            QVERIFY(QDir().mkpath(ownDevice));
        if (ownTable) {
            QFile f(ownDevice + "K518defaultkey.json");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kOwnKeyTable);
        }
        if (ownPicture) {
            picture = ownDevice + "K518-1.png";
            QImage own(300, 200, QImage::Format_RGB32);
            own.fill(Qt::magenta);
            QVERIFY(own.save(picture));
        }

        LogCapture log;
        fakereceiver::configureFromText("model=WyK518\nlink=4\ndpi=800");
        MouseDevice mouse(QStringLiteral("0x5a51"), QStringLiteral("0x5654"), nullptr, false);
        mouse.setTiming(fastMouseTiming());
        Setting page(&mouse);
        page.resize(760, 520);
        page.show();
        mouse.connect();
        // The first report, before the product model is known, sets up the
        // default model; the K518 follows.
        QTRY_COMPARE(page.currentModel(), QStringLiteral("K518"));
        QVERIFY(page.keyPanel()->isVisible());

        for (const QString& line : log.lines()) {
            for (const char* failure :
                 {"Failed to open file for reading", "Failed to parse JSON", "JSON is not an object"})
                QVERIFY2(!line.contains(QLatin1String(failure)), qPrintable(line));
        }
        QCOMPARE(Setting::dpiList(), dpis);
        QCOMPARE(Options::get(OptionKey::assistantShort), aas);
        QCOMPARE(Options::get(OptionKey::voiceLong), QStringLiteral("voiceInput"));

        QVERIFY(samePicture(page.keyPicture()->pixmap(Qt::ReturnByValue).toImage(), QImage(picture)));

        // The first-run flag goes to the program directory; nothing is
        // written beside the program.
        QVERIFY(QFile::exists(ownDevice + "K518.flag"));
        QCOMPARE(QDir(m_shipped).entryList(QDir::Files), m_shippedBefore);
        mouse.shutdown();
    }

private:
    QString m_shipped;
    QStringList m_shippedBefore;
};

QTEST_MAIN(TestShippedFiles)
#include "test_shippedfiles.moc"
