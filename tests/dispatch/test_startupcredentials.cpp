// The credentials the dispatcher starts with. The translation and OCR sets
// a deployment ships in service.ini reach the clients, so that a deployment
// without the maker's credential service translates and reads pictures at
// once; a fetch replaces them, and a failed one leaves them.
//
// The credential fetch made while the dispatcher is built runs on the GUI
// thread: a maker service that accepts the request and never answers holds
// the start only for the short start-up bound, and the refresh afterwards
// still fetches the credentials.
#include "base/servicesettings.h"
#include "dispatch/credentialfetch.h"
#include "dispatch/credentialkeeper.h"
#include "tests/fakes/ocr/fakeazureocr.h"
#include "tests/fakes/translate/fakeazuretranslator.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>

using namespace voicefixture;

namespace {

// The credentials the four translation and OCR services accept.
struct Credentials
{
    CloudFake::IflytekCredentials ots, ocr;
    QString translatorKey, visionKey;
};

// What a deployment ships in service.ini.
const Credentials kShipped{
    {QStringLiteral("3c5e7a9b"), QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90"),
     QStringLiteral("U2hpcHBlZFRyYW5zbGF0aW9uU2VjcmV0")},
    {QStringLiteral("7d1f3b5a"), QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
     QStringLiteral("U2hpcHBlZFJlY29nbml0aW9uU2VjcmV0")},
    QStringLiteral("5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d"),
    QStringLiteral("d0c9b8a7f6e5d4c3b2a1f0e9d8c7b6a5")};

// What the maker's service hands out.
const Credentials kFetched{
    {QStringLiteral("9e8d7c6b"), QStringLiteral("1234567890abcdef1234567890abcdef"),
     QStringLiteral("RmV0Y2hlZFRyYW5zbGF0aW9uU2VjcmV0")},
    {QStringLiteral("b4a39281"), QStringLiteral("fedcba0987654321fedcba0987654321"),
     QStringLiteral("RmV0Y2hlZFJlY29nbml0aW9uU2VjcmV0")},
    QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9"),
    QStringLiteral("9f8e7d6c5b4a39281706f5e4d3c2b1a0")};

// Each credential: its service.ini key, its key in the maker's document and
// its value.
struct Entry
{
    const char* setting;
    const char* documentKey;
    QString value;
};
QList<Entry> entries(const Credentials& c)
{
    return {{"iflytek/otsAppId", "ots_appid", c.ots.appId},
            {"iflytek/otsApiKey", "ots_appkey", c.ots.apiKey},
            {"iflytek/otsApiSecret", "ots_appsecret", c.ots.apiSecret},
            {"iflytek/ocrAppId", "ocr_appid", c.ocr.appId},
            {"iflytek/ocrApiKey", "ocr_appkey", c.ocr.apiKey},
            {"iflytek/ocrApiSecret", "ocr_appsecret", c.ocr.apiSecret},
            {"azure/translatorKey", "azure_translate_key", c.translatorKey},
            {"azure/visionKey", "azure_ocr_key", c.visionKey}};
}

QMap<QString, QString> serviceIniValues(const Credentials& c)
{
    QMap<QString, QString> values;
    for (const Entry& e : entries(c))
        values.insert(QLatin1String(e.setting), e.value);
    return values;
}

// The maker's credential document.
QByteArray fetchedDocument(const Credentials& c)
{
    QJsonObject document;
    for (const Entry& e : entries(c))
        document.insert(QLatin1String(e.documentKey), e.value);
    return QJsonDocument(document).toJson();
}

QMap<QString, QString> joined(QMap<QString, QString> a, const QMap<QString, QString>& b)
{
    a.insert(b);
    return a;
}

// The four services, accepting one set of credentials.
struct CloudServices
{
    FakeXfyunTranslator xfTranslator;
    FakeAzureTranslator msTranslator;
    FakeXfyunOcr xfOcr;
    FakeAzureOcr msOcr;

