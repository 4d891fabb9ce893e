// A voice search runs a voice instruction end to end: the fake dictation
// service recognises the spoken phrase, the dispatcher announces it with
// voiceAssCallback, the instruction opens its target (caught by a URL
// handler) and the result dialog shows what the instruction reports.
#include "dispatch/tradialogue.h"
#include "dispatch/voiceinstructions.h"
#include "tests/support/dialogtexts.h"
#include "tests/support/urlsink.h"
#include "tests/support/voicefixture.h"

#include <QDesktopServices>

using namespace voicefixture;

class TestVoiceSearchInstructions : public QObject
{
    Q_OBJECT
    Services m_services;
    UrlSink m_sink;

    // What the main window does: a voice-search text runs the
    // instructions, and their outcome goes to the result dialog.
    static void wire(FunControlCenter& fcc, VoiceInstructions& instructions)
    {
        QObject::connect(&fcc, &FunControlCenter::voiceAssCallback, &instructions,
                         &VoiceInstructions::executeInstruction);
        QObject::connect(&instructions, &VoiceInstructions::instructionOutcome, TraDialogue::instance().data(),
                         &TraDialogue::setShowTargetSearchResult);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        m_sink.install();
        TraDialogue::instance()->setAutoHideDelay(60000);
    }
    void init()
    {
        m_services.newDictation();
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("aiAssistantKey"));   // the voice key searches
        m_sink.opened.clear();
    }

    void spokenPhraseOpensItsTarget_data()
    {
        QTest::addColumn<QString>("spoken");      // what the service recognises
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");       // in the result dialog
        QTest::newRow("matched folder") << "打开文档。" << QUrl::fromLocalFile(m_services.env.home.path()).toString() << "";
        QTest::newRow("matched website") << "Tavrik Home!" << "https://www.example.com/tavrik" << "";
        QTest::newRow("web search") << "C# 教程" << "https://www.bing.com/search?q=C%23%20%E6%95%99%E7%A8%8B"
                                    << "https://www.bing.com/search?q=C%23 教程";
    }
    void spokenPhraseOpensItsTarget()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        using namespace IatReply;
        m_services.iat->addSession(IatScript().atLastFrame().send(result(1, spoken, true, 2, "apd")));
        IniFileInf::setCmdKey("0|打开文档|" + m_services.env.home.path() + "||2|tavrik home|www.example.com/tavrik");
        IniFileInf::setValue(QStringLiteral("searchnetstr"), QString());
        FunControlCenter fcc;
        m_services.attach(fcc);
        VoiceInstructions instructions;
        wire(fcc, instructions);
        QSignalSpy asked(&fcc, &FunControlCenter::voiceAssCallback);
        QSignalSpy executed(&instructions, &VoiceInstructions::executed);

        m_services.speak(fcc, 600);
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
        QTRY_COMPARE(executed.count(), 1);
        QCOMPARE(m_sink.opened.size(), 1);
        QCOMPARE(QString::fromUtf8(m_sink.opened.first().toEncoded()), opened);
        QCOMPARE(resultDialogTexts().contains(shown), !shown.isEmpty());
    }
};

QTEST_MAIN(TestVoiceSearchInstructions)
#include "test_voicesearch_instructions.moc"
