/*
 * Checks how AppConfig turns JSON text into string values, what it does with unusable input, how
 * two records merge and how the values appear as Qt properties. fullObject() derives a
 * recognisable value from each key and toJson() makes the bytes for fromJson(), so a getter wired
 * to the wrong key returns a visibly wrong text. Tests about kept or cleared values fill a record
 * first and then apply a second input to it. Each test makes its own AppConfig, so their order
 * does not matter.
 */
#include "base/appconfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QtTest>

namespace {

// A document with a distinct value for every key: "v-<key>".
QJsonObject fullObject()
{
    QJsonObject o;
    for (const QString& k : AppConfig::keys())
        o.insert(k, QStringLiteral("v-") + k);
    return o;
}

QByteArray toJson(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty()
    {
        AppConfig c;
        // The 27 keys are the 25 that have a property plus two reachable only through getters and
        // value(). A new key changes this count, and a new property also changes the expected list
        // and the loop bound of 25 further down.
        QCOMPARE(AppConfig::keys().size(), 27);
        for (const QString& k : AppConfig::keys())
            QVERIFY(c.value(k).isEmpty());
    }

    void propertiesInTableOrder()
    {
        const QStringList expected = {
            "iatAppId", "iatAppKey", "iatAppSecret", "otsAppId", "otsAppKey", "otsAppSecret",
            "ocrAppId", "ocrAppKey", "ocrAppSecret", "cnUrlStr", "intIatAppId", "intIatAppKey",
            "intIatAppSecret", "intOtsAppId", "intOtsAppKey", "intOtsAppSecret", "intOcrAppId",
            "intOcrAppKey", "intOcrAppSecret", "intUrlStr", "azureTranslateKey", "azureTranslateUrl",
            "azureOcrKey", "azureOcrUrl", "tencentAsrSecretid"};
        const QMetaObject& mo = AppConfig::staticMetaObject;
        QStringList names;
        // propertyOffset() skips inherited properties such as objectName, so names holds just what
        // AppConfig itself declares, in declaration order.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            const QMetaProperty p = mo.property(i);
            QVERIFY(p.isConstant());
            QVERIFY(!p.isWritable());
            QCOMPARE(p.type(), QVariant::String);
            names << QString::fromLatin1(p.name());
        }
        QCOMPARE(names, expected);
    }

    void fullDocumentFillsEveryGetter()
    {
        AppConfig c;
        QVERIFY(c.fromJson(toJson(fullObject())));
        // Through the properties (the first 25 keys) ...
        const QMetaObject& mo = AppConfig::staticMetaObject;
        // Property i is paired with keys().at(i) by position alone, so both must keep the same
        // order. For i = 0, iatAppId has to read "v-iat_appid".
        for (int i = 0; i < 25; ++i) {
            const QMetaProperty p = mo.property(mo.propertyOffset() + i);
            QCOMPARE(p.read(&c).toString(), QStringLiteral("v-") + AppConfig::keys().at(i));
        }
        // ... and the two Tencent members without a property.
        QCOMPARE(c.tencentAsrAppid(), QStringLiteral("v-tencent_asr_appid"));
        QCOMPARE(c.tencentAsrSecretkey(), QStringLiteral("v-tencent_asr_secretkey"));
        QCOMPARE(c.tencentAsrSecretid(), QStringLiteral("v-tencent_asr_secretid"));
        QCOMPARE(c.iatAppId(), QStringLiteral("v-iat_appid"));
        QCOMPARE(c.azureOcrUrl(), QStringLiteral("v-azure_ocr_url"));
    }

    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("iatAppId");   // after the call, on a filled record
        QTest::addColumn<QString>("otsAppKey");

        // Text that is not a JSON object is rejected and leaves the record as it was. An accepted
        // object replaces the whole record: a key that is absent or not a string ends up empty,
        // not at its former value.
        QTest::newRow("not JSON keeps values") << QByteArray("not json") << false << "v-iat_appid" << "v-ots_appkey";
        QTest::newRow("empty text keeps values") << QByteArray() << false << "v-iat_appid" << "v-ots_appkey";
        QTest::newRow("array is not a record") << QByteArray("[1,2]") << false << "v-iat_appid" << "v-ots_appkey";
        QTest::newRow("empty object empties all") << QByteArray("{}") << true << "" << "";
        QTest::newRow("number is not a string") << QByteArray("{\"iat_appid\":12345678,\"ots_appkey\":\"k\"}")
                                                << true << "" << "k";
        QTest::newRow("extra keys ignored") << QByteArray("{\"iat_appid\":\"a\",\"other\":\"x\"}") << true << "a" << "";
        // The three bytes are one UTF-8 character and must not come back as three Latin-1 ones.
        QTest::newRow("utf-8 value") << QByteArray("{\"iat_appid\":\"\xe5\xaf\x86\"}") << true
                                     << QString::fromUtf8("\xe5\xaf\x86") << "";
    }

    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(QString, iatAppId);
        QFETCH(QString, otsAppKey);
        AppConfig c;
        // Starting from a full record is what makes "kept" and "emptied" distinguishable in the
        // comparisons below.
        QVERIFY(c.fromJson(toJson(fullObject())));
        QCOMPARE(c.fromJson(json), accepted);
        QCOMPARE(c.iatAppId(), iatAppId);
        QCOMPARE(c.otsAppKey(), otsAppKey);
        // The two columns cover two keys only, so the empty object is also checked against every
        // key.
        if (accepted && json == "{}") {
            for (const QString& k : AppConfig::keys())
                QVERIFY2(c.value(k).isEmpty(), qPrintable(k));
        }
    }

    void mergeKeepsValuesTheOtherLacks()
    {
        AppConfig stored;
        QVERIFY(stored.fromJson(toJson(fullObject())));
        AppConfig fetched;
        // Four kinds of input meet here. iat_appid and the secret key carry text and are taken.
        // iat_appkey is empty, and ocr_appid is a number and so reads as empty; both keep their
        // stored "v-" values, as do the keys that are absent.
        QVERIFY(fetched.fromJson("{\"iat_appid\":\"new\",\"iat_appkey\":\"\",\"ocr_appid\":7,"
                                 "\"tencent_asr_secretkey\":\"sk\"}"));
        const QStringList taken = stored.mergeNonEmpty(fetched);
        QCOMPARE(taken, (QStringList{"iat_appid", "tencent_asr_secretkey"}));
        QCOMPARE(stored.iatAppId(), QStringLiteral("new"));
        QCOMPARE(stored.tencentAsrSecretkey(), QStringLiteral("sk"));
        QCOMPARE(stored.iatAppKey(), QStringLiteral("v-iat_appkey"));
        QCOMPARE(stored.ocrAppId(), QStringLiteral("v-ocr_appid"));
        QCOMPARE(stored.value(QStringLiteral("no_such_key")), QString());
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "test_appconfig.moc"