    CloudServices(const QSslConfiguration& conf, const Credentials& c)
        : xfTranslator(conf, c.ots), msTranslator(conf, c.translatorKey), xfOcr(conf, c.ocr), msOcr(conf, c.visionKey)
    {
        xfTranslator.addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        msTranslator.addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("hello"));
        xfOcr.addImage(capturePng("start"), QStringLiteral("图片文字"));
        msOcr.addImage(capturePng("start"), QStringLiteral("图片文字"));
    }
    // service.ini values that point the clients here.
    QMap<QString, QString> hosts() const
    {
        QMap<QString, QString> values;
        for (const auto& part : {xfTranslator.serviceIni(), msTranslator.serviceIni(), xfOcr.serviceIni(),
                                 msOcr.serviceIni()})
            values = joined(values, part);
        return values;
    }
    QStringList refusals() const
    {
        return xfTranslator.refusals() + msTranslator.refusals() + xfOcr.refusals() + msOcr.refusals();
    }
};

// What a row asks the dispatcher for.
enum class Ask { Translation, Recognition, MeetingTranslation };

} // namespace

Q_DECLARE_METATYPE(Ask)

class TestStartupCredentials : public QObject
{
    Q_OBJECT
    Services m_services;

    // service.ini with these values only (and the test CA).
    void writeServiceIni(const QMap<QString, QString>& values)
    {
        QFile::remove(ServiceSettings::filePath());
        m_services.env.ca.writeServiceIni(m_services.env.home.path(), values);
    }

