// Replacement ranges of the dictation service's dynamic correction: a range
// names earlier results of the session; ranges that cannot (huge, reversed,
// negative, reaching past the result itself) must neither overflow nor wipe
// the text already recognised.
#include "tests/robustness/replyprobes.h"

#include <QtTest>

#include <climits>

namespace {

// The braces added at the end close the result, data and outer objects, so the optional rg member
// must be appended before them. text goes in unescaped, so it may hold no quote or backslash. The
// status stays 1 in every reply; ls alone marks the last one.
QString result(int sn, const QString& pgs, const QString& text, const QString& range = QString(), bool ls = false)
{
    QString r = QStringLiteral("{\"code\":0,\"message\":\"success\",\"data\":{\"status\":1,\"result\":{\"sn\":%1,"
                               "\"ls\":%2,\"pgs\":\"%3\",\"ws\":[{\"cw\":[{\"w\":\"%4\"}]}]")
                    .arg(sn)
                    .arg(ls ? QStringLiteral("true") : QStringLiteral("false"), pgs, text);
    if (!range.isEmpty())
        r += QStringLiteral(",\"rg\":%1").arg(range);
    return r + QStringLiteral("}}}");
}

} // namespace

class TestReplyRanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerAsrResultType(); }

    void replacement_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("sn");
        QTest::addColumn<QString>("expected");
        // Results 1 "今天", 2 "天气", 3 "很好" are on screen before the replacement.
        QTest::newRow("replaces 2..3") << QStringLiteral("[2,3]") << 4 << QStringLiteral("今天替换");
        QTest::newRow("replaces all") << QStringLiteral("[1,3]") << 4 << QStringLiteral("替换");
        // The end may equal the result's own number: [3,4] on result 4 drops only result 3, so
        // 今天天气 stays and 替换 follows.
        QTest::newRow("range ending at itself") << QStringLiteral("[3,4]") << 4 << QStringLiteral("今天天气替换");
        // In this row the second result is numbered 150000 instead of 2; results 1, 3 and 150000
        // all lie in 1..200000, so only the replacement is left.
        QTest::newRow("late session, far numbers") << QStringLiteral("[1,200000]") << 200001
                                                   << QStringLiteral("替换");
        QTest::newRow("INT_MAX..INT_MAX ignored") << QStringLiteral("[2147483647,2147483647]") << 4
                                                  << QStringLiteral("今天天气很好替换");
        // The range covers results 1 to 3, but its end is beyond 4, so it is dropped whole, not
        // cut to fit, and the new text is appended.
        QTest::newRow("0..INT_MAX reaches past itself") << QStringLiteral("[0,2147483647]") << 4
                                                        << QStringLiteral("今天天气很好替换");
        // End minus start is 4294967295 here, more than an int holds.
        QTest::newRow("INT_MIN..INT_MAX ignored") << QStringLiteral("[-2147483648,2147483647]") << 4
                                                  << QStringLiteral("今天天气很好替换");
        QTest::newRow("reversed ignored") << QStringLiteral("[3,1]") << 4 << QStringLiteral("今天天气很好替换");
        // Results 1 and 2 lie inside -5..2, yet the negative start voids the whole range.
        QTest::newRow("negative ignored") << QStringLiteral("[-5,2]") << 4 << QStringLiteral("今天天气很好替换");
    }
    void replacement()
    {
        QFETCH(QString, range);
        QFETCH(int, sn);
        QFETCH(QString, expected);
        XFYunWebApiDomesticProbe probe;
        QSignalSpy spy(&probe.client, &XFYunWebApiDomestic::mAudioResultBlock);
        probe.receive(result(1, QStringLiteral("apd"), QStringLiteral("今天")));
        probe.receive(result(sn > 100000 ? 150000 : 2, QStringLiteral("apd"), QStringLiteral("天气")));
        probe.receive(result(3, QStringLiteral("apd"), QStringLiteral("很好")));
        // Text is joined by result number, not by arrival: 3 comes after 150000 here but is placed
        // before it, giving 今天很好天气.
        if (sn > 100000)
            QCOMPARE(probe.correctedText(), QStringLiteral("今天很好天气"));
        else
            QCOMPARE(probe.correctedText(), QStringLiteral("今天天气很好"));

        probe.receive(result(sn, QStringLiteral("rpl"), QStringLiteral("替换"), range, true));
        QCOMPARE(probe.correctedText(), expected);
        // The last result of the utterance delivers the corrected text.
        QCOMPARE(spy.last().at(1).toString(), expected);
        QCOMPARE(spy.last().at(2).value<QZASRResultType>(), QZASRResultType::Finish);
    }
};

QTEST_GUILESS_MAIN(TestReplyRanges)
#include "test_replyranges.moc"
