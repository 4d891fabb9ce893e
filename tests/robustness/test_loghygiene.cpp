// With the file log on, a dictation, a voice translation and a capture read
// and translated (credentials fetched from the maker's service first) leave
// no credential, signed address or user text in Log.txt or Log.txt.bak.
#include "base/logging.h"
#include "tests/support/voicefixture.h"

#include <QFile>

using namespace voicefixture;

// Runs one voice translation and one translated capture through fake services while Qt's messages
// go to the file log, then searches that log for each planted string. The message handler is
// swapped once for the whole run and put back at the end. The log is read only after both tasks
// have delivered their results, so what they logged up to then is covered.
class TestLogHygiene : public QObject
{
    Q_OBJECT
    Services m_services;
    QtMessageHandler m_previous = nullptr;

    // Joins the current log and its .bak into one byte array, so text moved to the backup is still
    // searched. A file that can't be opened adds nothing.
    QByteArray logText() const
    {
        QByteArray all;
        for (const QString& path : {logFilePath(), logFilePath() + QStringLiteral(".bak")}) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        m_services.newDictation();
        // Installed only after the services have started. If that start fails, m_previous stays
        // null, and passing null to qInstallMessageHandler restores Qt's default handler.
        m_previous = qInstallMessageHandler(fileMessageHandler);
    }
    void cleanupTestCase() { qInstallMessageHandler(m_previous); }

    void nothingSecretIsLogged()
    {
        using namespace IatReply;
        const QString spoken = QStringLiteral("机密口令甲乙");
        // An invented word, so a match in the log can hardly come from an unrelated message.
        const QString translated = QStringLiteral("zebraquartzword");
        const QString ocrText = QStringLiteral("秘密图片文字丙丁");
        const QString ocrTranslated = QStringLiteral("ひみつのもじ");
        // The recognised text must equal the translator's key below, or the field never receives
        // the translation.
        m_services.iat->addSession(IatScript().atLastFrame().send(result(1, spoken, true, 2, "apd")));
        m_services.translator->addTranslation(spoken, QStringLiteral("en"), translated);
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("translationKey"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
        {
            FunControlCenter fcc;
            TextField field;
            m_services.attach(fcc, field);
            m_services.speak(fcc, 600);
            QTRY_COMPARE_WITH_TIMEOUT(field.value(), translated, 10000);
        }

        const QByteArray png = capturePng("capture-secret");
        QVERIFY(m_services.writeCapture(png));
        m_services.ocr->addImage(png, ocrText);
        m_services.translator->addTranslation(ocrText, QStringLiteral("ja"), ocrTranslated);
        IniFileInf::setValue(QStringLiteral("ocrtargetlangstr"), QStringLiteral("ja"));
        {
            FunControlCenter fcc;
            shortCaptureDelays(fcc);
            QSignalSpy ocrTra(&fcc, &FunControlCenter::ocrTraCallback);
            fcc.onCaptureResult(1);
            QTRY_COMPARE_WITH_TIMEOUT(ocrTra.count(), 1, 10000);
            QCOMPARE(ocrTra.at(0).at(0).toString(), ocrTranslated);
        }

        const QByteArray log = logText();
        // Without this check an empty or unreadable log would pass every search below.
        QVERIFY2(log.size() > 1000, "the file log was not written");
        const CloudFake::IflytekCredentials ots = m_services.translator->credentials();
        const CloudFake::IflytekCredentials ocr = m_services.ocr->credentials();
        // The last two entries are parameter names, so a signed address is caught whatever its
        // values are.
        const QStringList planted{kAppId,     kApiKey,       kApiSecret,      ots.appId, ots.apiKey,
                                  ots.apiSecret, ocr.appId,  ocr.apiKey,      ocr.apiSecret,
                                  spoken,     translated,    ocrText,         ocrTranslated,
                                  QStringLiteral("authorization="), QStringLiteral("signature=")};
        for (const QString& secret : planted)
            QVERIFY2(!log.contains(secret.toUtf8()), qPrintable(QStringLiteral("Log.txt holds %1").arg(secret)));
    }
};

QTEST_MAIN(TestLogHygiene)
#include "test_loghygiene.moc"
