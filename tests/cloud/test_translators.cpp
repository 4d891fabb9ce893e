/*
 * Drives the two translation clients over TLS against fake services on the loopback address, and
 * checks both the requests they send and how they report the answers. A test normally starts a
 * fake, writes that fake's address into service.ini, builds a client with the fake's credentials,
 * and then runs one translation through runOne. Settings reach the clients through a temporary
 * home directory named in TAVRIK_HOME, which is set once before the first test. That directory and
 * the test CA are shared by the whole class, so a test that talks to a service must write its own
 * service.ini before it translates. Three tests call static parsing, date or signing functions
 * directly, with no fake behind them.
 */
#include "cloud/iflytekauth.h"
#include "cloud/machinetrans.h"
#include "cloud/microsofttranslator.h"
#include "cloud/servicefailure.h"
#include "cloud/xunfeitranslator.h"
#include "tests/fakes/testca.h"
#include "tests/fakes/translate/fakeazuretranslator.h"
#include "tests/fakes/translate/fakexfyuntranslator.h"
#include "tests/support/logcapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// The translation clients against the loopback fakes of both services.
class TestTranslators : public QObject
{
    Q_OBJECT
private:
    // Gives the fakes their TLS configuration and also writes service.ini, so the clients'
    // settings and the servers' certificates come from the same authority.
    TestCa m_ca;
    // Holds the service.ini in use and is deleted with the test object. The file outlives a single
    // test, so one that does not call pointAt would still see the settings of the test before it.
    QTemporaryDir m_home;

    // A fresh service.ini with exactly these values (and the test CA).
    void pointAt(const QMap<QString, QString>& values)
    {
        // The old file goes first so that a key missing from the new values is really absent.
        // azureRegionIsASetting depends on this when it drops the region and expects the default.
        QFile::remove(m_home.filePath(QStringLiteral("service.ini")));
        m_ca.writeServiceIni(m_home.path(), values);
    }

    // Runs one translation and waits for its single answer.
    template <class Client>
    static bool runOne(Client& client, const QString& text, const QString& to, QString* result, QString* error)
    {
        // Both spies are attached before translate is called, so an answer emitted inside that
        // call is counted as well as one that arrives later through the event loop.
        QSignalSpy done(&client, &Client::translationFinished);
        QSignalSpy failed(&client, &Client::errorOccurred);
        client.translate(text, QStringLiteral("auto"), to);
        if (!QTest::qWaitFor([&] { return done.size() + failed.size() > 0; }, 10000))
            return false;
        QTest::qWait(50);   // nothing else may follow
        // Counting both signals together catches a success followed by an error as well as a
        // repeated success: one of each gives 2 and fails.
        if (done.size() + failed.size() != 1)
            return false;
        *result = done.isEmpty() ? QString() : done.first().first().toString();
        *error = failed.isEmpty() ? QString() : failed.first().first().toString();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        QVERIFY(m_home.isValid());
        // Has to be set before a client looks for its settings, because it points the program at
        // the directory where pointAt writes service.ini.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // A stalled service is given up after this long (15 s in the program).
        MachineTrans::setTransferTimeout(2000);
    }

