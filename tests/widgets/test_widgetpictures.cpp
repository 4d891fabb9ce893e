/*
 * Checks that pictures in the compiled resources decode, using two data-driven tests. One walks
 * the icon types from IBT_VOICE to IBT_AI and also demands at least 30 by 30 pixels. The other
 * reads the widget sources from disk, so it needs TAVRIK_SOURCE_DIR in the environment, and makes
 * a row of each quoted picture path it finds.
 */
#include "widgets/dialogs/dialogkit.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

// Every picture the widget kit names is in the resources and loads.
class TestWidgetPictures : public QObject
{
    Q_OBJECT
private slots:
    void iconButtonPictures_data()
    {
        QTest::addColumn<int>("type");
        for (int t = IconButton::IBT_VOICE; t <= IconButton::IBT_AI; ++t)
            QTest::newRow(qPrintable(IconButton::iconPath(t))) << t;
    }
    void iconButtonPictures()
    {
        QFETCH(int, type);
        const QImage image(IconButton::iconPath(type));
        QVERIFY2(!image.isNull(), qPrintable(IconButton::iconPath(type)));
        QVERIFY(image.width() >= 30 && image.height() >= 30);
    }

    // Every ":/resources/...png|jpg|svg" literal in the kit's sources.
    void namedInSources_data()
    {
        QTest::addColumn<QString>("path");
        const QString root = qEnvironmentVariable("TAVRIK_SOURCE_DIR") + QStringLiteral("/widgets");
        // Group 1 leaves out the quotes, and [^"]+ keeps a match inside one literal.
        const QRegularExpression literal(QStringLiteral("\"(:/resources/[^\"]+\\.(?:png|jpg|svg))\""));
        int found = 0;
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto matches = literal.globalMatch(QString::fromUtf8(f.readAll()));
            while (matches.hasNext()) {
                const QString path = matches.next().captured(1);
                QTest::newRow(qPrintable(path)) << path;
                ++found;
            }
        }
        // A root without sources would give no rows; this makes that a failure instead of a silent
        // pass.
        QVERIFY(found > 0);
    }
    void namedInSources()
    {
        QFETCH(QString, path);
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
};

QTEST_MAIN(TestWidgetPictures)
#include "test_widgetpictures.moc"
