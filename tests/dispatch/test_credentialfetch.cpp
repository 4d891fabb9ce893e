/*
 * Runs a credential fetch end to end against a local HTTPS fake. The fake serves a scrambled JSON
 * document, and the fetch unscrambles it, stores the values in an AppConfig and pushes them to
 * client objects that write each setter call to a shared journal. A test starts the service,
 * writes its origin and the unscramble key to service.ini, runs the fetch, then compares the
 * result code, the record, the journal and the log. On failure, the record and the journal must be
 * as they were before the run.
 */
#include "dispatch/credentialfetch.h"
#include "tests/fakes/maker/fakecredentialservice.h"
#include "tests/support/curltestenv.h"
#include "tests/support/logcapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Mode = FakeCredentialService::Mode;
// The fake scrambles with this key, and configure() writes the same value as the text "0xa7" by
// default. The two must agree, or fetches meant to succeed end in BadDocument.
constexpr quint8 kKey = 0xA7;

// Clients that record every setter call, in one shared journal.
struct Journal
{
    // One entry per call, in call order. Tests compare the whole list, so an extra, repeated or
    // reordered push fails as surely as a missing one.
    QStringList calls;
};

// Takes each value through its own setter, so a reply with one new value should add one journal
// line and leave the other five setters uncalled.
struct FakeDictation
{
    // Borrowed and used without a null check; the journal must outlive the client.
    Journal* j;
    void setAppId(const QString& v) { j->calls << "dictation.setAppId=" + v; }
    void setApiKey(const QString& v) { j->calls << "dictation.setApiKey=" + v; }
    void setApiSecret(const QString& v) { j->calls << "dictation.setApiSecret=" + v; }
    void setIntAppId(const QString& v) { j->calls << "dictation.setIntAppId=" + v; }
    void setIntApiKey(const QString& v) { j->calls << "dictation.setIntApiKey=" + v; }
    void setIntApiSecret(const QString& v) { j->calls << "dictation.setIntApiSecret=" + v; }
};

struct FakeTencent
{
    Journal* j;
    void setAppId(const QString& v) { j->calls << "tencent.setAppId=" + v; }
    void setSecretKey(const QString& v) { j->calls << "tencent.setSecretKey=" + v; }
    void setSecretId(const QString& v) { j->calls << "tencent.setSecretId=" + v; }
};

// Takes id, key and secret in one call, so a change to one of them means passing the other two
// again. The name tells apart the four instances that share this type.
struct FakeAppInfoClient
{
    Journal* j;
    QString name;
    void setAppInfo(const QString& id, const QString& key, const QString& secret)
    {
        // An absent part leaves its place between the bars empty: a client with only a key gives
        // "msOcr.setAppInfo=|<key>|".
        j->calls << name + ".setAppInfo=" + id + "|" + key + "|" + secret;
    }
};

QByteArray documentOf(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Every key with the value "<key>-密" (UTF-8 on the wire).
QJsonObject fullDocument()
{
    QJsonObject o;
    // Taking the names from AppConfig::keys() puts a newly added key into the document without a
    // change here. The expected setter calls are listed by hand and do not follow by themselves.
    for (const QString& k : AppConfig::keys())
        o.insert(k, k + QString::fromUtf8("-\xe5\xaf\x86"));
    return o;
}

// The 0 is the service's success code, which a successful run logs as "code: 0". The last field is
// raw data, used in RawData mode only, so it stays empty.
FakeCredentialService::Reply validReply(const QByteArray& document)
{
    return {Mode::Valid, kKey, document, 0, {}};
}

// Rebuilds the value fullDocument() gives a key: v("iat_appid") is "iat_appid-密". The suffix here
// and there must stay the same.
QString v(const char* key)
{
    return QString::fromLatin1(key) + QString::fromUtf8("-\xe5\xaf\x86");
}

} // namespace

class TestCredentialFetch : public QObject
{
    Q_OBJECT
private:
    // Declared ahead of m_home and m_ca, which are references to its members and need it
    // constructed first.
    CurlTestEnv m_env;
    QTemporaryDir& m_home = m_env.home;
    TestCa& m_ca = m_env.ca;
    Journal m_journal;
    FakeDictation m_dictation{&m_journal};
    FakeTencent m_tencent{&m_journal};
    FakeAppInfoClient m_msOcr{&m_journal, "msOcr"};
    FakeAppInfoClient m_xfOcr{&m_journal, "xfOcr"};
    FakeAppInfoClient m_msTranslator{&m_journal, "msTranslator"};
    FakeAppInfoClient m_xfTranslator{&m_journal, "xfTranslator"};
    const HttpLimits m_quick{1000, 1500, 0, 0};

