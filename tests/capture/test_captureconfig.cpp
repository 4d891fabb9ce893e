// The capture configuration file and the folder of the capture's files.
#include "capture/captureconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The parser is tested on strings alone, loading on real files in temporary folders. Keys that a
// row leaves out show the defaults: F1, true, false and 中文.
class TestCaptureConfig : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hotkey");
        QTest::addColumn<bool>("copyWithMd");
        QTest::addColumn<bool>("runWhenLogin");
        QTest::addColumn<QString>("language");
        QTest::newRow("written file") << "hotkey=F2\ncopyWithMd=false\nrunWhenLogin=true\nlanguage=English\n"
                                      << "F2" << false << true << "English";
        // Blanks are trimmed on both sides of key and value; otherwise the key would not be known
        // and copyWithMd would stay true.
        QTest::newRow("spaces around key, = and value") << "  copyWithMd  =  false \n" << "F1" << false << false
                                                        << "中文";
        // Only lower-case "true" counts. "True" therefore turns copyWithMd off, although its
        // default is on.
        QTest::newRow("capital T counts as false") << "copyWithMd=True\nrunWhenLogin=TRUE" << "F1" << false << false
                                                   << "中文";
        // A line must split into exactly two parts. "hotkey=a=b" has three, so the hotkey stays F1
        // and does not become "a".
        QTest::newRow("two = signs: line ignored") << "copyWithMd=false=x\nhotkey=a=b" << "F1" << true << false
                                                   << "中文";
        // A lone "=" does split in two, but its empty key matches nothing.
        QTest::newRow("unknown keys and junk ignored") << "colour=red\nnonsense\n\n=\nlanguage=日本語" << "F1" << true
                                                       << false << "日本語";
        // An empty value is not a missing one: the hotkey becomes empty and does not return to F1.
        QTest::newRow("empty value kept for text keys") << "hotkey=" << "" << true << false << "中文";
    }
    void parse()
    {
        QFETCH(QString, text);
        const CaptureConfig c = parseCaptureConfig(text);
        // QTEST fetches the expected value by its column name, so these columns need no QFETCH.
        QTEST(c.hotkey, "hotkey");
        QTEST(c.copyWithMd, "copyWithMd");
        QTEST(c.runWhenLogin, "runWhenLogin");
        QTEST(c.language, "language");
    }

    // A missing file is written with the defaults, four lines in order;
    // read back it gives the same record.
    void missingFileIsCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".Pelk-Captrue-config"));
        // Loading has a side effect: it writes the file when there is none.
        const CaptureConfig c = loadCaptureConfig(path);
        QVERIFY(c.copyWithMd);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the full text, which fixes the order of the lines, the lack of blanks around
        // "=" and UTF-8 for the language.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("hotkey=F1\ncopyWithMd=true\nrunWhenLogin=false\nlanguage=中文\n"));
        // The same QFile is opened again for writing below, and open() fails on a file that is
        // still open.
        file.close();

        // The new file holds only two of the four keys, so the language read from it has to be the
        // default.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("hotkey=F5\ncopyWithMd=false\n");
        file.close();
        const CaptureConfig read = loadCaptureConfig(path);
        QCOMPARE(read.hotkey, QStringLiteral("F5"));
        QVERIFY(!read.copyWithMd);
        QCOMPARE(read.language, QStringLiteral("中文"));
    }

    // Neither reading nor creating the file can work here, and the caller still gets a usable
    // record.
    void unwritableFolderKeepsDefaults()
    {
        const CaptureConfig c = loadCaptureConfig(QStringLiteral("/nonexistent-folder/.Pelk-Captrue-config"));
        QCOMPARE(c.hotkey, QStringLiteral("F1"));
        QVERIFY(c.copyWithMd);
    }

    // The program directory when it can be written, else the user's data
    // folder; never the current directory.
    void dataFolder()
    {
        QTemporaryDir home;
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        QCOMPARE(captureDataDir(), home.path());
        QCOMPARE(captureHandOffPath(), home.filePath(QStringLiteral("ocr.png")));
        QCOMPARE(captureConfigPath(), home.filePath(QStringLiteral(".Pelk-Captrue-config")));

        QTemporaryDir data;
        // On Linux, Qt takes the user's data folder from this variable, which keeps the test out
        // of the real one.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        // This folder is never created, so it cannot be written and the fallback applies.
        qputenv("TAVRIK_HOME", home.filePath(QStringLiteral("not-there")).toLocal8Bit());
        // Only the start is compared, because folders for the program may follow below the data
        // folder.
        QVERIFY(captureDataDir().startsWith(data.path()));
        // The folder must exist by the time its path is returned, so that a caller can write into
        // it directly.
        QVERIFY(QFileInfo(captureDataDir()).isDir());
        QVERIFY(captureHandOffPath().startsWith(data.path()));
    }
};

QTEST_MAIN(TestCaptureConfig)
#include "test_captureconfig.moc"
