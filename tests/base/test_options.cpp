#include "base/options.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestOptions : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }
    void init() { QFile::remove(IniFileInf::optionFilePath()); }

    void everyKeyOnce()
    {
        QSet<QString> keys;
        for (const OptionDefault& d : kOptionDefaults)
            keys.insert(QLatin1String(d.key));
        QCOMPARE(keys.size(), int(std::size(kOptionDefaults)));
    }

    // Each typed read applies its key's rule to absent and unknown values.
    void typedReads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");   // "<absent>" leaves the key out
        QTest::addColumn<QString>("read");
        auto row = [](const char* name, const char* key, const char* value, const char* read) {
            QTest::newRow(name) << QString::fromLatin1(key) << QString::fromUtf8(value) << QString::fromUtf8(read);
        };
        row("input_model absent", OptionKey::inputModel, "<absent>", "0");
        row("input_model whole", OptionKey::inputModel, "whole", "0");
        row("input_model dynamics", OptionKey::inputModel, "dynamics", "1");
        row("input_model contains", OptionKey::inputModel, "xdynamicsx", "1");
        row("asr_engine absent", OptionKey::asrEngine, "<absent>", "0");
        row("asr_engine default", OptionKey::asrEngine, "default", "0");
        row("asr_engine other", OptionKey::asrEngine, "google", "0");
        row("asr_engine microsoft", OptionKey::asrEngine, "microsoft", "1");
        row("asr_mode absent", OptionKey::asrMode, "<absent>", "Multi");
        row("asr_mode Single", OptionKey::asrMode, "Single", "Single");
        row("asr_mode junk", OptionKey::asrMode, "single", "Multi");
        row("ptt absent", OptionKey::ptt, "<absent>", "0");
        row("ptt 1", OptionKey::ptt, "1", "1");
        row("ptt junk", OptionKey::ptt, "x", "0");
        row("screenword 1", OptionKey::screenWord, "1", "1");
        row("screenword yes", OptionKey::screenWord, "yes", "0");
        row("isLog absent", OptionKey::isLog, "<absent>", "0");
    }
    void typedReads()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, read);
        if (value != QLatin1String("<absent>"))
            IniFileInf::setValue(key, value);
        QString got;
        if (key == QLatin1String(OptionKey::inputModel))
            got = QString::number(Options::dynamicTyping());
        else if (key == QLatin1String(OptionKey::asrEngine))
            got = QString::number(Options::azureEngine());
        else if (key == QLatin1String(OptionKey::asrMode))
            got = Options::asrMode();
        else if (key == QLatin1String(OptionKey::ptt))
            got = QString::number(Options::ptt());
        else if (key == QLatin1String(OptionKey::screenWord))
            got = QString::number(Options::screenWord());
        else if (key == QLatin1String(OptionKey::isLog))
            got = QString::number(Options::fileLogging());
        QCOMPARE(got, read);
    }

    void switchesWriteOneAndZero()
    {
        Options::setSwitch(OptionKey::bootUp, true);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("BootUp")), QStringLiteral("1"));
        Options::setSwitch(OptionKey::bootUp, false);
        QCOMPARE(IniFileInf::getValue(QStringLiteral("BootUp")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
