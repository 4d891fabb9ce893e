/*
 * Checks the rules that turn device reports into what the user sees: battery picture, low battery
 * warning, connection picture, model line and the place of a floating button. Most tests call a
 * function of the status namespace with the values of a data row and compare the result.
 * BatteryWarnings keeps state between calls, so it is fed sequences: report() tells whether a
 * level warns, and closed() has to follow before another warning can come. linkModeImage() also
 * looks for the named picture in the source tree, which needs TAVRIK_SOURCE_DIR in the
 * environment.
 */
#include "ui/statusrules.h"

#include <QtTest>

class TestStatusRules : public QObject
{
    Q_OBJECT
private slots:
    void batteryIcon_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("icon");
        // Levels are cut down to tens, so 94 shows 90, 55 shows 50 and 9 shows 0; 95 already shows
        // the full picture.
        const QString base = QStringLiteral(":/resources/icons/battery/battery_%1.png");
        QTest::newRow("100") << 100 << base.arg(100);
        QTest::newRow("95 full") << 95 << base.arg(100);
        QTest::newRow("94") << 94 << base.arg(90);
        QTest::newRow("55") << 55 << base.arg(50);
        QTest::newRow("10") << 10 << base.arg(10);
        QTest::newRow("9") << 9 << base.arg(0);
        QTest::newRow("1") << 1 << base.arg(0);
        // Outside 1 to 100 the answer is an empty name, not the picture for 0 that levels 1 to 9
        // get.
        QTest::newRow("0 ignored") << 0 << QString();
        QTest::newRow("101 ignored") << 101 << QString();
        QTest::newRow("negative ignored") << -5 << QString();
    }
    void batteryIcon()
    {
        QFETCH(int, level);
        QFETCH(QString, icon);
        QCOMPARE(status::batteryIcon(level), icon);
    }

    // A sequence of reports and the reports that warn.
    void warnings_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("warned");
        QList<int> falling;
        for (int b = 100; b >= 1; --b)
            falling << b;
        // A warning comes at 25 and then at each further step of five, not at each lower level.
        QTest::newRow("falling one step at a time") << falling << QList<int>{25, 20, 15, 10, 5};
        // A first report already below 25 warns at once. 11 is still in the same step as 12, and
        // 10 reaches the next one.
        QTest::newRow("first report 12, then 11, 10") << QList<int>{12, 11, 10} << QList<int>{12, 10};
        QTest::newRow("24 23 21 after 25") << QList<int>{25, 24, 23, 21} << QList<int>{25};
        QTest::newRow("30 neither warns nor resets") << QList<int>{25, 30, 25, 24} << QList<int>{25};
        QTest::newRow("31 resets") << QList<int>{25, 31, 25} << QList<int>{25, 25};
        QTest::newRow("0 and 101 change nothing") << QList<int>{25, 0, 101, 20} << QList<int>{25, 20};
        QTest::newRow("rising does not warn") << QList<int>{5, 8, 12, 29} << QList<int>{5};
    }
    void warnings()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, warned);
        status::BatteryWarnings w;
        QList<int> got;
        for (int b : levels) {
            // The box is closed straight after each warning, so only the levels decide what warns
            // next.
            if (w.report(b)) {
                got << b;
                QCOMPARE(w.lastWarned, b);
                w.closed();
            }
        }
        QCOMPARE(got, warned);
    }

    void noSecondBoxWhileOpen()
    {
        status::BatteryWarnings w;
        QVERIFY(w.report(25));
        QVERIFY(!w.report(19));   // box still open
        QVERIFY(!w.report(14));
        w.closed();
        // The 14 refused while the box was open was not noted as warned, so the same level warns
        // now.
        QVERIFY(w.report(14));
        // A reset while a box is open is not undone when it closes.
        QVERIFY(!w.report(40));
        w.closed();
        // 40 is above the limit of 30, so report() put lastWarned back to 100 without warning, and
        // closed() must leave it there.
        QCOMPARE(w.lastWarned, 100);
    }

    void linkModeImage_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("image");
        // Links 2, 3 and 4 give modes 1, 2 and 3, and 5 shares the picture of 3. The product name
        // chooses between the plain and the typec set.
        QTest::newRow("ble 1") << "WyK518" << 2 << "connect_mode1";
        QTest::newRow("ble 2") << "WyK518" << 3 << "connect_mode2";
        QTest::newRow("receiver") << "WyK518" << 4 << "connect_mode3";
        QTest::newRow("lost link") << "WyK518" << 5 << "connect_mode2";
        QTest::newRow("typec receiver") << "WyBT5.2 Mouse" << 4 << "connect_typec_mode3";
        QTest::newRow("typec ble") << "WyBT5.2 Mouse" << 2 << "connect_typec_mode1";
        QTest::newRow("unknown link") << "WyK518" << 0 << "";
        QTest::newRow("link 6") << "WyK518" << 6 << "";
    }
    void linkModeImage()
    {
        QFETCH(QString, product);
        QFETCH(int, link);
        QFETCH(QString, image);
        QCOMPARE(status::linkModeImage(product, link), image);
        if (!image.isEmpty())
            QVERIFY(QFile::exists(QStringLiteral("%1/resources/images/product/connect_mode/%2.png")
                                      .arg(qEnvironmentVariable("TAVRIK_SOURCE_DIR"), image)));
    }

    void modelEntry()
    {
        // Equal texts are shown once and without the label; otherwise the label goes before the
        // second text.
        QCOMPARE(status::modelEntryText("WyVORY QLD570", "WyVORY QLD570", "Model: "), QString("WyVORY QLD570"));
        QCOMPARE(status::modelEntryText("WyBT5.2 Mouse", "Y62", "Model: "), QString("Model: Y62"));
    }

    void floatingButton_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // The button goes 10 right of the position and 42 above it: (100, 300) gives (110, 258).
        // At the right it stops at 1920 - 32 = 1888. Where it would pass the top it goes 12 below
        // the position instead: y 20 would give -22, so it becomes 32.
        const QRect screen(0, 0, 1920, 1040);
        QTest::newRow("free") << QPoint(100, 300) << screen << QPoint(110, 258);
        QTest::newRow("right edge") << QPoint(1900, 300) << screen << QPoint(1888, 258);
        QTest::newRow("exactly at right edge") << QPoint(1878, 300) << screen << QPoint(1888, 258);
        QTest::newRow("top edge") << QPoint(100, 20) << screen << QPoint(110, 32);
        QTest::newRow("exactly at top") << QPoint(100, 42) << screen << QPoint(110, 0);
        // A second screen to the right and a top panel of 30 pixels.
        const QRect second(1920, 30, 1280, 994);
        QTest::newRow("second screen") << QPoint(2000, 400) << second << QPoint(2010, 358);
        QTest::newRow("second screen right") << QPoint(3190, 400) << second << QPoint(3168, 358);
        QTest::newRow("below a top panel") << QPoint(2000, 50) << second << QPoint(2010, 62);
    }
    void floatingButton()
    {
        QFETCH(QPoint, pos);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(status::floatingButtonPosition(pos, available, 32), expected);
    }
};

QTEST_GUILESS_MAIN(TestStatusRules)
#include "test_statusrules.moc"
