/*
 * Runs the dictation client's helper functions on fixed input, without opening a connection. A
 * date, an endpoint and a secret go through signatureOrigin, signature and authorization, and
 * signedUrl has to give the same result as that chain. A dialect string goes through dialectFor
 * into firstFrame, and server JSON goes through parseReply. Slots ending in _data fill tables
 * whose rows the slot of the same base name fetches one at a time. The temporary home directory is
 * the state the slots share: initTestCase has to export it before settings are read, and
 * hostsFromServiceIni removes the file it puts there.
 */
#include "cloud/iflytekiat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace IflytekIat;

// Signing, endpoints, the first-frame parameters and the reply reader of
// the streaming dictation client, with a fixed clock and credentials.
class TestIflytekIat : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // Qt Test calls this once before the other slots, so the variable is set by the time
    // Hosts::fromSettings looks for service.ini.
    void initTestCase()
    {
        // A failed QVERIFY leaves the function and stops the run, so the variable never points at
        // an empty path.
        QVERIFY(m_home.isValid());
        // With the home redirected, a service.ini belonging to the person running the tests can't
        // change the default hosts checked below.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
    }

    void rfc1123Date_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("expected");
        // Day, hour and minute are single digits here, so the row fails if zero padding is lost: 5
        // has to come out as "05" and 8:9:10 as "08:09:10".
        QTest::newRow("utc") << QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10), Qt::UTC)
                             << QByteArray("Tue, 05 Mar 2024 08:09:10 GMT");
        // At eight hours ahead of UTC, 07:00:05 on Monday 1 January is 23:00:05 on Sunday 31
        // December. Converting only the hour would leave weekday, day, month and year wrong.
        QTest::newRow("offset converted to utc")
            << QDateTime(QDate(2024, 1, 1), QTime(7, 0, 5), Qt::OffsetFromUTC, 8 * 3600)
            << QByteArray("Sun, 31 Dec 2023 23:00:05 GMT");
        // QDate numbers Sunday as 7, the end of its range, so this row catches a weekday lookup
        // that is off by one.
        QTest::newRow("sunday end of year") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), Qt::UTC)
                                            << QByteArray("Sun, 31 Dec 2023 23:59:59 GMT");
    }

    // The expected text is English whatever the default locale, because a translated day or month
    // name would not be a valid HTTP date.
    void rfc1123Date()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, expected);
        // A formatter that follows the default locale would now produce German names. The default
        // applies to the whole process, so it is set back to C before the slot goes on.
        QLocale::setDefault(QLocale(QLocale::German));
        // The leading :: is required: inside the class the plain name finds this slot and hides
        // the function under test.
        QCOMPARE(::rfc1123Date(time), expected);
        QLocale::setDefault(QLocale::c());
        // Without an argument the current time is used, so only the shape can be checked. The form
        // has fixed width: "Tue, 05 Mar 2024 08:09:10 GMT" is 29 characters.
        const QByteArray now = ::rfc1123Date();
        QVERIFY(now.endsWith(" GMT"));
        QCOMPARE(now.size(), 29);
    }

    void endpoints_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("endpoint");
        // Language counts only inside region "cn", where ja_jp moves to the minor-language host.
        // The same language under "us" further down gets the international host.
        QTest::newRow("cn ja_jp: minor languages") << "cn" << "ja_jp" << "wss://minor.test/v2/iat";
        QTest::newRow("cn en_us: domestic") << "cn" << "en_us" << "wss://domestic.test/v2/iat";
        QTest::newRow("cn zh_cn: domestic") << "cn" << "zh_cn" << "wss://domestic.test/v2/iat";
        // A dialect suffix doesn't make a minor language: zh_cn_henanese stays on the host that
        // serves zh_cn.
        QTest::newRow("cn dialect: domestic") << "cn" << "zh_cn_henanese" << "wss://domestic.test/v2/iat";
        QTest::newRow("other region, ja_jp") << "us" << "ja_jp" << "wss://intl.test/v2/iat";
        QTest::newRow("other region, zh_cn") << "en" << "zh_cn" << "wss://intl.test/v2/iat";
        // The region is compared exactly, so "CN" is not "cn" and falls through to the
        // international host.
        QTest::newRow("case matters: CN") << "CN" << "zh_cn" << "wss://intl.test/v2/iat";
    }

    void endpoints()
    {
        QFETCH(QString, region);
        QFETCH(QString, language);
        QFETCH(QString, endpoint);
        // Made-up names show which field was picked. The initialiser relies on the member order
        // domestic, minor language, international.
        const Hosts hosts{"domestic.test", "minor.test", "intl.test"};
        QCOMPARE(endpointFor(hosts, region, language), endpoint);
        // Only the third host contains "intl", so this ties the yes/no answer for a region to the
        // endpoint chosen for it; the two must not drift apart.
        QCOMPARE(usesInternationalService(region), endpoint.contains("intl"));
    }

    // Reads the hosts twice, first with no file to get the built-in defaults, then with a file
    // that overrides all three.
    void hostsFromServiceIni()
    {
        // A leftover file would hide the defaults, so the first read starts without one.
        QFile::remove(m_home.path() + "/service.ini");
        Hosts h = Hosts::fromSettings();
        QCOMPARE(h.domestic, QStringLiteral("iat-api.xfyun.cn"));
        QCOMPARE(h.minorLanguage, QStringLiteral("iat-niche-api.xfyun.cn"));
        QCOMPARE(h.international, QStringLiteral("iat-api-sg.xf-yun.com"));
        QFile f(m_home.path() + "/service.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The values carry a port, which has to survive into the host string unchanged.
        f.write("[iflytek]\niatHost=127.0.0.1:4431\niatMinorLanguageHost=127.0.0.1:4432\n"
                "iatInternationalHost=127.0.0.1:4433\n");
        // QFile buffers its writes; closing puts the text on disk before the settings are read
        // again.
        f.close();
        // The second call must see the new file, so fromSettings may not keep the values of its
        // first call.
        h = Hosts::fromSettings();
        QCOMPARE(h.domestic, QStringLiteral("127.0.0.1:4431"));
        QCOMPARE(h.minorLanguage, QStringLiteral("127.0.0.1:4432"));
        QCOMPARE(h.international, QStringLiteral("127.0.0.1:4433"));
        // The home directory is shared by the whole class, so the file goes again and later slots
        // are back on the defaults.
        QFile::remove(m_home.path() + "/service.ini");
    }

    // Follows the three signing steps one by one, so that a failure shows which step changed.
    void signing()
    {
        const QString endpoint = QStringLiteral("wss://iat-api.xfyun.cn/v2/iat");
        const QByteArray date("Tue, 05 Mar 2024 08:09:10 GMT");
        // The date is passed in rather than read from the clock; otherwise the signature would
        // differ on each run.
        const QByteArray origin = signatureOrigin(endpoint, date);
        // The host line carries the whole endpoint URL, scheme and path included.
        QCOMPARE(origin, QByteArray("host: wss://iat-api.xfyun.cn/v2/iat\ndate: Tue, 05 Mar 2024 08:09:10 GMT\n"
                                    "GET /v2/iat HTTP/1.1"));
        // Reference value made with an independent HMAC-SHA256 implementation.
        const QByteArray sig = signature(origin, QStringLiteral("MjcsMyhdVsUzADJ8XMq9EFiiHIS0UMHq"));
        // An HMAC-SHA256 result is 32 bytes, which is 44 characters in Base64 with one '=' of
        // padding.
        QCOMPARE(sig, QByteArray("H8ybMwzjxJx/KfLC+INIcAzvVi7k/KCpvz8dkrgZ2h4="));
        // authorization returns Base64, so it is decoded to compare the readable text. Its headers
        // list names the signed lines in the order signatureOrigin writes them: host, date,
        // request line.
        QCOMPARE(QByteArray::fromBase64(authorization(QStringLiteral("0123456789abcdef0123456789abcdef"), sig)),
                 QByteArray("api_key=\"0123456789abcdef0123456789abcdef\", algorithm=\"hmac-sha256\", "
                            "headers=\"host date request-line\", signature=\"H8ybMwzjxJx/KfLC+INIcAzvVi7k/KCpvz8dkrgZ2h4=\""));
    }

    // Checks the URL both as raw text and as parsed items, since a value may look right in one
    // form and be damaged in the other.
    void signedUrlCarriesValuesIntact()
    {
        const QString endpoint = QStringLiteral("wss://iat-api.xfyun.cn/v2/iat");
        const QByteArray date("Tue, 05 Mar 2024 08:09:10 GMT");
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString secret = QStringLiteral("MjcsMyhdVsUzADJ8XMq9EFiiHIS0UMHq");
        const QString text = signedUrl(endpoint, key, secret, date);
        QVERIFY(text.startsWith(endpoint + "?authorization="));
        // Only the blanks are escaped, as %20; comma, colons and slashes stay. "Tue, 05" therefore
        // becomes "Tue,%2005".
        QVERIFY(text.endsWith("&date=Tue,%2005%20Mar%202024%2008:09:10%20GMT&host=wss://iat-api.xfyun.cn/v2/iat"));
        // Base64 of the ASCII authorization text never holds '+', which a
        // form-decoding server would read as a blank.
        const QString query = text.mid(text.indexOf('?') + 1);
        QVERIFY(!query.contains('+'));
        QVERIFY(!query.contains(' '));
        // The query is taken still encoded, so that the escapes are undone once, by the
        // FullyDecoded lookups below.
        const QUrlQuery q(QUrl(text).query(QUrl::FullyEncoded));
        QCOMPARE(q.queryItems().size(), 3);
        QCOMPARE(q.queryItems().at(0).first, QStringLiteral("authorization"));
        QCOMPARE(q.queryItems().at(1).first, QStringLiteral("date"));
        QCOMPARE(q.queryItems().at(2).first, QStringLiteral("host"));
        QCOMPARE(q.queryItemValue("date", QUrl::FullyDecoded), QString::fromLatin1(date));
        QCOMPARE(q.queryItemValue("host", QUrl::FullyDecoded), endpoint);
        // The signature has to cover the very endpoint and date sent in the query, because a
        // receiver can only recompute it from those.
        QCOMPARE(q.queryItemValue("authorization", QUrl::FullyDecoded).toLatin1(),
                 authorization(key, signature(signatureOrigin(endpoint, date), secret)));
    }

    void dialects_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("rlang");
        QTest::addColumn<bool>("dwa");
        // The string splits into language, accent and script: Cantonese in traditional script asks
        // for zh-hk and goes without dwa.
        QTest::newRow("cantonese traditional") << "zh_cn_cantonese_traditional" << "zh_cn" << "cantonese" << "zh-hk" << false;
        // Here only the script changes. The accent stays mandarin and dwa stays on, unlike in the
        // Cantonese row.
        QTest::newRow("taiwan traditional") << "zh_cn_taiwan_traditional" << "zh_cn" << "mandarin" << "zh-hk" << true;
        QTest::newRow("mandarin") << "zh_cn" << "zh_cn" << "mandarin" << "zh-cn" << true;
        QTest::newRow("english") << "en_us" << "en_us" << "mandarin" << "" << false;
        QTest::newRow("japanese") << "ja_jp" << "ja_jp" << "mandarin" << "" << false;
        // "cn_cantonese" contains "cantonese", so a search for the shorter name first would return
        // the wrong accent.
        QTest::newRow("cn_cantonese") << "zh_cn_cn_cantonese" << "zh_cn" << "cn_cantonese" << "zh-cn" << false;
        QTest::newRow("cn_lmz before lmz") << "zh_cn_cn_lmz" << "zh_cn" << "cn_lmz" << "zh-cn" << true;
        QTest::newRow("lmz") << "zh_cn_lmz" << "zh_cn" << "lmz" << "zh-cn" << true;
        QTest::newRow("henanese") << "zh_cn_henanese" << "zh_cn" << "henanese" << "zh-cn" << true;
        QTest::newRow("shanghainese") << "zh_cn_shanghainese" << "zh_cn" << "shanghainese" << "zh-cn" << true;
        QTest::newRow("nanchangnese") << "zh_cn_nanchangnese" << "zh_cn" << "nanchangnese" << "zh-cn" << true;
        QTest::newRow("minnanese") << "zh_cn_minnanese" << "zh_cn" << "minnanese" << "zh-cn" << true;
        QTest::newRow("wuhanese") << "zh_cn_wuhanese" << "zh_cn" << "wuhanese" << "zh-cn" << true;
        QTest::newRow("hakkanese") << "zh_cn_hakkanese" << "zh_cn" << "hakkanese" << "zh-cn" << true;
        // An unlisted suffix falls back to mandarin instead of being passed on as an accent.
        QTest::newRow("unknown dialect") << "zh_cn_sichuanese" << "zh_cn" << "mandarin" << "zh-cn" << true;
    }

    // Looks at the dialect through firstFrame, because the business object is where its fields
    // take effect.
    void dialects()
    {
        QFETCH(QString, input);
        QFETCH(QString, language);
        QFETCH(QString, accent);
        QFETCH(QString, rlang);
        QFETCH(bool, dwa);
        const QJsonObject frame = firstFrame(QStringLiteral("5f3e9a1b"), dialectFor(input), 1, QByteArray("ab"));
        const QJsonObject business = frame.value("business").toObject();
        QCOMPARE(business.value("language").toString(), language);
        QCOMPARE(business.value("accent").toString(), accent);
        QCOMPARE(business.value("rlang").toString(), rlang);
        // Tests for the key itself: where dwa is off it has to be absent, not present with an
        // empty value.
        QCOMPARE(business.contains("dwa"), dwa);
        if (dwa)
            QCOMPARE(business.value("dwa").toString(), QStringLiteral("wpgs"));
    }

    // Covers the three kinds of frame in sending order, told apart by status 0, 1 and 2.
    void frames()
    {
        const QByteArray first =
            serialise(firstFrame(QStringLiteral("5f3e9a1b"), dialectFor(QStringLiteral("zh_cn")), 0, QByteArray("\x01\x02\x03", 3)));
        // Compares the whole text, so indentation, key order and final newline count too.
        // QJsonObject keeps its keys sorted. The audio bytes 01 02 03 give the Base64 text "AQID".
        QCOMPARE(first, QByteArray("{\n"
                                   "    \"business\": {\n"
                                   "        \"accent\": \"mandarin\",\n"
                                   "        \"domain\": \"iat\",\n"
                                   "        \"dwa\": \"wpgs\",\n"
                                   "        \"language\": \"zh_cn\",\n"
                                   "        \"nunum\": 1,\n"
                                   "        \"ptt\": 0,\n"
                                   "        \"rlang\": \"zh-cn\",\n"
                                   "        \"vad_eos\": 10000\n"
                                   "    },\n"
                                   "    \"common\": {\n"
                                   "        \"app_id\": \"5f3e9a1b\"\n"
                                   "    },\n"
                                   "    \"data\": {\n"
                                   "        \"audio\": \"AQID\",\n"
                                   "        \"encoding\": \"raw\",\n"
                                   "        \"format\": \"audio/L16;rate=16000\",\n"
                                   "        \"status\": 0\n"
                                   "    }\n"
                                   "}\n"));
        const QJsonObject middle = middleFrame(QByteArray(960, '\x7f'));
        // Only the first frame carries common and business; later ones hold data alone.
        QCOMPARE(middle.keys(), QStringList{"data"});
        QCOMPARE(middle.value("data").toObject().value("status").toInt(), 1);
        QCOMPARE(QByteArray::fromBase64(middle.value("data").toObject().value("audio").toString().toLatin1()),
                 QByteArray(960, '\x7f'));
        const QJsonObject last = lastFrame();
        QCOMPARE(last.keys(), QStringList{"data"});
        const QJsonObject data = last.value("data").toObject();
        QCOMPARE(data.value("status").toInt(), 2);
        // toString also returns an empty string for an absent key, so the type is checked first:
        // the closing frame must contain audio, even though it is empty.
        QVERIFY(data.value("audio").isString());
        QCOMPARE(data.value("audio").toString(), QString(""));
        QCOMPARE(data.value("format").toString(), QStringLiteral("audio/L16;rate=16000"));
        QCOMPARE(data.value("encoding").toString(), QStringLiteral("raw"));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pgs");
        QTest::addColumn<int>("rgLast");
        // The first candidate of each word is joined: "你" wins over "泥", the empty cw adds
        // nothing, then "好" follows. rg [1,2] gives rgLast 2.
        QTest::newRow("words, first candidate, empty cw")
            << QByteArray(R"({"code":0,"data":{"status":1,"result":{"sn":2,"ls":false,"pgs":"rpl","rg":[1,2],)"
                          R"("ws":[{"cw":[{"w":"你"},{"w":"泥"}]},{"cw":[]},{"cw":[{"w":"好"}]}]}}})")
            << true << 0 << "你好" << "rpl" << 2;
        // valid says that the reply could be read, not that it succeeded, so an error code still
        // comes with valid true.
        QTest::newRow("error code") << QByteArray(R"({"code":10165,"message":"invalid handle"})") << true << 10165
                                    << "" << "" << 0;
        // This is well-formed JSON, but a reply has to be an object.
        QTest::newRow("array") << QByteArray("[1,2]") << false << 0 << "" << "" << 0;
        QTest::newRow("garbage") << QByteArray("\xff\xfe{") << false << 0 << "" << "" << 0;
        // Fields of the wrong type count as absent: code "x" reads as 0, a string for ws gives no
        // text, and an rg with one number is no range.
        QTest::newRow("wrong types") << QByteArray(R"({"code":"x","data":{"result":{"ws":"no","rg":[1]}}})") << true
                                     << 0 << "" << "" << 0;
    }

    void replies()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, pgs);
        QFETCH(int, rgLast);
        const Reply r = parseReply(json);
        QCOMPARE(r.valid, valid);
        QCOMPARE(r.code, code);
        QCOMPARE(r.text, text);
        QCOMPARE(r.pgs, pgs);
        QCOMPARE(r.rgLast, rgLast);
        // The tables need no column for hasRange, since rgLast stays 0 in the rows without a
        // complete rg.
        QCOMPARE(r.hasRange, rgLast != 0);
    }
};

// Starts a QCoreApplication instead of a GUI one, so no display is needed.
QTEST_GUILESS_MAIN(TestIflytekIat)
#include "test_iflytekiat.moc"
