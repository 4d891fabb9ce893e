// The table of mouse models: its rows found by product model text and by
// model name, the key layout by the model names a model contains, and the
// Bluetooth LE names.
#include "base/mousemodels.h"

#include <QSet>
#include <QtTest>

class TestMouseModels : public QObject
{
    Q_OBJECT
private slots:
    // Lookups go by name or by product text, so a repeated one would leave it to the table order
    // which row is found.
    void namesAndProductsOnce()
    {
        QSet<QString> names;
        QSet<QString> products;
        for (const mousemodel::MouseModel* m = mousemodel::begin(); m != mousemodel::end(); ++m) {
            QVERIFY2(!names.contains(QLatin1String(m->name)), m->name);
            names.insert(QLatin1String(m->name));
            // Names have to be stored in upper case: the model text is upper-cased before it is
            // compared, as products() does below.
            QCOMPARE(QString::fromLatin1(m->name).toUpper(), QLatin1String(m->name));
            // A row may have no product text; it is then reached by its model name alone.
            if (m->product) {
                QVERIFY2(!products.contains(QLatin1String(m->product)), m->product);
                products.insert(QLatin1String(m->product));
            }
        }
    }

    void products_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("aiKey");
        QTest::addColumn<bool>("translationKey");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("WyK518") << "WyK518" << true << false << "K518";
        QTest::newRow("WyK260") << "WyK260" << true << false << "K260";
        // The row supplies the name Y62 here; the text after "Wy" would have given BT5.2 MOUSE.
        QTest::newRow("WyBT5.2 Mouse") << "WyBT5.2 Mouse" << true << false << "Y62";
        QTest::newRow("WyVORY QLD570") << "WyVORY QLD570" << false << true << "VORY QLD570";
        // A product that merely starts with a known one has no keys from it, and its display name
        // falls back to the model passed in.
        QTest::newRow("compared whole") << "WyK5180" << false << false << "K5180";
        // No row matches in lower case. K518 still comes out because the model passed in is
        // already upper-cased.
        QTest::newRow("case counts") << "wyk518" << false << false << "K518";
        QTest::newRow("none") << "" << false << false << "";
    }
    void products()
    {
        QFETCH(QString, product);
        QFETCH(bool, aiKey);
        QFETCH(bool, translationKey);
        QFETCH(QString, displayName);
        QCOMPARE(mousemodel::hasAiKey(product), aiKey);
        QCOMPARE(mousemodel::productHas(product, mousemodel::TranslationKey), translationKey);
        // Drops the first two characters, so "WyK518" becomes "K518" and an empty product stays
        // empty.
        const QString model = product.mid(2).toUpper();
        QCOMPARE(mousemodel::displayName(product, model), displayName);
    }

    // The product text is used for WyZE08 alone; JovZE08 with the same model, and WyK518 with its
    // own, keep the model name.
    void keyTableName()
    {
        QCOMPARE(mousemodel::keyTableName(QStringLiteral("ZE08"), QStringLiteral("WyZE08")), QStringLiteral("WyZE08"));
        QCOMPARE(mousemodel::keyTableName(QStringLiteral("ZE08"), QStringLiteral("JovZE08")), QStringLiteral("ZE08"));
        QCOMPARE(mousemodel::keyTableName(QStringLiteral("K518"), QStringLiteral("WyK518")), QStringLiteral("K518"));
    }

    // The layout follows every row whose name is part of the model's.
    void keyLayout_data()
    {
        // The layout is a set of bit flags, where 0 means that no row with layout flags matched.
        QTest::addColumn<QString>("model");
        QTest::addColumn<unsigned>("layout");
        QTest::newRow("T402") << "T402" << unsigned(mousemodel::VoiceOnTranslationKey);
        QTest::newRow("T402 inside") << "XT402B" << unsigned(mousemodel::VoiceOnTranslationKey);
        QTest::newRow("K3") << "K3 PRO"
                            << unsigned(mousemodel::VoiceOnTranslationKey | mousemodel::TranslationOnVoiceKey
                                        | mousemodel::ShortTranslationOnVoiceKey);
        QTest::newRow("ZE08") << "ZE08" << unsigned(mousemodel::ShortVoiceOnVoiceKey);
        // Both names occur in the text, so the one flag of ZE08 and the three of K3 are combined
        // into four.
        QTest::newRow("ZE08 and K3") << "ZE08K3"
                                     << unsigned(mousemodel::VoiceOnTranslationKey | mousemodel::TranslationOnVoiceKey
                                                 | mousemodel::ShortVoiceOnVoiceKey
                                                 | mousemodel::ShortTranslationOnVoiceKey);
        QTest::newRow("K518: none") << "K518" << 0u;
        // The search is case-sensitive, so callers have to pass the model in upper case.
        QTest::newRow("lower case: none") << "t402" << 0u;
        QTest::newRow("unknown") << "unknown" << 0u;
    }
    void keyLayout()
    {
        QFETCH(QString, model);
        QFETCH(unsigned, layout);
        QCOMPARE(mousemodel::keyLayout(model), layout);
    }

    // Unlike keyLayout, modelHas compares the whole name: "ZE08 - 02" contains ZE08 but does not
    // get its flag.
    void modelNames()
    {
        QVERIFY(mousemodel::modelHas(QStringLiteral("ZE08"), mousemodel::AllKeysConfigurable));
        QVERIFY(!mousemodel::modelHas(QStringLiteral("ZE08 - 02"), mousemodel::AllKeysConfigurable));
        // The name is passed as the failure message, since the loop would otherwise not tell which
        // model failed.
        for (const char* name : {"QZ022", "K47", "VORY QLD570"})
            QVERIFY2(mousemodel::modelHas(QLatin1String(name), mousemodel::SearchIconOnAssistantKey), name);
        QVERIFY(!mousemodel::modelHas(QStringLiteral("K518"), mousemodel::SearchIconOnAssistantKey));
    }
};

QTEST_GUILESS_MAIN(TestMouseModels)
#include "test_mousemodels.moc"
