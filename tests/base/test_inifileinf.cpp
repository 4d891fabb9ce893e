/*
 * Stores settings through IniFileInf and reads them back, or writes the ini bytes by hand and
 * checks how they are read. TAVRIK_HOME is pointed at a temporary directory before the first test,
 * and both ini files are removed before each test and each data row, so no case sees another's
 * values. Where the wording of the log matters, a LogCapture is created before the call it
 * watches. Tests that care about the file itself compare its raw bytes, since getValue cannot tell
 * a missing entry from an empty one.
 */
#include "base/inifileinf.h"
#include "tests/support/logcapture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFileInf : public QObject
{
    Q_OBJECT
private:
    // Deleted with its content when the test object goes, so it has to be a member that outlives
    // every test function.
    QTemporaryDir m_dir;

    // Reads the file without going through IniFileInf, so comments and leftover entries show up
    // too. A file that cannot be opened gives an empty array.
    QByteArray optionBytes()
    {
        QFile f(IniFileInf::optionFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to be set before the first use of a path function, which init() makes right after
        // this.
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }
    void init()
    {
        // Removing a file that is not there just returns false, so the result is not checked.
        QFile::remove(IniFileInf::optionFilePath());
        QFile::remove(IniFileInf::cmdKeyFilePath());
    }

    // The rows hold characters with a meaning in ini syntax: a comma separates list items, ';'
    // starts a comment, '=' ends the key, a backslash starts an escape, and blanks at the ends are
    // dropped unless quoted.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "zh_cn";
        QTest::newRow("comma") << "a,b,c";
        QTest::newRow("pipes") << "1|打开记事本|/usr/bin/gedit||2|百度|www.baidu.com";
        QTest::newRow("newline") << "line1\nline2\r\nline3";
        QTest::newRow("chinese") << "中文 繁體 日本語";
        QTest::newRow("ini syntax") << "a=b; c # d [e]";
        QTest::newRow("quotes and backslash") << "\"q\" \\path\\to";
        QTest::newRow("leading blanks") << "  x  ";
    }
    // Sends the same text through both stores, the option file under the key "k" and the command
    // key file, since each has its own setter and getter.
    void roundTrip()
    {
        QFETCH(QString, value);
        IniFileInf::setValue(QStringLiteral("k"), value);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("k")), value);
        IniFileInf::setCmdKey(value);
        QCOMPARE(IniFileInf::getCmdKey(), value);
    }

    void absentKeyIsEmptyAndLogged()
    {
        LogCapture log;
        QCOMPARE(IniFileInf::getValue(QStringLiteral("missing")), QString());
        // The list is searched for a whole entry, so nothing may follow the comma: the logged
        // value is empty.
        QVERIFY(log.lines().contains(QStringLiteral("get key:missing,")));
    }

    // Stores "1" twice and then "0": the second call must leave the file alone, the third must
    // change it.
    void unchangedValueDoesNotRewrite()
    {
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
        // A rewrite by QSettings would drop this hand-added comment line.
        QFile f(IniFileInf::optionFilePath());
        QVERIFY(f.open(QIODevice::Append));
        f.write("; marker\n");
        f.close();
        // Taken after close(), which flushes the marker line; an earlier copy could miss it and
        // differ for the wrong reason.
        const QByteArray before = optionBytes();

        LogCapture log;
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
        QCOMPARE(optionBytes(), before);
        // The exact list also fixes the order: the save is logged first, then the read of the
        // stored value, then the decision to leave the file alone.
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("保存配置:ptt,1"), QStringLiteral("get key:ptt,1"),
                                           QStringLiteral("数值一样不修改文件")}));

        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("0"));
        QVERIFY(optionBytes() != before);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("ptt")), QStringLiteral("0"));
    }

    // An absent key reads as an empty string, so storing an empty one counts as no change and the
    // file is not even created.
    void emptyToAbsentWritesNothing()
    {
        IniFileInf::setValue(QStringLiteral("nothing"), QString());
        QVERIFY(!QFile::exists(IniFileInf::optionFilePath()));
    }

    void saveAllWritesEveryPair()
    {
        // Stored beforehand so that one of the pairs given to saveAll is already up to date.
        IniFileInf::setValue(QStringLiteral("country"), QStringLiteral("cn"));
        QHash<QString, QString> values;
        for (int i = 0; i < 8; ++i)
            values.insert(QStringLiteral("key%1").arg(i), QStringLiteral("v%1").arg(i));
        values.insert(QStringLiteral("country"), QStringLiteral("cn"));
        LogCapture log;
        IniFileInf::saveAll(values);
        int saves = 0;
        for (const QString& l : log.lines())
            saves += l.startsWith(QStringLiteral("保存配置:")) ? 1 : 0;
        // Eight new keys plus the unchanged country give nine: a pair is logged as saved even when
        // its value is the same.
        QCOMPARE(saves, 9);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(IniFileInf::getValue(it.key()), it.value());
    }

    // A value that Qt's settings reader would turn into another type than
    // text (a list of 2^31 items, a date, a rectangle) is refused: the rest
    // of the file reads as written, the key reads as absent, and the log
    // names the key (not the value).
    void damagedValueIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        // The doubled backslashes put the text \0 and \x0b into the file, not the bytes
        // themselves; the settings reader decodes them later.
        QTest::newRow("list of 2^31 items") << QByteArray("bad=@Variant(\\0\\0\\0\\x0b\\x7f\\xff\\xff\\xff)");
        QTest::newRow("quoted") << QByteArray("bad=\"@Variant(\\0\\0\\0\\x0b\\x7f\\xff\\xff\\xff)\"");
        // \x40 is the ini escape for '@', so a search of the raw line for that sign would not find
        // this one.
        QTest::newRow("escaped @") << QByteArray("bad=\\x40Variant(\\0\\0\\0\\x0b\\x7f\\xff\\xff\\xff)");
        // The typed value is the second item here, so looking at the start of the value is not
        // enough.
        QTest::newRow("in a list") << QByteArray("bad=a, @Variant(\\0\\0\\0\\x0b\\x7f\\xff\\xff\\xff)");
        QTest::newRow("date") << QByteArray("bad=@DateTime(\\0\\0\\0\\x10\\0\\x7f\\xff\\xff\\xff)");
        QTest::newRow("rectangle") << QByteArray("bad=@Rect(1 2 3 4)");
        QTest::newRow("invalid") << QByteArray("bad=@Invalid()");
    }
    void damagedValueIsRefused()
    {
        QFETCH(QByteArray, line);
        // Both files get the same content because getValue and getCmdKey read different ones. Each
        // QFile closes at the end of its pass, which flushes it before the reads below.
        for (const QString& path : {IniFileInf::optionFilePath(), IniFileInf::cmdKeyFilePath()}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The damaged line stands between good ones, so values before and after it are both
            // checked.
            f.write("[General]\ncountry=cn\n" + line + "\ncmdkey=1|记事本|/usr/bin/gedit\nptt=1\n");
        }
        LogCapture log;
        QCOMPARE(IniFileInf::getValue(QStringLiteral("country")), QStringLiteral("cn"));
        QCOMPARE(IniFileInf::getValue(QStringLiteral("ptt")), QStringLiteral("1"));
        QCOMPARE(IniFileInf::getValue(QStringLiteral("bad")), QString());
        QCOMPARE(IniFileInf::getCmdKey(), QStringLiteral("1|记事本|/usr/bin/gedit"));
        QVERIFY2(log.contains(QStringLiteral("option.ini: the value of bad is not text")),
                 qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("cmdkey.ini: the value of bad is not text")));
        for (const QString& l : log.lines())
            QVERIFY2(!l.contains(QStringLiteral("Variant")) && !l.contains(QStringLiteral("Rect(")), qPrintable(l));

        // A write keeps the other values and leaves the refused one out.
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("0"));
        QCOMPARE(IniFileInf::getValue(QStringLiteral("country")), QStringLiteral("cn"));
        QCOMPARE(IniFileInf::getValue(QStringLiteral("ptt")), QStringLiteral("0"));
        // getValue gives an empty string for a refused value and for a missing one, so the raw
        // bytes have to show that the entry is gone.
        QVERIFY(!optionBytes().contains("bad="));
    }

    // Text that only looks like a typed value stays text, both ways.
    void atSignsStayText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("at") << "@home";
        QTest::newRow("double at") << "@@x";
        // Qt's ini format marks typed values with a leading '@' and doubles the sign for plain
        // text, so this must come back unchanged, unlike the bare @Variant lines above.
        QTest::newRow("variant text") << "@Variant(not really)";
        QTest::newRow("invalid text") << "@Invalid()";
    }
    void atSignsStayText()
    {
        QFETCH(QString, value);
        IniFileInf::setValue(QStringLiteral("k"), value);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("k")), value);
    }

    // Voice instructions written by hand in UTF-8 (with or without a byte
    // order mark), or by Qt with its escapes, read the same.
    void handWrittenUtf8_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray row = "1|打开记事本|/usr/bin/gedit||2|百度|www.baidu.com";
        QTest::newRow("utf-8") << ("[General]\ncmdkey=" + row + "\n");
        // The hex escape \xbf ends at '[' because that is no hex digit, so the three mark bytes
        // stay separate from the header.
        QTest::newRow("utf-8 with bom") << ("\xef\xbb\xbf[General]\ncmdkey=" + row + "\n");
        // Covers a key without a section header and a CRLF line end together; the carriage return
        // must not become part of the value.
        QTest::newRow("no section") << ("cmdkey=" + row + "\r\n");
        QTest::newRow("qt escapes")
            << QByteArray("[General]\ncmdkey=1|\\x6253\\x5f00\\x8bb0\\x4e8b\\x672c|/usr/bin/gedit||2|\\x767e\\x5ea6|www.baidu.com\n");
    }
    void handWrittenUtf8()
    {
        QFETCH(QByteArray, file);
        QFile f(IniFileInf::cmdKeyFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        QCOMPARE(IniFileInf::getCmdKey(), QStringLiteral("1|打开记事本|/usr/bin/gedit||2|百度|www.baidu.com"));
    }

    // A program killed while it created a write's lock file leaves the lock
    // empty; the next writes go on at once instead of waiting out the lock's
    // 30 s stale time each.
    void emptyLockOfAKilledWriterIsTakenOver_data()
    {
        QTest::addColumn<bool>("cmdKey");
        QTest::newRow("option.ini") << false;
        QTest::newRow("cmdkey.ini") << true;
    }
    void emptyLockOfAKilledWriterIsTakenOver()
    {
        QFETCH(bool, cmdKey);
        const QString file = cmdKey ? IniFileInf::cmdKeyFilePath() : IniFileInf::optionFilePath();
        QFile lock(file + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Five seconds is well short of the 30 s stale time, so age under that rule cannot explain
        // a quick takeover. The time can be set only while the file is open.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        lock.close();

        QElapsedTimer waited;
        waited.start();
        if (cmdKey)
            IniFileInf::setCmdKey(QStringLiteral("1|a|b"));
        else
            IniFileInf::saveAll({{QStringLiteral("a"), QStringLiteral("1")}});
        // Half the stale time: a write that waited out 30 s fails clearly, while a slow machine
        // still has room.
        QVERIFY2(waited.elapsed() < 15000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(cmdKey ? IniFileInf::getCmdKey() : IniFileInf::getValue(QStringLiteral("a")),
                 cmdKey ? QStringLiteral("1|a|b") : QStringLiteral("1"));
        // The writer must also remove the lock it took over, or the next write would meet it
        // again.
        QVERIFY(!lock.exists());
    }

    // Qt's reader splits an unquoted a,b into a list of two strings; getValue has to join them
    // into the text as written.
    void handEditedListReadsAsText()
    {
        QFile f(IniFileInf::optionFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlist=a,b\n");
        f.close();
        QCOMPARE(IniFileInf::getValue(QStringLiteral("list")), QStringLiteral("a,b"));
    }
};

// Q_OBJECT is used in a source file here, so the generated moc file has to be included after the
// class.
QTEST_GUILESS_MAIN(TestIniFileInf)
#include "test_inifileinf.moc"
