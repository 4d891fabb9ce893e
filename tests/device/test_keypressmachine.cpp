/*
 * Feeds raw key events into a KeyPressMachine and compares the signals that come out, in order and
 * with their counts, with lists of expected text. A recorder hooked to the press, long and short
 * signals turns each one into a string, so a test can check a whole hold with one comparison. Two
 * table-driven tests cover the rules: one ends a hold by calling release() itself, the other lets
 * the release timer do it. The remaining tests check the timer alone and the keys outside the
 * handled range.
 */
#include "device/keypressmachine.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Every signal of the machine as "press 130(0)", "long 130(5)", "short 129(1)".
QStringList* record(KeyPressMachine* m)
{
    // The list lives exactly as long as the machine: the destroyed handler frees it, so a caller
    // must neither delete the pointer nor read it once the machine is gone.
    auto* out = new QStringList;
    QObject::connect(m, &QObject::destroyed, [out] { delete out; });
    // The three signals share the signature (int, int), so one lambda taking a member pointer can
    // hook them all. The machine is also the context object, which drops the connections when it
    // is destroyed.
    const auto hook = [m, out](void (KeyPressMachine::*sig)(int, int), const char* kind) {
        QObject::connect(m, sig, m, [out, kind](int key, int count) {
            *out << QStringLiteral("%1 %2(%3)").arg(QLatin1String(kind)).arg(key).arg(count);
        });
    };
    hook(&KeyPressMachine::pressed, "press");
    hook(&KeyPressMachine::released, "long");
    hook(&KeyPressMachine::shortReleased, "short");
    return out;
}

} // namespace