    void rfc1123Date()
    {
        const QDateTime t(QDate(2024, 3, 5), QTime(8, 9, 10), Qt::UTC);
        QCOMPARE(IflytekAuth::rfc1123Date(t), QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT"));
        // A local time is converted to UTC first.
        QCOMPARE(IflytekAuth::rfc1123Date(t.toOffsetFromUtc(8 * 3600)), QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT"));
    }

    // The rows keep two outcomes apart that have the same text: an empty translation that was
    // found, and a reply with no translation in it. Only the found flag tells them apart, so a
    // caller cannot judge by an empty string.
    void analysisMTFromNet_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("azure two targets joined")
            << QByteArray(R"([{"translations": [{"text": "A", "to": "de"}, {"text": "B", "to": "fr"}]}])")
            << "AB" << true;
        // The array and the number among the translations are passed over without spoiling the
        // reply, and the one proper object still yields A.
        QTest::newRow("azure array element skipped")
            << QByteArray(R"([{"translations": [["x"], {"text": "A"}, 5]}])") << "A" << true;
        QTest::newRow("azure empty translation") << QByteArray(R"([{"translations": [{"text": "", "to": "de"}]}])")
                                                 << "" << true;
        QTest::newRow("azure error object")
            << QByteArray(R"({"error": {"code": 401000, "message": "unauthorized"}})") << "" << false;
        QTest::newRow("azure empty translations") << QByteArray(R"([{"translations": []}])") << "" << false;
        QTest::newRow("empty array") << QByteArray("[]") << "" << false;
        QTest::newRow("not json") << QByteArray("<html>busy</html>") << "" << false;
        QTest::newRow("empty body") << QByteArray() << "" << false;
        QTest::newRow("iflytek dst")
            << QByteArray(R"({"code": 0, "data": {"result": {"trans_result": {"dst": "Hello", "src": "你好"}}}})")
            << "Hello" << true;
        QTest::newRow("iflytek without trans_result")
            << QByteArray(R"({"code": 0, "data": {"result": {"from": "cn"}}})") << "" << false;
        // A dst of 7 is not turned into the text "7"; a value of the wrong type counts as nothing
        // found.
        QTest::newRow("iflytek dst not a string")
            << QByteArray(R"({"data": {"result": {"trans_result": {"dst": 7}}}})") << "" << false;
    }

    void analysisMTFromNet()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Starts as the opposite of the expected flag, so the test fails if the parser returns
        // without writing it.
        bool got = !found;
        QCOMPARE(MachineTrans::analysisMTFromNet(reply, &got), text);
        QCOMPARE(got, found);
    }

