// The dispatcher against the fake services: it fetches its credentials from
// the fake maker service, streams a voice input to the fake dictation
// service and pastes or types the results, has them translated by the fake
// translation service, and has a capture read by the fake OCR service.
#include "tests/support/voicefixture.h"

using namespace voicefixture;

// Each test scripts the fakes and writes its settings before it constructs the FunControlCenter,
// and sets up its spies before speaking or capturing, so that no early signal is missed.
class TestDispatchDictation : public QObject
{
    Q_OBJECT
    Services m_services;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    // Tests address the dictation sessions by index and count them from zero, so every test and
    // data row needs a fresh start.
    void init() { m_services.newDictation(); }

    void voiceTranslationTypesTheTranslation()
    {
        using namespace IatReply;
        // The recognised text has to equal the source text registered with the translator on the
        // next line, as that is what links the two fakes.
        m_services.iat->addSession(IatScript().atLastFrame().send(result(1, "你好", true, 2, "apd")));
        m_services.translator->addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        IniFileInf::setValue(QStringLiteral("vkl"), QStringLiteral("translationKey"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy shown(&fcc, &FunControlCenter::speechWindowTraText);

        m_services.speak(fcc, 600);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("hello"));
        // The translation is shown and typed separately, so the field is polled as well instead of
        // being read right after the signal.
        QTRY_COMPARE(field.value(), QStringLiteral("hello"));
    }

    void captureIsReadAndTranslated()
    {
        const QByteArray png = capturePng("capture-1");
        QVERIFY(m_services.writeCapture(png));
        // The text chain runs from this image to the OCR text, which is in turn the source of the
        // translation below; a change to one text must be made in both places.
        m_services.ocr->addImage(png, QStringLiteral("图片文字"));
        m_services.translator->addTranslation(QStringLiteral("图片文字"), QStringLiteral("ja"), QStringLiteral("画像の文字"));
        IniFileInf::setValue(QStringLiteral("ocrtargetlangstr"), QStringLiteral("ja"));
        FunControlCenter fcc;
        shortCaptureDelays(fcc);
        QSignalSpy ocr(&fcc, &FunControlCenter::ocrCallback);
        QSignalSpy ocrTra(&fcc, &FunControlCenter::ocrTraCallback);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        // Takes the place of a finished capture: the image was already written above, so no screen
        // is grabbed.
        fcc.onCaptureResult(1);
        // The finish is waited for first. Both text signals must have come by then, which is why
        // they are checked without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(ocr.count(), 1);
        QCOMPARE(ocr.at(0).at(0).toString(), QStringLiteral("图片文字"));
        QCOMPARE(ocr.at(0).at(1).value<SENCE_TYPE>(), SCREENSHOT_TRANSLATION);
        QCOMPARE(ocrTra.count(), 1);
        QCOMPARE(ocrTra.at(0).at(0).toString(), QStringLiteral("画像の文字"));
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), SCREENSHOT_TRANSLATION);
    }

    void wholeSentenceIsPasted()
    {
        m_services.iat->addSession(sentence());
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(keys, (QStringList{kSentence, "up"}));
        QCOMPARE(finished.at(0).at(0).value<SENCE_TYPE>(), VOICE_INPUT);
        // The dictation client got the fetched credentials and the options.
        const QJsonObject first = m_services.iat->sessions().at(0).frames.first();
        QCOMPARE(first.value("common").toObject().value("app_id").toString(), kAppId);
        QCOMPARE(first.value("business").toObject().value("ptt").toInt(), 1);
    }

    // English (no dynamic correction): the service ends its session after
    // the first sentence while the key is still held; the rest of the hold
    // goes to a new session and is typed or pasted after it, with a blank
    // between the sentences.
    void plainSessionEndedWhileHeld_data()
    {
        QTest::addColumn<bool>("dynamic");
        QTest::newRow("typed") << true;
        QTest::newRow("pasted") << false;
    }
    void plainSessionEndedWhileHeld()
    {
        QFETCH(bool, dynamic);
        IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("en_us"));
        using namespace IatReply;
        // The second reply is empty but marked as the last, so it ends the session at frame 4
        // without adding text, while the 1500 ms hold goes on.
        m_services.iat->addSession(IatScript().atFrame(2).send(result(1, "hello world.", false, 1))
                                       .atFrame(4).send(result(2, "", true, 2)));
        // Frames count from the start of this second session. Its two replies form one sentence,
        // "see you" and " tomorrow.", and the last comes only when the key is released.
        m_services.iat->addSession(IatScript().atFrame(3).send(result(1, "see you", false, 1))
                                       .atLastFrame().send(result(2, " tomorrow.", true, 2)));
        FunControlCenter fcc;
        m_services.attach(fcc);
        QStringList keys;
        recordPastes(fcc, keys);
        TextField field;
        if (dynamic)
            field.typeFor(fcc);

        m_services.speak(fcc, 1500);
        // The first sentence is already pasted when the second one is known, so the blank between
        // them travels at the front of the second paste. In the typed field the same blank just
        // appears in the running text.
        if (dynamic)
            QTRY_COMPARE_WITH_TIMEOUT(field.value(), QStringLiteral("hello world. see you tomorrow."), 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(keys, (QStringList{"hello world.", "up", " see you tomorrow.", "up"}), 10000);
        // Exactly two sessions, and audio in the second: the rest of the hold was neither dropped
        // nor split further.
        QCOMPARE(m_services.iat->sessions().size(), 2);
        QVERIFY(m_services.iat->sessions().at(1).audio().size() > 0);
    }

    void dynamicTypingTypesTheSameText()
    {
        // The same script as in wholeSentenceIsPasted(), so typing and pasting are held to the
        // same final text.
        m_services.iat->addSession(sentence());
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        m_services.speak(fcc, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(field.value(), kSentence);
        QVERIFY(field.pastes >= 3);   // typed piece by piece, not at the end
    }

    // Whatever earlier results a correction replaces, the window ends with
    // exactly the service's text. A step is "apd|text" or "rpl|first|last|text",
    // numbered from 1 in order; the last one ends the utterance.
    void dynamicTypingFollowsCorrections_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // Replacements take a number too: results 1 and 2 give 今天天汽, number 3 replaces both with
        // 今天天气, 很好 is therefore number 4, and number 5 replaces just that one.
        QTest::newRow("range over two, then one")
            << QStringList{"apd|今天", "apd|天汽", "rpl|1|2|今天天气", "apd|很好", "rpl|4|4|很好。"}
            << "今天天气很好。";
        QTest::newRow("range over one")
            << QStringList{"apd|今天", "apd|天汽", "rpl|2|2|天气", "apd|不错。"} << "今天天气不错。";
        // The range covers everything typed so far, 我们去公圆, though only its last character was
        // wrong.
        QTest::newRow("range over three")
            << QStringList{"apd|我", "apd|们去", "apd|公圆", "rpl|1|3|我们去公园", "apd|玩。"} << "我们去公园玩。";
        QTest::newRow("first result replaced")
            << QStringList{"apd|天汽", "rpl|1|1|天气", "apd|很好。"} << "天气很好。";
        // The correction stays behind the full stop: result 1 must be left as it is while 今田
        // becomes 今天.
        QTest::newRow("after punctuation")
            << QStringList{"apd|你好。", "apd|今田", "rpl|2|2|今天", "apd|见。"} << "你好。今天见。";
        // Here the range reaches back over a full stop already received, so a finished sentence
        // can still change: 你好。今天 turns into 你好，今天.
        QTest::newRow("punctuation corrected")
            << QStringList{"apd|你好。", "apd|今天", "rpl|1|2|你好，今天", "apd|见。"} << "你好，今天见。";
        // Five characters shrink to one. What the replacement no longer covers has to be deleted,
        // or the field would end as 一二三四五六。 or similar.
        QTest::newRow("shorter replacement")
            << QStringList{"apd|一二三", "apd|四五", "rpl|1|2|一", "apd|六。"} << "一六。";
    }
    void dynamicTypingFollowsCorrections()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        using namespace IatReply;
        IatScript script;
        // Steps go out at frames 2, 4, 6 and so on, and the last one waits for the final frame.
        // With five steps the latest fixed one is at frame 8; a longer row needs a hold that lasts
        // beyond its own frames.
        for (int i = 0; i < steps.size(); ++i) {
            const QStringList f = steps.at(i).split('|');
            const bool last = i == steps.size() - 1;
            if (last)
                script.atLastFrame();
            else
                script.atFrame(2 + 2 * i);
            // An apd step has its text in field 1; an rpl step has the first and last result
            // number in fields 1 and 2 and the text in field 3. The text itself can't contain the
            // separator.
            if (f.first() == "apd")
                script.send(result(i + 1, f.at(1), last, last ? 2 : 1, "apd"));
            else
                script.send(result(i + 1, f.at(3), last, last ? 2 : 1, "rpl", f.at(1).toInt(), f.at(2).toInt()));
        }
        m_services.iat->addSession(script);
        FunControlCenter fcc;
        TextField field;
        m_services.attach(fcc, field);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        QSignalSpy shown(&fcc, &FunControlCenter::speechWindowText);

        m_services.speak(fcc, 900);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // The speech window gets the whole text with its last signal, so it and the typed field
        // are compared with the same string; a fault in typing alone shows only in the second
        // check.
        QCOMPARE(shown.last().at(0).toString(), expected);
        QCOMPARE(field.value(), expected);
    }
};

QTEST_MAIN(TestDispatchDictation)
#include "test_dispatchdictation.moc"