    // The rows common to the tests: the four sets, each with a request that
    // uses it.
    static void addRows()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<Ask>("what");
        QTest::addColumn<QString>("answer");
        QTest::newRow("iFlytek translation") << "cn" << Ask::Translation << "hello";
        QTest::newRow("Azure translation") << "us" << Ask::Translation << "hello";
        QTest::newRow("iFlytek OCR") << "cn" << Ask::Recognition << "图片文字";
        QTest::newRow("Azure OCR") << "us" << Ask::Recognition << "图片文字";
    }

    // The options of a request through the country's services, and the
    // picture of a capture.
    bool prepare(const QString& country)
    {
        IniFileInf::setValue(QStringLiteral("country"), country);
        IniFileInf::setValue(QStringLiteral("screentranlangstr"), QStringLiteral("en"));
        IniFileInf::setValue(QStringLiteral("translatelangstr"), QStringLiteral("en"));
        return m_services.writeCapture(capturePng("start"));
    }

    // The answer to one request of the kind asked, through the dispatcher:
    // the translation or the recognised text, or the error shown instead.
    QString ask(FunControlCenter& fcc, Ask what)
    {
        const QString picture = m_services.env.home.filePath(QStringLiteral("ocr.png"));
        QSignalSpy word(&fcc, &FunControlCenter::wordTraCallback);
        QSignalSpy error(&fcc, &FunControlCenter::speechWindowText);
        QSignalSpy ocr(&fcc, &FunControlCenter::ocrCallback);
        QSignalSpy meeting(&fcc, &FunControlCenter::meetingTraCallback);
        QSignalSpy meetingFailed(&fcc, &FunControlCenter::meetingTraFailed);
        switch (what) {
        case Ask::Translation:
            fcc.translateSelectedText(QStringLiteral("你好"));
            break;
        case Ask::Recognition:
            fcc.onCaptureResult(2, picture);
            break;
        case Ask::MeetingTranslation:
            fcc.translateMeetingText(QStringLiteral("你好"));
            break;
        }
        const QList<QSignalSpy*> spies{&word, &error, &ocr, &meeting, &meetingFailed};
        const auto answers = [&spies] {
            int n = 0;
            for (const QSignalSpy* spy : spies)
                n += spy->count();
            return n;
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answers() > 0, 10000); }();
        for (const QSignalSpy* spy : spies)
            if (!spy->isEmpty())
                return spy->first().first().toString();
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        // A failed fetch is not retried while a test runs.
        CredentialKeeper::setDefaultSchedule({{600000}, 600000});
    }
    void init() { m_services.newDictation(); }

    void shippedCredentials_data()
    {
        addRows();
        QTest::newRow("iFlytek meeting translation") << "cn" << Ask::MeetingTranslation << "hello";
        QTest::newRow("Azure meeting translation") << "us" << Ask::MeetingTranslation << "hello";
    }

    // No credential service: the credentials in service.ini reach the
    // clients, and the request is answered at once.
    void shippedCredentials()
    {
        QFETCH(QString, country);
        QFETCH(Ask, what);
        QFETCH(QString, answer);
        CloudServices services(m_services.env.ca.serverConfiguration(), kShipped);
        writeServiceIni(joined(services.hosts(), serviceIniValues(kShipped)));
        QVERIFY(!CredentialFetch::isConfigured());
        QVERIFY(prepare(country));

        FunControlCenter fcc;
        shortCaptureDelays(fcc);
        QStringList calls;
        fcc.setCallTrace([&calls](const QString& call) { calls << call; });
        QCOMPARE(ask(fcc, what), answer);
        QCOMPARE(services.refusals(), QStringList());
        QVERIFY2(!calls.contains(QStringLiteral("credentials.wait")), qPrintable(calls.join(", ")));
    }

    void fetchReplacesShippedCredentials_data() { addRows(); }

    // The start-up fetch fails: the shipped credentials serve. A fetch
    // without them keeps them; a fetch that brings others replaces them.
    void fetchReplacesShippedCredentials()
    {
        QFETCH(QString, country);
        QFETCH(Ask, what);
        QFETCH(QString, answer);
        const QSslConfiguration conf = m_services.env.ca.serverConfiguration();
        auto shipped = std::make_unique<CloudServices>(conf, kShipped);
        CloudServices fetched(conf, kFetched);
        FakeCredentialService& maker = *m_services.maker;
        QMap<QString, QString> ini = serviceIniValues(kShipped);
        ini.insert("maker/adminServer", maker.origin());
        ini.insert("maker/credentialKey", QString::number(kKey));
        writeServiceIni(joined(ini, shipped->hosts()));
        QVERIFY(prepare(country));

        FakeCredentialService::Reply refused;
        refused.mode = FakeCredentialService::Mode::ErrorCode;
        refused.errorCode = 1;
        maker.setReply(refused);
        FunControlCenter fcc;
        shortCaptureDelays(fcc);
        QCOMPARE(ask(fcc, what), answer);

        // Another set of credentials only: these stay.
        const QJsonObject dictationOnly{{"iat_appid", kAppId}, {"iat_appkey", kApiKey}, {"iat_appsecret", kApiSecret}};
        maker.setReply({FakeCredentialService::Mode::Valid, kKey, QJsonDocument(dictationOnly).toJson(), 0, {}});
        QVERIFY(fcc.getKey());
        QCOMPARE(ask(fcc, what), answer);
        QCOMPARE(shipped->refusals(), QStringList());

        // The services now take only the fetched credentials.
        shipped.reset();
        writeServiceIni(joined(ini, fetched.hosts()));
        maker.setReply(
            {FakeCredentialService::Mode::Valid, kKey, fetchedDocument(kFetched), 0, {}});
        QVERIFY(fcc.getKey());
        QCOMPARE(ask(fcc, what), answer);
        QCOMPARE(fetched.refusals(), QStringList());
    }

    void stalledMakerHoldsTheStartBriefly()
    {
        FakeCredentialService::Reply stall;
        stall.mode = FakeCredentialService::Mode::Stall;
        m_services.maker->setReply(stall);
        const int requests = m_services.maker->requestCount();

        QElapsedTimer timer;
        timer.start();
        FunControlCenter fcc;
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(m_services.maker->requestCount(), requests + 1);
        // The start-up bound, with room for a loaded machine; the normal
        // bound of a refresh is 15 seconds.
        QVERIFY2(elapsed < CredentialFetch::kStartupLimits.totalTimeoutMs + 3000,
                 qPrintable(QString::number(elapsed)));

        // The service answers again: the header's refresh fetches the keys.
        QVERIFY(m_services.start());
        m_services.newDictation();
        QVERIFY(fcc.getKey());
    }
};

QTEST_MAIN(TestStartupCredentials)
#include "test_startupcredentials.moc"