    CredentialSetters setters()
    {
        // Four of these arguments have the same type, so swapping two still compiles. Only the
        // names in the journal would show it.
        return CredentialSetters::forClients(&m_dictation, &m_tencent, &m_msOcr, &m_xfOcr, &m_msTranslator,
                                             &m_xfTranslator);
    }
    // Needs the service's origin, so a test creates the service first. An empty origin or key
    // stands for a setting that is not configured.
    void configure(const QString& origin, const QString& key = QStringLiteral("0xa7"))
    {
        // Starts from no file, so a setting written by an earlier test or data row cannot carry
        // over.
        QFile::remove(m_home.path() + QStringLiteral("/service.ini"));
        m_ca.writeServiceIni(m_home.path(), {{QStringLiteral("maker/adminServer"), origin},
                                             {QStringLiteral("maker/credentialKey"), key}});
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so none of them runs without its
    // certificates and home directory.
    void initTestCase() { QVERIFY2(m_env.isValid(), qPrintable(m_env.error())); }
    // Qt Test calls this before each data row as well as each test function, so no row sees the
    // calls of the one before.
    void init() { m_journal.calls.clear(); }

    // The last payload byte is a check: the sum of the scrambled bytes before it, modulo 256. The
    // rest is the document, each byte XORed with the key. An empty result stands for a refused
    // payload.
    void unscramble_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // A lone byte could only be the check, with no document before it.
        QTest::newRow("one byte") << QByteArray("\x05", 1) << QByteArray();
        // The sum of the single byte a7 is a7, so the check holds, and a7 XOR a7 gives 00. The
        // explicit length is needed because a plain string literal would end at that zero byte.
        QTest::newRow("two bytes, check equals first") << QByteArray("\xa7\xa7") << QByteArray("\x00", 1);
        QTest::newRow("check off by one") << QByteArray("\xa7\xa8") << QByteArray();
        // ff + 02 = 101 hex, which wraps to the check byte 01. The document is ff XOR a7 = 58 and
        // 02 XOR a7 = a5. Those sum to fd, so a check taken over the unscrambled bytes would fail
        // here.
        QTest::newRow("sum wraps modulo 256") << QByteArray("\xff\x02\x01") << QByteArray("\x58\xa5");
        const QByteArray doc = "{\"iat_appid\":\"x\"}";
        // scramble() returns hex text, as sent on the wire, while unscramble() takes raw bytes,
        // hence fromHex.
        QTest::newRow("document") << QByteArray::fromHex(FakeCredentialService::scramble(doc, kKey)) << doc;
    }