class TestKeyPressMachine : public QObject
{
    Q_OBJECT
private slots:
    // One hold: the events, then the release (as the release timer gives it).
    void hold_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("afterEvents");
        QTest::addColumn<QStringList>("afterRelease");
        // A null model string makes hold() skip setModel(), so these rows run on the model a new
        // machine starts with.
        const QString none;
        // In mode 0 the press goes out at the first event with count 0, while the release carries
        // the number of events: one event gives press(0) and then long(1).
        QTest::newRow("mode 0, single event") << 130 << 0 << none << none << 1 << QStringList{"press 130(0)"}
                                              << QStringList{"press 130(0)", "long 130(1)"};
        QTest::newRow("mode 0, hold") << 130 << 0 << none << none << 5 << QStringList{"press 130(0)"}
                                      << QStringList{"press 130(0)", "long 130(5)"};
        // In mode 1 the press is held back until the second event. A hold that ends after one
        // event therefore has no press and is reported as short.
        QTest::newRow("mode 1, single event is short") << 131 << 1 << none << none << 1 << QStringList{}
                                                       << QStringList{"short 131(1)"};
        QTest::newRow("mode 1, press at the second event") << 130 << 1 << none << none << 2
                                                           << QStringList{"press 130(1)"}
                                                           << QStringList{"press 130(1)", "long 130(2)"};
        QTest::newRow("mode 1, hold") << 129 << 1 << none << none << 5 << QStringList{"press 129(1)"}
                                      << QStringList{"press 129(1)", "long 129(5)"};
        // Key 132 also waits for the second event before its press, but a single event ends as
        // long(1), not as short.
        QTest::newRow("132 once") << 132 << 0 << none << none << 1 << QStringList{} << QStringList{"long 132(1)"};
        QTest::newRow("132 held") << 132 << 0 << none << none << 4 << QStringList{"press 132(1)"}
                                  << QStringList{"press 132(1)", "long 132(4)"};
        QTest::newRow("132 ignores the mode") << 132 << 1 << none << none << 1 << QStringList{}
                                              << QStringList{"long 132(1)"};
        // Routing by model.
        QTest::newRow("129 on ZO06") << 129 << 0 << "ZO06" << "HbZO06" << 3 << QStringList{"press 130(0)"}
                                     << QStringList{"press 130(0)", "long 130(3)"};
        // Routing changes the key number in the signals and leaves the mode rule alone: 129
        // arrives, and the short release is reported for 130.
        QTest::newRow("129 on T402, short") << 129 << 1 << "T402" << "HbT402" << 1 << QStringList{}
                                            << QStringList{"short 130(1)"};
        QTest::newRow("129 on K518") << 129 << 0 << "K518" << "WyK518" << 2 << QStringList{"press 131(0)"}
                                     << QStringList{"press 131(0)", "long 131(2)"};
        QTest::newRow("129 on Y62, short") << 129 << 1 << "BT5.2 MOUSE" << "WyBT5.2 Mouse" << 1 << QStringList{}
                                           << QStringList{"short 131(1)"};
        // K5180 begins with K518, whose 129 becomes 131. Here 129 has to stay 129, so a prefix
        // comparison would fail this row.
        QTest::newRow("129 on K5180: product compared whole") << 129 << 0 << "K5180" << "WyK5180" << 1
                                                              << QStringList{"press 129(0)"}
                                                              << QStringList{"press 129(0)", "long 129(1)"};
        QTest::newRow("130 on K3") << 130 << 0 << "K3" << "HbK3" << 2 << QStringList{"press 129(0)"}
                                   << QStringList{"press 129(0)", "long 129(2)"};
        QTest::newRow("130 on K3, short") << 130 << 1 << "K3" << "HbK3" << 1 << QStringList{}
                                          << QStringList{"short 129(1)"};
        QTest::newRow("130 on ZE08, short") << 130 << 1 << "ZE08" << "JovZE08" << 1 << QStringList{}
                                            << QStringList{"short 130(1)"};
        QTest::newRow("130 on T406, short") << 130 << 1 << "T406" << "HbT406" << 1 << QStringList{}
                                            << QStringList{"short 130(1)"};
        // On this model a short 130 gives no signal at all, yet hold() still expects the count to
        // go from 1 back to 0.
        QTest::newRow("130 on VO09, short: nothing") << 130 << 1 << "VO09" << "HbVO09" << 1 << QStringList{}
                                                     << QStringList{};
        QTest::newRow("131 on K260") << 131 << 0 << "K260" << "WyK260" << 2 << QStringList{"press 129(0)"}
                                     << QStringList{"press 129(0)", "long 129(2)"};
        QTest::newRow("131 on K518, short") << 131 << 1 << "K518" << "WyK518" << 1 << QStringList{}
                                            << QStringList{"short 129(1)"};
        QTest::newRow("131 on ZO06 stays") << 131 << 0 << "ZO06" << "HbZO06" << 1 << QStringList{"press 131(0)"}
                                           << QStringList{"press 131(0)", "long 131(1)"};
    }

    void hold()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        QFETCH(QString, model);
        QFETCH(QString, product);
        QFETCH(int, events);
        QFETCH(QStringList, afterEvents);
        QFETCH(QStringList, afterRelease);
        KeyPressMachine m;
        // A minute is far longer than the test runs, so the timer cannot end a hold before
        // release() is called.
        m.setReleaseInterval(60000);   // released by hand below
        if (!model.isEmpty())
            m.setModel(model, product);
        m.setKeyMode(key, mode);
        QStringList* seen = record(&m);
        for (int round = 0; round < 2; ++round) {   // the next hold starts afresh
            // The list is emptied, not replaced, because the connected lambdas keep writing to
            // this same object.
            seen->clear();
            for (int i = 0; i < events; ++i)
                m.keyEvent(key);
            QCOMPARE(*seen, afterEvents);
            // The count is kept under the key that came in, not the routed one: after three events
            // of 129 on ZO06, count(129) is 3 although the signals name 130.
            QCOMPARE(m.count(key), events);
            m.release(key);
            QCOMPARE(*seen, afterRelease);
            QCOMPARE(m.count(key), 0);
        }
    }

    // Events closer together than the release interval are one hold; a gap
    // longer than it releases the key, and the next event starts a new hold.
    void repeatIntervals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("gaps");   // before each event after the first, ms
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mode 0, gaps below the delay") << 0 << QList<int>{100, 100, 100}
                                                      << QStringList{"press 130(0)", "long 130(4)"};
        // With a 300 ms interval, the events at 0 and 100 ms form one hold of two. The 700 ms gap
        // outlasts the interval, so the third event is a new hold with its own press(0) and
        // long(1).
        QTest::newRow("mode 0, a gap above the delay")
            << 0 << QList<int>{100, 700}
            << QStringList{"press 130(0)", "long 130(2)", "press 130(0)", "long 130(1)"};
        QTest::newRow("mode 1, gaps below the delay") << 1 << QList<int>{100, 100}
                                                      << QStringList{"press 130(1)", "long 130(3)"};
        QTest::newRow("mode 1, every gap above the delay")
            << 1 << QList<int>{700, 700} << QStringList{"short 130(1)", "short 130(1)", "short 130(1)"};
    }

    void repeatIntervals()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, gaps);
        QFETCH(QStringList, expected);
        KeyPressMachine m;
        // 300 ms lies well between the 100 and 700 ms gaps, which leaves room for waits that run
        // somewhat long.
        m.setReleaseInterval(300);
        m.setModel(QStringLiteral("ZE08"), QStringLiteral("JovZE08"));
        m.setKeyMode(130, mode);
        QStringList* seen = record(&m);
        m.keyEvent(130);
        for (int gap : gaps) {
            QTest::qWait(gap);
            m.keyEvent(130);
        }
        // The last hold has no event after it and ends when the timer fires, so the result is
        // waited for.
        QTRY_COMPARE(*seen, expected);
        QCOMPARE(m.count(130), 0);
    }

    void releaseTimerFollowsTheInterval()
    {
        KeyPressMachine m;
        m.setReleaseInterval(50);
        QSignalSpy released(&m, &KeyPressMachine::released);
        m.keyEvent(129);
        // The release must not come from within keyEvent() itself; it needs the event loop to run
        // the timer.
        QVERIFY(released.isEmpty());
        QTRY_COMPARE(released.size(), 1);
        QCOMPARE(released.at(0).at(1).toInt(), 1);
    }

    void otherKeysAndModesAreIgnored()
    {
        KeyPressMachine m;
        QStringList* seen = record(&m);
        // Neither 132 nor a key outside the range takes a mode: both still read 0 after being set
        // to 1.
        m.setKeyMode(132, 1);
        m.setKeyMode(128, 1);
        QCOMPARE(m.keyMode(132), 0);
        QCOMPARE(m.keyMode(128), 0);
        // 128 and 133 are the direct neighbours of the handled keys 129 to 132, so a range check
        // that is off by one shows up here.
        m.keyEvent(128);
        m.keyEvent(133);
        m.release(0);
        QVERIFY(seen->isEmpty());
    }
};

// The timers need the application object that QTEST_MAIN creates. The test class is defined in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestKeyPressMachine)
#include "test_keypressmachine.moc"
