#include "dispatch/keydispatch.h"
#include "tests/support/fakemouse.h"

#include <QSignalSpy>
#include <QtTest>

// A mouse and a dispatcher that write every call into one trace.
class Fixture
{
public:
    int kind = 1;
    int link = 4;
    bool chunked = false;
    QStringList trace;
    KeyDispatch dispatch;

    Fixture()
    {
        auto m = std::make_shared<FakeMouse>();
        m->kind = [this] { return kind; };
        m->link = [this] { return link; };
        m->called = [this](const QString& call) { trace << call; };
        dispatch.setMouse(m);
        KeyDispatch::Functions f;
        f.isChunkedTranscription = [this] { return chunked; };
        f.press = [this](int key) { trace << QStringLiteral("press %1").arg(key); };
        f.release = [this](int key) { trace << QStringLiteral("release %1").arg(key); };
        f.shortPress = [this](int key) { trace << QStringLiteral("short %1").arg(key); };
        dispatch.setFunctions(f);
    }
};

class TestKeyDispatch : public QObject
{
    Q_OBJECT
private slots:
    void linkCheck_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("usable");
        QTest::newRow("receiver 4") << 1 << 4 << true;
        QTest::newRow("receiver 5") << 1 << 5 << true;
        QTest::newRow("receiver with ble link") << 1 << 2 << false;
        QTest::newRow("ble 2") << 2 << 2 << true;
        QTest::newRow("ble 3") << 2 << 3 << true;
        QTest::newRow("ble with receiver link") << 2 << 4 << false;
        QTest::newRow("closed") << 0 << 4 << false;
        QTest::newRow("not answering") << -2 << 4 << false;
    }
    void linkCheck()
    {
        QFETCH(int, kind);
        QFETCH(int, link);
        QFETCH(bool, usable);
        QCOMPARE(KeyDispatch::linkUsable(kind, link), usable);
    }

    // A receiver hold: the function once, then the recording; the release
    // stops the recording, then runs the release function.
    void holdAndRelease_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chunked");
        for (int key : {129, 130, 131, 132})
            QTest::addRow("key %d", key) << key << (key == 130);
    }
    void holdAndRelease()
    {
        QFETCH(int, key);
        QFETCH(bool, chunked);
        Fixture f;
        f.chunked = chunked;
        QSignalSpy texts(&f.dispatch, &KeyDispatch::keyText);
        for (int count = 2; count < 8; ++count)
            f.dispatch.press(key, count);
        QVERIFY(f.dispatch.keyHeld());
        f.dispatch.longRelease(key, 8);
        QVERIFY(!f.dispatch.keyHeld());
        QCOMPARE(f.trace, QStringList({QStringLiteral("press %1").arg(key),
                                       QStringLiteral("setWavChunking %1").arg(chunked), "startRecord", "stopRecord",
                                       QStringLiteral("release %1").arg(key)}));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0).at(0).toString(), KeyDispatch::pressText(key) + "2");
        QCOMPARE(texts.at(1).at(0).toString(), KeyDispatch::releaseText(key) + "8");

        // The next hold is acted on again.
        f.trace.clear();
        f.dispatch.press(key, 2);
        QCOMPARE(f.trace.first(), QStringLiteral("press %1").arg(key));
    }

    void bluetoothKindWithReceiverLinkOnlyHints()
    {
        Fixture f;
        f.kind = 2;
        f.link = 4;
        QSignalSpy hints(&f.dispatch, &KeyDispatch::hintRequested);
        f.dispatch.press(130, 2);
        f.dispatch.press(130, 3);
        QCOMPARE(hints.size(), 2);
        QVERIFY(!f.dispatch.keyHeld());
        // Its release stops nothing: no recogniser was started.
        f.dispatch.longRelease(130, 4);
        QVERIFY(f.trace.isEmpty());
    }

    void shortPressRunsTheShortFunctionOnly()
    {
        Fixture f;
        f.kind = 0;   // no link check for a short press
        QSignalSpy texts(&f.dispatch, &KeyDispatch::keyText);
        f.dispatch.shortRelease(130, 1);
        QCOMPARE(f.trace, QStringList({"short 130"}));
        QCOMPARE(texts.at(0).at(0).toString(), QString("按下了语音键；次数：1"));
        QVERIFY(!f.dispatch.keyHeld());
    }

    // A release while the mouse is disconnected still ends the hold and
    // stops what the press started, so the next hold is not lost.
    void releaseWhileDisconnectedEndsTheHold()
    {
        Fixture f;
        f.dispatch.press(130, 2);
        f.kind = 0;
        f.dispatch.longRelease(130, 3);
        QVERIFY(!f.dispatch.keyHeld());
        QCOMPARE(f.trace.mid(3), QStringList({"stopRecord", "release 130"}));
        f.kind = 1;
        f.trace.clear();
        f.dispatch.press(130, 2);
        QCOMPARE(f.trace, QStringList({"press 130", "setWavChunking 0", "startRecord"}));
    }

    // While one key's hold runs, another key's press and release change
    // nothing, and the held key's release still stops its recording.
    void otherKeyDuringAHold()
    {
        Fixture f;
        f.dispatch.press(130, 2);
        f.dispatch.press(129, 2);
        f.dispatch.longRelease(129, 3);
        QVERIFY(f.dispatch.keyHeld());
        f.dispatch.longRelease(130, 5);
        QCOMPARE(f.trace, QStringList({"press 130", "setWavChunking 0", "startRecord", "stopRecord", "release 130"}));
    }

    // A press whose function could not start a recogniser records nothing;
    // its release only runs the release function.
    void pressWithoutRecogniserRecordsNothing()
    {
        Fixture f;
        bool failed = true;
        KeyDispatch::Functions fn;
        fn.press = [&f](int key) { f.trace << QStringLiteral("press %1").arg(key); };
        fn.release = [&f](int key) { f.trace << QStringLiteral("release %1").arg(key); };
        fn.startFailed = [&failed] { return failed; };
        f.dispatch.setFunctions(fn);
        f.dispatch.press(130, 2);
        f.dispatch.press(130, 3);
        QVERIFY(f.dispatch.keyHeld());
        f.dispatch.longRelease(130, 4);
        QCOMPARE(f.trace, QStringList({"press 130", "release 130"}));
        failed = false;
        f.trace.clear();
        f.dispatch.press(130, 2);
        f.dispatch.longRelease(130, 3);
        QCOMPARE(f.trace, QStringList({"press 130", "setWavChunking 0", "startRecord", "stopRecord", "release 130"}));
    }

    void releaseWithoutPress()
    {
        Fixture f;
        f.dispatch.longRelease(130, 3);
        QVERIFY(f.trace.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKeyDispatch)
#include "test_keydispatch.moc"