    void unscramble()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, document);
        QCOMPARE(CredentialFetch::unscramble(payload, kKey), document);
    }

    void keySetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("key");
        QTest::newRow("hex") << "0xA7" << true << 0xA7;
        QTest::newRow("decimal") << "167" << true << 167;
        // Zero is a usable key, so success has to come from the returned bool and not from the
        // key's value.
        QTest::newRow("zero") << "0" << true << 0;
        // The key must fit in one byte: 255 is the largest, and 256 must be refused instead of
        // wrapping to 0.
        QTest::newRow("too large") << "256" << false << 0;
        QTest::newRow("negative") << "-1" << false << 0;
        QTest::newRow("word") << "abc" << false << 0;
        QTest::newRow("unset") << "" << false << 0;
    }

    void keySetting()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, key);
        configure(QStringLiteral("https://127.0.0.1:1"), text);
        quint8 k = 0;
        QCOMPARE(CredentialFetch::unscrambleKey(&k), valid);
        // For refused texts the key column is only a filler and is not compared.
        if (valid)
            QCOMPARE(int(k), key);
    }

    void validReplyReachesEverySetter()
    {
        FakeCredentialService service(m_ca.serverConfiguration());
        const QByteArray doc = documentOf(fullDocument());
        service.setReply(validReply(doc));
        // The added slash checks that joining the path does not double it: the request target
        // below still begins with a single slash.
        configure(service.origin() + QStringLiteral("/"));

        AppConfig config;
        LogCapture log;
        CredentialFetch fetch(config, setters());
        fetch.setLimits(m_quick);
        QCOMPARE(fetch.run(), CredentialFetch::Result::Updated);

        QCOMPARE(service.requestCount(), 1);
        QCOMPARE(service.requests().first().method, QByteArray("GET"));
        QCOMPARE(service.requests().first().target, QByteArray("/api/system/v3/getKey"));
        for (const QString& k : AppConfig::keys())
            QCOMPARE(config.value(k), k + QString::fromUtf8("-\xe5\xaf\x86"));

        // The order is part of the expectation: dictation, OCR, translators, then Tencent,
        // although setters() passes Tencent second. The two Azure services have only a key, so
        // their id and secret arrive empty.
        const QStringList expected = {
            "dictation.setAppId=" + v("iat_appid"),
            "dictation.setApiKey=" + v("iat_appkey"),
            "dictation.setApiSecret=" + v("iat_appsecret"),
            "dictation.setIntAppId=" + v("int_iat_appid"),
            "dictation.setIntApiKey=" + v("int_iat_appkey"),
            "dictation.setIntApiSecret=" + v("int_iat_appsecret"),
            "msOcr.setAppInfo=|" + v("azure_ocr_key") + "|",
            "xfOcr.setAppInfo=" + v("ocr_appid") + "|" + v("ocr_appkey") + "|" + v("ocr_appsecret"),
            "msTranslator.setAppInfo=|" + v("azure_translate_key") + "|",
            "xfTranslator.setAppInfo=" + v("ots_appid") + "|" + v("ots_appkey") + "|" + v("ots_appsecret"),
            "tencent.setAppId=" + v("tencent_asr_appid"),
            "tencent.setSecretKey=" + v("tencent_asr_secretkey"),
            "tencent.setSecretId=" + v("tencent_asr_secretid"),
        };
        QCOMPARE(m_journal.calls, expected);

        // Neither a credential nor the payload reaches the log.
        QVERIFY(log.contains(QStringLiteral("code: 0")));
        // The first 16 hex digits, 8 payload bytes, are enough to find the payload even in a log
        // line that cuts it short.
        const QString payloadHex = QString::fromLatin1(FakeCredentialService::scramble(doc, kKey));
        for (const QString& line : log.lines()) {
            // Every served value ends in this character, so one search per line finds any of them.
            QVERIFY2(!line.contains(QString::fromUtf8("\xe5\xaf\x86")), qPrintable(line));
            QVERIFY2(!line.contains(payloadHex.left(16)), qPrintable(line));
        }
    }

    void failuresChangeNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("document"); // served in Valid and BadCheckByte modes
        QTest::addColumn<QByteArray>("rawData");  // served in RawData mode
        QTest::addColumn<QString>("keySetting");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("logText");

        const QByteArray doc = documentOf(fullDocument());
        // The result column is a plain int, so the enum values are converted here and the outcome
        // of run() is converted the same way for the comparison.
        const auto r = [](CredentialFetch::Result x) { return int(x); };
        QTest::newRow("not JSON") << int(Mode::NotJson) << doc << QByteArray() << "0xa7"
                                  << r(CredentialFetch::Result::NotJson) << QString::fromUtf8("JSON 解析失败");
        QTest::newRow("errCode not 0") << int(Mode::ErrorCode) << doc << QByteArray() << "0xa7"
                                       << r(CredentialFetch::Result::ServiceError) << "code: 40001";
        QTest::newRow("empty data") << int(Mode::EmptyData) << doc << QByteArray() << "0xa7"
                                    << r(CredentialFetch::Result::BadPayload) << "Decoding failed or checksum error";
        QTest::newRow("check byte off by one") << int(Mode::BadCheckByte) << doc << QByteArray() << "0xa7"
                                               << r(CredentialFetch::Result::BadPayload)
                                               << "Decoding failed or checksum error";
        QTest::newRow("one byte of data") << int(Mode::RawData) << doc << QByteArray("07") << "0xa7"
                                          << r(CredentialFetch::Result::BadPayload)
                                          << "Decoding failed or checksum error";
        // 5a is its own one-byte sum, so the check passes. The document is then 5a XOR a7 = fd,
        // which is not JSON, so the failure moves on from BadPayload to BadDocument.
        QTest::newRow("two bytes, one-byte document") << int(Mode::RawData) << doc << QByteArray("5a5a") << "0xa7"
                                                      << r(CredentialFetch::Result::BadDocument)
                                                      << "Failed to parse JSON configuration";
        QTest::newRow("document is an array") << int(Mode::Valid) << QByteArray("[\"iat_appid\"]") << QByteArray()
                                              << "0xa7" << r(CredentialFetch::Result::BadDocument)
                                              << "Failed to parse JSON configuration";
        // The check byte covers the scrambled bytes and so passes under any key. The wrong key
        // shows up later: the opening brace 7b comes out as 7b XOR a7 XOR 11 = cd, and parsing
        // fails.
        QTest::newRow("wrong unscramble key") << int(Mode::Valid) << doc << QByteArray() << "0x11"
                                              << r(CredentialFetch::Result::BadDocument)
                                              << "Failed to parse JSON configuration";
        // A transfer that gives no answer ends in the same result and log text as a reply that is
        // not JSON.
        QTest::newRow("stalled server") << int(Mode::Stall) << doc << QByteArray() << "0xa7"
                                        << r(CredentialFetch::Result::NotJson) << QString::fromUtf8("JSON 解析失败");
        QTest::newRow("key not configured") << int(Mode::Valid) << doc << QByteArray() << ""
                                            << r(CredentialFetch::Result::NotConfigured) << "maker/credentialKey";
    }

    void failuresChangeNothing()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, rawData);
        QFETCH(QString, keySetting);
        QFETCH(int, result);
        QFETCH(QString, logText);

        FakeCredentialService service(m_ca.serverConfiguration());
        // Every row passes 40001, but only the ErrorCode row expects to see it in the log.
        service.setReply({Mode(mode), kKey, document, 40001, rawData});
        configure(service.origin(), keySetting);

        AppConfig config;
        // Gives the record two old values before the run, so the test can tell values that were
        // kept from values that were never set.
        QVERIFY(config.fromJson("{\"iat_appid\":\"old-id\",\"azure_ocr_key\":\"old-key\"}"));
        LogCapture log;
        CredentialFetch fetch(config, setters());
        fetch.setLimits(m_quick);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(int(fetch.run()), result);
        // Bounds the stalled server row: the run must give up through m_quick within 5 seconds
        // instead of hanging the test.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY2(log.contains(logText), qPrintable(log.lines().join('\n')));
        QVERIFY(m_journal.calls.isEmpty());
        QCOMPARE(config.iatAppId(), QStringLiteral("old-id"));
        QCOMPARE(config.azureOcrKey(), QStringLiteral("old-key"));
        // This value is in the served document but was not in the old record, so it shows up here
        // if a failed run stores anything.
        QCOMPARE(config.iatAppKey(), QString());
    }

    void transferFailures_data()
    {
        QTest::addColumn<bool>("untrusted");
        QTest::newRow("connection refused") << false;
        QTest::newRow("untrusted certificate") << true;
    }

    void transferFailures()
    {
        QFETCH(bool, untrusted);
        QString origin;
        // Lives outside the branch so that the server is still listening when run() connects.
        std::unique_ptr<FakeCredentialService> service;
        if (untrusted) {
            // The reply is a good one, so the self-signed certificate is the only thing that can
            // make this row fail.
            service = std::make_unique<FakeCredentialService>(m_ca.selfSignedConfiguration());
            service->setReply(validReply(documentOf(fullDocument())));
            origin = service->origin();
        } else {
            // Serves only to obtain a port. It is destroyed at the end of this block, which leaves
            // an address where nobody listens.
            FakeCredentialService closed(m_ca.serverConfiguration());
            origin = closed.origin();
        }
        configure(origin);
        AppConfig config;
        LogCapture log;
        CredentialFetch fetch(config, setters());
        fetch.setLimits(m_quick);
        QCOMPARE(fetch.run(), CredentialFetch::Result::NotJson);
        QVERIFY(log.contains(QString::fromUtf8("JSON 解析失败")));
        QVERIFY(m_journal.calls.isEmpty());
        QCOMPARE(config.iatAppId(), QString());
    }

    void notConfiguredMakesNoRequest_data()
    {
        QTest::addColumn<bool>("plainHttp");
        QTest::newRow("no admin server") << false;
        QTest::newRow("plain http address") << true;
    }

    void notConfiguredMakesNoRequest()
    {
        QFETCH(bool, plainHttp);
        FakeCredentialService service(m_ca.serverConfiguration());
        service.setReply(validReply(documentOf(fullDocument())));
        QString origin;
        if (plainHttp)
            origin = service.origin().replace(QStringLiteral("https:"), QStringLiteral("http:"));
        configure(origin);
        // url() still builds the full address for plain http, and it is run() that turns it down.
        // With no admin server, url() is empty.
        QCOMPARE(CredentialFetch::url(), plainHttp ? origin + "/api/system/v3/getKey" : QString());
        AppConfig config;
        LogCapture log;
        CredentialFetch fetch(config, setters());
        fetch.setLimits(m_quick);
        QCOMPARE(fetch.run(), CredentialFetch::Result::NotConfigured);
        QVERIFY(log.contains(QStringLiteral("maker/adminServer")));
        QCOMPARE(service.requestCount(), 0);
        QVERIFY(m_journal.calls.isEmpty());
    }

    // A reply that lacks some values keeps the stored ones, in the record and
    // in the clients: only what arrived is pushed.
    void partialReplyKeepsStoredValues()
    {
        FakeCredentialService service(m_ca.serverConfiguration());
        service.setReply(validReply(documentOf(fullDocument())));
        configure(service.origin());
        AppConfig config;
        CredentialFetch fetch(config, setters());
        fetch.setLimits(m_quick);

        QCOMPARE(fetch.run(), CredentialFetch::Result::Updated);
        // Drops the calls of the first, full fetch, so that what follows shows the second one
        // alone.
        m_journal.calls.clear();

        // Two of the four entries count. The empty iat_appkey and the number given for
        // tencent_asr_secretid are treated as absent, so the stored values stay.
        service.setDocument(documentOf({{"iat_appid", "new-id"},
                                        {"iat_appkey", ""},
                                        {"ocr_appkey", "new-ocr-key"},
                                        {"tencent_asr_secretid", 42}}));
        QCOMPARE(fetch.run(), CredentialFetch::Result::Updated);
        QCOMPARE(config.iatAppId(), QStringLiteral("new-id"));
        QCOMPARE(config.iatAppKey(), v("iat_appkey"));
        QCOMPARE(config.ocrAppKey(), QStringLiteral("new-ocr-key"));
        QCOMPARE(config.tencentAsrSecretid(), v("tencent_asr_secretid"));
        QCOMPARE(config.azureOcrKey(), v("azure_ocr_key"));
        // One new OCR value means one call with all three: the new key, and the stored id and
        // secret beside it.
        const QStringList expected = {
            "dictation.setAppId=new-id",
            "xfOcr.setAppInfo=" + v("ocr_appid") + "|new-ocr-key|" + v("ocr_appsecret"),
        };
        QCOMPARE(m_journal.calls, expected);

        // "{}" changes nothing at all.
        m_journal.calls.clear();
        service.setDocument("{}");
        // An empty object is a valid document, so the run counts as Updated although there is
        // nothing to store or push.
        QCOMPARE(fetch.run(), CredentialFetch::Result::Updated);
        QVERIFY(m_journal.calls.isEmpty());
        QCOMPARE(config.iatAppId(), QStringLiteral("new-id"));
    }

    void storedValuesReachALaterClient()
    {
        // A client made after the fetch gets the values the record holds,
        // and only those.
        AppConfig config;
        QVERIFY(config.fromJson(documentOf({{"iat_appid", "id-1"}, {"iat_appsecret", "secret-1"}})));
        CredentialSetters s;
        s.bindDictation(&m_dictation);
        // Pushes from the record without a transfer, which is why this test needs neither a
        // service nor configure(). The record has no iat_appkey, so setApiKey is not called.
        CredentialFetch(config, s).pushStored();
        QCOMPARE(m_journal.calls, (QStringList{"dictation.setAppId=id-1", "dictation.setApiSecret=secret-1"}));
        m_journal.calls.clear();
        AppConfig empty;
        CredentialFetch(empty, s).pushStored();
        QVERIFY(m_journal.calls.isEmpty());
    }

    void missingClientsAreSkipped()
    {
        FakeCredentialService service(m_ca.serverConfiguration());
        service.setReply(validReply(documentOf(fullDocument())));
        configure(service.origin());
        AppConfig config;
        CredentialSetters s;
        s.bindDictation(&m_dictation);
        // A client can be missing in two ways: bound through a null pointer, as here and on the
        // next line, or not bound at all, like the other three. The cast supplies the client type
        // that a bare nullptr lacks.
        s.bindTencent(static_cast<FakeTencent*>(nullptr));
        s.msOcrAppInfo = CredentialSetters::appInfo(static_cast<FakeAppInfoClient*>(nullptr));
        CredentialFetch fetch(config, s);
        fetch.setLimits(m_quick);
        QCOMPARE(fetch.run(), CredentialFetch::Result::Updated);
        // The six dictation setters and nothing else.
        QCOMPARE(m_journal.calls.size(), 6);
        // The record takes the values of absent clients too, so pushStored() can hand them to a
        // client that is made later.
        QCOMPARE(config.tencentAsrAppid(), v("tencent_asr_appid"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCredentialFetch)
#include "test_credentialfetch.moc"
