// A meeting's transcript translated in pieces within the service's limit,
// against the fake iFlytek and Azure translators: the pieces, their order,
// the joined translation, and a failure on the way.
#include "cloud/servicefailure.h"
#include "dispatch/meetingtranslation.h"
#include "tests/fakes/translate/fakeazuretranslator.h"
#include "tests/fakes/translate/fakexfyuntranslator.h"
#include "tests/support/curltestenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Both network tests share one environment, but each builds its own fake translators, so request
// counts start at zero and a failure set in one test does not reach another.
class TestMeetingTranslation : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;

    // Numbers each copy from 0, so "第%1句。" with a count of 3 gives "第0句。第1句。第2句。". As no two
    // sentences are equal, a lost, repeated or swapped piece changes the joined text and fails the
    // comparison. The sentence needs a %1 place marker.
    static QString sentences(const QString& sentence, int count)
    {
        QString out;
        for (int i = 0; i < count; ++i)
            out += sentence.arg(i);
        return out;
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY2(m_env.isValid(), qPrintable(m_env.error())); }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("within the limit") << "abc. def." << 20 << QStringList{"abc. def."};
        // The first 12 characters hold a sentence end after 5 and a line end after 10; the cut
        // comes after the line end, which stays with the first piece.
        QTest::newRow("after a line end") << "aaaa. bbb\ncc dd" << 12 << QStringList{"aaaa. bbb\n", "cc dd"};
        QTest::newRow("after a sentence end") << "一二三四五。六七八九" << 8 << QStringList{"一二三四五。", "六七八九"};
        // The full stop in 3.5 has no space after it and ends no sentence. The cut falls at 10,
        // after "cd.", although the space at 11 would also fit, so the space opens the next piece.
        QTest::newRow("a full stop before a space") << "ab 3.5 cd. efgh" << 12 << QStringList{"ab 3.5 cd.", " efgh"};
        QTest::newRow("after a space") << "abcde fghijk" << 8 << QStringList{"abcde ", "fghijk"};
        QTest::newRow("at the limit") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
        // Sizes count UTF-16 units and the emoji takes two. A cut at 3 would part them, so the
        // first piece stops at 2; the emoji and "c" then fill the next piece exactly.
        QTest::newRow("a character is never split")
            << QStringLiteral("ab\U0001F600cd") << 3 << QStringList{"ab", QStringLiteral("\U0001F600c"), "d"};
        // An empty text gives no pieces at all, not one empty piece.
        QTest::newRow("empty") << "" << 10 << QStringList{};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QStringList, pieces);
        const QStringList got = MeetingTranslation::split(text, limit);
        QCOMPARE(got, pieces);
        // Splitting loses nothing: white space and line ends at a cut stay in one of the two
        // pieces.
        QCOMPARE(got.join(QString()), text);
        for (const QString& p : got)
            QVERIFY(p.size() <= limit);
    }

    void join_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("translations");
        QTest::addColumn<QString>("joined");
        QTest::newRow("sentences") << QStringList{"一。", "二。"} << QStringList{"One.", "Two."} << "One. Two.";
        // The source piece starts with a space, yet none is put between the Chinese sentences; the
        // translations decide this, not the source.
        QTest::newRow("into Chinese") << QStringList{"One.", " Two."} << QStringList{"一。", "二。"} << "一。二。";
        QTest::newRow("into Japanese") << QStringList{"a.", "b."} << QStringList{"です。", "ます。"} << "です。ます。";
        // The translation came back without the line end that closed its source piece, so joining
        // puts it back.
        QTest::newRow("a line end") << QStringList{"一\n", "二"} << QStringList{"One", "Two"} << "One\nTwo";
        // The first translation already ends in a space, so no second one is added.
        QTest::newRow("white space kept") << QStringList{"a. ", "b"} << QStringList{"A. ", "B"} << "A. B";
    }
    void join()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, translations);
        QFETCH(QString, joined);
        QCOMPARE(MeetingTranslation::join(pieces, translations), joined);
    }

    // Each service gets pieces within its own limit, in order, one at a
    // time; the transcripts asked for are answered in order.
    void piecesWithinTheServiceLimit_data()
    {
        QTest::addColumn<bool>("azure");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requests");
        // Each sentence has 16 characters plus its number, 13190 in all for 700, which is over two
        // limits of 5000 and under three.
        QTest::newRow("iFlytek, 5000") << false << QStringLiteral("第%1句话，今天的会议讨论发布计划。") << 700 << 3;
        // Here it is 34 characters plus the number, 112890 in all for 3000, again between two and
        // three limits.
        QTest::newRow("Azure, 50000") << true << QStringLiteral("Sentence %1 of the meeting is here. ") << 3000 << 3;
    }
    void piecesWithinTheServiceLimit()
    {
        QFETCH(bool, azure);
        QFETCH(QString, sentence);
        QFETCH(int, count);
        QFETCH(int, requests);
        FakeXfyunTranslator xf(m_env.ca.serverConfiguration());
        FakeAzureTranslator ms(m_env.ca.serverConfiguration());
        QMap<QString, QString> ini = azure ? ms.serviceIni() : xf.serviceIni();
        // Both fakes exist in either row, but only the settings of the chosen one are written.
        m_env.ca.writeServiceIni(m_env.home.path(), ini);

        const QString text = sentences(sentence, count);
        const int limit = azure ? 50000 : 5000;
        // Guards the row data: a text longer than two limits cannot fit in fewer than three
        // pieces.
        QVERIFY(text.size() > 2 * limit);
        MeetingTranslation translation;
        QSignalSpy finished(&translation, &MeetingTranslation::finished);
        QSignalSpy failed(&translation, &MeetingTranslation::failed);
        MeetingTranslation::Request request;
        request.text = text;
        request.target = QStringLiteral("en");
        request.service = azure ? MeetingTranslation::Service::Azure : MeetingTranslation::Service::IFlytek;
        request.appId = xf.credentials().appId;
        request.apiKey = azure ? ms.key() : xf.credentials().apiKey;
        request.apiSecret = xf.credentials().apiSecret;
        translation.translate(request);
        MeetingTranslation::Request second = request;
        second.text = QStringLiteral("短。");
        translation.translate(second);
        // Both transcripts still count as pending here, because no event loop has run since they
        // were asked for.
        QCOMPARE(translation.pending(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(failed.size(), 0);
        // The fake translators give back a text they do not know unchanged.
        QCOMPARE(finished.at(0).at(0).toString(), text);
        QCOMPARE(finished.at(1).at(0).toString(), QStringLiteral("短。"));
        QCOMPARE(translation.pending(), 0);

        const QList<FakeHttpRequest> sent = azure ? ms.requests() : xf.requests();
        // The extra request is the second transcript, short enough for one piece.
        QCOMPARE(sent.size(), requests + 1);
        QString whole;
        for (int i = 0; i < requests; ++i) {
            // Azure's body is a JSON array, for which this object is empty; it is read only for
            // iFlytek, whose text is Base64 of UTF-8.
            const QJsonObject body = QJsonDocument::fromJson(sent.at(i).body).object();
            const QString piece = azure
                ? QJsonDocument::fromJson(sent.at(i).body).array().at(0).toObject().value("Text").toString()
                : QString::fromUtf8(QByteArray::fromBase64(
                      body.value("data").toObject().value("text").toString().toLatin1()));
            QVERIFY(!piece.isEmpty() && piece.size() <= limit);
            whole += piece;
        }
        // The first requests, taken in the order they arrived, must rebuild the first transcript,
        // so no piece of the second may come between them.
        QCOMPARE(whole, text);
        QVERIFY((azure ? ms.refusals() : xf.refusals()).isEmpty());
    }

    // A piece that fails ends its transcript with the failure; the next
    // transcript is translated all the same.
    void failureEndsOnlyItsTranscript()
    {
        FakeXfyunTranslator xf(m_env.ca.serverConfiguration());
        m_env.ca.writeServiceIni(m_env.home.path(), xf.serviceIni());
        xf.setFailure(FakeXfyunTranslator::Failure::HttpError);
        MeetingTranslation translation;
        QSignalSpy finished(&translation, &MeetingTranslation::finished);
        QSignalSpy failed(&translation, &MeetingTranslation::failed);
        MeetingTranslation::Request request;
        // 1500 sentences make 9390 characters, more than one piece of 5000, so there is a later
        // piece that must not be sent after the failure. The service is left at its default, which
        // the fake iFlytek translator answers.
        request.text = sentences(QStringLiteral("第%1句。"), 1500);
        request.target = QStringLiteral("en");
        request.appId = xf.credentials().appId;
        request.apiKey = xf.credentials().apiKey;
        request.apiSecret = xf.credentials().apiSecret;
        translation.translate(request);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QCOMPARE(failed.at(0).at(0).toString(), servicefailure::text(servicefailure::Kind::ServiceError));
        QCOMPARE(xf.requests().size(), 1);   // the rest is not asked for
        xf.setFailure(FakeXfyunTranslator::Failure::None);
        request.text = QStringLiteral("你好。");
        // The same object is used again, to show that a failed transcript does not block its
        // queue.
        translation.translate(request);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("你好。"));
        QCOMPARE(failed.size(), 1);
    }
};

QTEST_MAIN(TestMeetingTranslation)
#include "test_meetingtranslation.moc"
