#include "base/inifileinf.h"
#include "tests/support/logcapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFileInf : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QByteArray optionBytes()
    {
        QFile f(IniFileInf::optionFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }
    void init()
    {
        QFile::remove(IniFileInf::optionFilePath());
        QFile::remove(IniFileInf::cmdKeyFilePath());
    }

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
        QVERIFY(log.lines().contains(QStringLiteral("get key:missing,")));
    }

    void unchangedValueDoesNotRewrite()
    {
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
        // A rewrite by QSettings would drop this hand-added comment line.
        QFile f(IniFileInf::optionFilePath());
        QVERIFY(f.open(QIODevice::Append));
        f.write("; marker\n");
        f.close();
        const QByteArray before = optionBytes();

        LogCapture log;
        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("1"));
        QCOMPARE(optionBytes(), before);
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("保存配置:ptt,1"), QStringLiteral("get key:ptt,1"),
                                           QStringLiteral("数值一样不修改文件")}));

        IniFileInf::setValue(QStringLiteral("ptt"), QStringLiteral("0"));
        QVERIFY(optionBytes() != before);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("ptt")), QStringLiteral("0"));
    }

    void emptyToAbsentWritesNothing()
    {
        IniFileInf::setValue(QStringLiteral("nothing"), QString());
        QVERIFY(!QFile::exists(IniFileInf::optionFilePath()));
    }

    void saveAllWritesEveryPair()
    {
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
        QCOMPARE(saves, 9);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(IniFileInf::getValue(it.key()), it.value());
    }

    void handEditedListReadsAsText()
    {
        QFile f(IniFileInf::optionFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlist=a,b\n");
        f.close();
        QCOMPARE(IniFileInf::getValue(QStringLiteral("list")), QStringLiteral("a,b"));
    }
};

QTEST_GUILESS_MAIN(TestIniFileInf)
#include "test_inifileinf.moc"