    void azureRequest()
    {
        FakeAzureTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        MicrosoftTranslator client(QString(), fake.key(), QString());
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("Hello"), QStringLiteral("zh-Hans"), &result, &error));
        QCOMPARE(error, QString());
        QCOMPARE(result, QStringLiteral("你好"));

        QCOMPARE(fake.requests().size(), 1);
        const FakeHttpRequest r = fake.requests().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.url().path(), QStringLiteral("/translate"));
        const QUrlQuery q(r.url());
        // Comparing the whole list fixes the order of the parameters and rules out extra ones, for
        // instance a source language sent along although runOne passes "auto".
        QCOMPARE(q.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{"api-version", "3.0"}, {"to", "zh-Hans"}}));
        // Compares bytes, not parsed JSON, so the indented layout is part of what is checked and a
        // switch to compact output would fail here.
        QCOMPARE(r.body, QJsonDocument(QJsonArray{QJsonObject{{"Text", "Hello"}}}).toJson(QJsonDocument::Indented));
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(r.headers.value("accept"), QByteArray("application/json,version=1.0"));
        QCOMPARE(r.headers.value("ocp-apim-subscription-region"), QByteArray("southeastasia"));
        QCOMPARE(r.headers.value("method"), QByteArray("POST"));
    }

    // One client serves both halves. It was built before the second pointAt, so the refusal also
    // shows that the region is read after construction; caching it in the constructor would break
    // this test.
    void azureRegionIsASetting()
    {
        FakeAzureTranslator fake(m_ca.serverConfiguration(), QStringLiteral("0123456789abcdef0123456789abcdef"),
                                 QStringLiteral("westeurope"));
        pointAt(fake.serviceIni());
        MicrosoftTranslator client(QString(), fake.key(), QString());
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(result, QStringLiteral("Hello"));

        // Without the setting the default region goes out, and this
        // resource refuses it.
        pointAt({{QStringLiteral("azure/translatorHost"), fake.host()}});
        QVERIFY(runOne(client, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(error, servicefailure::text(servicefailure::Kind::KeyRefused));
        // The list holds one entry for two requests: the first, sent with westeurope, was
        // accepted, and the second was refused for its region and nothing else.
        QCOMPARE(fake.refusals(), QStringList{QStringLiteral("region")});
    }

    void azureTargetIsEncoded()
    {
        // Unescaped, the & would begin a second api-version parameter and the # would cut off the
        // rest as a fragment. The checks below therefore ask for exactly one value of each
        // parameter and an empty fragment.
        const QUrl url = MicrosoftTranslator::requestUrl(QStringLiteral("de&api-version=2.0#x"));
        QCOMPARE(QUrlQuery(url).allQueryItemValues(QStringLiteral("to"), QUrl::FullyDecoded),
                 QStringList{QStringLiteral("de&api-version=2.0#x")});
        QCOMPARE(QUrlQuery(url).allQueryItemValues(QStringLiteral("api-version")), QStringList{QStringLiteral("3.0")});
        QCOMPARE(url.fragment(), QString());

        FakeAzureTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        MicrosoftTranslator client(QString(), fake.key(), QString());
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("Hello"), QStringLiteral("zh-Hans&to=fr"), &result, &error));
        // Looks at the raw request target, because decoding would hide the escaping: & has to
        // travel as %26 and = as %3D.
        QVERIFY(fake.requests().first().target.endsWith("&to=zh-Hans%26to%3Dfr"));
        // The service sees one target, the whole value, and refuses it.
        QCOMPARE(fake.refusals(), QStringList{QStringLiteral("to")});
        QCOMPARE(error, servicefailure::text(servicefailure::Kind::ServiceError));
    }

    // Every failure reaches the user as one of the few sentences; the log
    // has the kind and the service's code, never the body (it may echo the
    // text).
    void azureFailures_data()
    {
        using servicefailure::Kind;
        // The enums travel as int because a test column needs a type known to the meta-type
        // system, and int needs no registration. azureFailures casts them back.
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<int>("kind");
        QTest::newRow("http error") << int(FakeAzureTranslator::Failure::HttpError) << false << int(Kind::ServiceError);
        QTest::newRow("not json") << int(FakeAzureTranslator::Failure::NotJson) << false << int(Kind::ServiceError);
        QTest::newRow("error object with 200")
            << int(FakeAzureTranslator::Failure::ErrorObject) << false << int(Kind::ServiceError);
        // No failure is scripted here, so the refusal has to come from the fake's own check of the
        // key.
        QTest::newRow("wrong key") << int(FakeAzureTranslator::Failure::None) << true << int(Kind::KeyRefused);
    }

    void azureFailures()
    {
        QFETCH(int, failure);
        QFETCH(bool, wrongKey);
        QFETCH(int, kind);
        LogCapture log;
        FakeAzureTranslator fake(m_ca.serverConfiguration());
        fake.setFailure(FakeAzureTranslator::Failure(failure));
        pointAt(fake.serviceIni());
        MicrosoftTranslator client(QString(), wrongKey ? QStringLiteral("00000000000000000000000000000000") : fake.key(),
                                   QString());
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("Hello"), QStringLiteral("zh-Hans"), &result, &error));
        QCOMPARE(error, servicefailure::text(servicefailure::Kind(kind)));
        QCOMPARE(result, QString());
        // Works in both directions: the wrong key must be refused as such, and in the other rows
        // the error must not be caused by a refused key.
        QCOMPARE(fake.refusals().contains(QStringLiteral("key")), wrongKey);
        // Comes before the loop because with an empty log the loop would check nothing and pass.
        QVERIFY2(log.contains(QStringLiteral("translation failed:")), qPrintable(log.lines().join('\n')));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("Hello")) && !line.contains(QStringLiteral("Unauthorized")),
                     qPrintable(line));
    }

    void xfyunRequest()
    {
        FakeXfyunTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        XunFeiTranslator client(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("早上好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(error, QString());
        QCOMPARE(result, QStringLiteral("Good morning"));
        // An empty list means that the fake accepted the request as signed, beyond merely
        // answering it.
        QCOMPARE(fake.refusals(), QStringList());

        const FakeHttpRequest r = fake.requests().first();
        // The expected body comes from the client's own builder, so this shows only that it
        // arrives unchanged. The parsed checks that follow test the content independently.
        QCOMPARE(r.body, XunFeiTranslator::requestBody(fake.credentials().appId, QStringLiteral("早上好"), "auto", "en"));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // The text is encoded as UTF-8 before Base64: these three characters are 9 bytes and
        // become 12 Base64 characters.
        QCOMPARE(body.value("data").toObject().value("text").toString(), QString::fromLatin1(QStringLiteral("早上好").toUtf8().toBase64()));
        QCOMPARE(body.value("business").toObject().value("from").toString(), QStringLiteral("auto"));
        QCOMPARE(r.headers.value("host"), fake.host().toLatin1());
        QCOMPARE(r.headers.value("method"), QByteArray("POST"));
        QCOMPARE(r.headers.value("accept"), QByteArray("application/json,version=1.0"));
        // The Authorization value is plain text, not Base64.
        QVERIFY(r.headers.value("authorization").startsWith("api_key=\"" + fake.credentials().apiKey.toLatin1() + "\", algorithm=\"hmac-sha256\""));
    }

    void xfyunSignatureKnownAnswer()
    {
        // buildSignature is given only the date and the digest, so the host is fixed through the
        // settings first. The expected signature holds for this host, date, digest and secret
        // together; changing one of them means computing it again.
        pointAt({{QStringLiteral("iflytek/otsHost"), QStringLiteral("ntrans.xfyun.cn")}});
        XunFeiTranslator client(QString(), QString(), QStringLiteral("Zm9vYmFyYmF6cXV4c2VjcmV0a2V5MTIz"));
        const QByteArray digest = IflytekAuth::bodyDigest("{}");
        // A SHA-256 hash is 32 bytes, which gives 44 Base64 characters after the prefix.
        QCOMPARE(digest, QByteArray("SHA-256=RBNvo1WzZ4oRRq0W9+hknpT7T8If536DEMBg9hyq/4o="));
        // HMAC over the four lines, the last without a line end.
        QCOMPARE(client.buildSignature(QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT"), QString::fromLatin1(digest)),
                 QStringLiteral("riKCyMQxZmGvOjYHEL6NC1kB9+dlFBJafR/CSpwtAKQ="));
    }

    // In the rows with a credential the fake answers normally and the client is given one wrong
    // value; in the others the credentials are right and the fake misbehaves. The refusal column
    // names the check that must fail, and is empty where the request itself is accepted.
    void xfyunFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("credential");   // which credential the client gets wrong
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("refusal");
        using F = FakeXfyunTranslator::Failure;
        using servicefailure::Kind;
        using servicefailure::text;
        QTest::newRow("http error") << int(F::HttpError) << "" << text(Kind::ServiceError) << "";
        QTest::newRow("not json") << int(F::NotJson) << "" << text(Kind::ServiceError) << "";
        QTest::newRow("service error") << int(F::ServiceError) << "" << text(Kind::ServiceError) << "";
        // A non-zero code outweighs a translation in the same reply, so the client must look at
        // the code before it takes the text.
        QTest::newRow("non-zero code with data") << int(F::ServiceErrorWithData) << "" << text(Kind::ServiceError) << "";
        QTest::newRow("no trans_result") << int(F::NoTransResult) << "" << text(Kind::ServiceError) << "";
        QTest::newRow("wrong secret") << int(F::None) << "secret" << text(Kind::KeyRefused) << "signature";
        QTest::newRow("wrong api key") << int(F::None) << "key" << text(Kind::KeyRefused) << "api_key";
        QTest::newRow("wrong app id") << int(F::None) << "app" << text(Kind::KeyRefused) << "app_id";
        // The client's own transfer time-out ends this row, so it takes about 2 s. A connection
        // closed without an answer is reported differently, as unreachable.
        QTest::newRow("stalls") << int(F::Stall) << "" << text(Kind::NoAnswer) << "";
        QTest::newRow("closes without answering") << int(F::CloseEarly) << "" << text(Kind::Unreachable) << "";
    }

    void xfyunFailures()
    {
        QFETCH(int, failure);
        QFETCH(QString, credential);
        QFETCH(QString, error);
        QFETCH(QString, refusal);
        FakeXfyunTranslator fake(m_ca.serverConfiguration());
        fake.setFailure(FakeXfyunTranslator::Failure(failure));
        pointAt(fake.serviceIni());
        const QString wrong = QStringLiteral("ffffffffffffffffffffffffffffffff");
        // Only the credential named by the row is replaced. With two wrong at once, the refusal
        // would depend on the order in which the fake checks them.
        XunFeiTranslator client(credential == "app" ? QStringLiteral("00000000") : fake.credentials().appId,
                                credential == "key" ? wrong : fake.credentials().apiKey,
                                credential == "secret" ? wrong : fake.credentials().apiSecret);
        QString result, gotError;
        QVERIFY(runOne(client, QStringLiteral("早上好"), QStringLiteral("en"), &result, &gotError));
        QCOMPARE(gotError, error);
        // Compares the whole list, so a client that repeated a refused request would fail here
        // with two entries.
        QCOMPARE(fake.refusals(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    // Texts over the limit never leave the program; the limit counts
    // characters, not UTF-16 units or bytes.
    void xfyunTextLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        // One character, but two UTF-16 units and four UTF-8 bytes. 5000 of them are 10000 units
        // and 20000 bytes and must still be sent, which a limit on QString::size() would prevent.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("at the limit") << QString(5000, QLatin1Char('a')) << true;
        QTest::newRow("one over") << QString(5001, QLatin1Char('a')) << false;
        QTest::newRow("chinese at the limit") << QString(5000, QChar(0x6587)) << true;
        QTest::newRow("chinese far over") << QString(20000, QChar(0x6587)) << false;
        QTest::newRow("surrogate pairs at the limit") << emoji.repeated(5000) << true;
        QTest::newRow("surrogate pairs one over") << emoji.repeated(5001) << false;
    }

    void xfyunTextLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        FakeXfyunTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        XunFeiTranslator client(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        QString result, error;
        QVERIFY(runOne(client, text, QStringLiteral("en"), &result, &error));
        // A text over the limit must still give exactly one error, since runOne requires an
        // answer, yet the fake may not see a request.
        QCOMPARE(fake.requests().size(), sent ? 1 : 0);
        QCOMPARE(fake.refusals(), QStringList());
        if (sent) {
            QCOMPARE(error, QString());
            QCOMPARE(result, text);   // the fake echoes unknown texts
        } else {
            QCOMPARE(result, QString());
            QVERIFY2(error.contains(QStringLiteral("5000")), qPrintable(error));
            // The message gives the length in characters: for 5001 emoji it must contain 5001,
            // while size() would give 10002.
            QVERIFY2(error.contains(QString::number(text.toUcs4().size())), qPrintable(error));
        }
    }

    void credentialsReplaced()
    {
        FakeXfyunTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        // The braces are needed: with parentheses, three QString() arguments would be parsed as
        // the declaration of a function named client.
        XunFeiTranslator client{QString(), QString(), QString()};
        QString result, error;
        QVERIFY(runOne(client, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QVERIFY(!error.isEmpty());   // sent all the same, the service answers
        // The same client must use the new credentials for its next request, with no need to build
        // it again.
        client.setAppInfo(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        QVERIFY(runOne(client, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(result, QStringLiteral("Hello"));

        FakeAzureTranslator azure(m_ca.serverConfiguration());
        // This replaces the whole file, including the first service's address, so the first client
        // must not translate after this point.
        pointAt(azure.serviceIni());
        MicrosoftTranslator ms{QString(), QString(), QString()};
        QVERIFY(runOne(ms, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QVERIFY(!error.isEmpty());
        ms.setAppInfo(QString(), azure.key(), QString());
        QVERIFY(runOne(ms, QStringLiteral("你好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(result, QStringLiteral("Hello"));
    }

    // Does not use runOne, which allows only one signal. Both requests are started before the
    // event loop runs again, so they are open together, and a client that kept a single pending
    // reply would lose one.
    void concurrentRequestsAnsweredSeparately()
    {
        FakeXfyunTranslator fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        XunFeiTranslator client(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        QSignalSpy done(&client, &XunFeiTranslator::translationFinished);
        client.translate(QStringLiteral("你好"), QStringLiteral("auto"), QStringLiteral("en"));
        client.translate(QStringLiteral("早上好"), QStringLiteral("auto"), QStringLiteral("ja"));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 10000);
        QStringList got{done.at(0).first().toString(), done.at(1).first().toString()};
        // The answers may arrive in either order, so they are sorted before comparing. Different
        // texts and target languages make the two results distinct, so one answer delivered twice
        // would not pass.
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("Hello"), QStringLiteral("おはようございます")}));
    }

    // Neither texts, translations, reply bodies nor credentials reach the log.
    void nothingPrivateInTheLog()
    {
        FakeXfyunTranslator xf(m_ca.serverConfiguration());
        FakeAzureTranslator ms(m_ca.serverConfiguration());
        QMap<QString, QString> ini = xf.serviceIni();
        // pointAt replaces the file, so the settings of both services are merged and written in
        // one call; two calls would leave only the second service reachable.
        ini.insert(ms.serviceIni());
        pointAt(ini);
        XunFeiTranslator xfClient(xf.credentials().appId, xf.credentials().apiKey, xf.credentials().apiSecret);
        MicrosoftTranslator msClient(QString(), ms.key(), QString());

        LogCapture log;
        QString result, error;
        QVERIFY(runOne(xfClient, QStringLiteral("早上好"), QStringLiteral("en"), &result, &error));
        QCOMPARE(result, QStringLiteral("Good morning"));
        QVERIFY(runOne(msClient, QStringLiteral("Good morning"), QStringLiteral("zh-Hans"), &result, &error));
        QCOMPARE(result, QStringLiteral("早上好"));
        // Each client has now succeeded once and is made to fail once, so the log covers both
        // paths. The failing runs need only an answer; their texts are not compared.
        xf.setFailure(FakeXfyunTranslator::Failure::ServiceErrorWithData);
        QVERIFY(runOne(xfClient, QStringLiteral("早上好"), QStringLiteral("en"), &result, &error));
        ms.setFailure(FakeAzureTranslator::Failure::ErrorObject);
        QVERIFY(runOne(msClient, QStringLiteral("Good morning"), QStringLiteral("zh-Hans"), &result, &error));

        const QString all = log.lines().join(QLatin1Char('\n'));
        // Without this check an empty capture would satisfy every search that follows.
        QVERIFY(!all.isEmpty());
        // The spoken text is searched for in its Base64 form too, since that is how the request
        // carries it and a logged body would not show the plain characters.
        for (const QString& secret : {QStringLiteral("早上好"), QStringLiteral("Good morning"),
                                      QString::fromLatin1(QStringLiteral("早上好").toUtf8().toBase64()),
                                      QStringLiteral("trans_result"), QStringLiteral("exceeded request limits"),
                                      xf.credentials().apiKey, xf.credentials().apiSecret, xf.credentials().appId, ms.key(), QStringLiteral("signature")})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that the sockets and
// waits need without requiring a display.
QTEST_GUILESS_MAIN(TestTranslators)
#include "test_translators.moc"
