// The streaming core on its own: a connection against peers that stall or
// fail at each step, its bounds and its one failure per connection; the
// paced sender's pieces and pace; the hand-over of a finishing utterance.
#include "cloud/streamingsession.h"
#include "tests/fakes/stalledpeers.h"
#include "tests/fakes/testca.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

using namespace streaming;
Q_DECLARE_METATYPE(streaming::Failure)

namespace {

// A WebSocket peer over TLS that does what a row asks once a client is in.
class WsPeer : public QObject
{
    Q_OBJECT
public:
    enum class Then { Stay, CloseOnMessage, DropOnMessage, AnswerAndClose };

    WsPeer(const QSslConfiguration& conf, Then then)
        : m_server(QStringLiteral("peer"), QWebSocketServer::SecureMode)
        , m_then(then)
    {
        m_server.setSslConfiguration(conf);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* ws = m_server.nextPendingConnection()) {
                ws->setParent(this);
                ++connections;
                m_client = ws;
                connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
                    received << text;
                    if (m_then == Then::CloseOnMessage)
                        ws->close();
                    else if (m_then == Then::DropOnMessage)
                        ws->abort();
                    else if (m_then == Then::AnswerAndClose) {
                        ws->sendTextMessage(QStringLiteral("last"));
                        ws->close();
                    }
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    void setThen(Then then) { m_then = then; }

    int connections = 0;
    QStringList received;

private:
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
    Then m_then;
};

// What a connection reports, in order.
struct Reports
{
    explicit Reports(Connection& c)
    {
        QObject::connect(&c, &Connection::opened, &context, [this] { seen << QStringLiteral("opened"); });
        QObject::connect(&c, &Connection::textReceived, &context, [this](const QString& t) { seen << "text:" + t; });
        QObject::connect(&c, &Connection::failed, &context, [this](Failure f, const QString& detail) {
            seen << QStringLiteral("failed:%1").arg(int(f));
            details << detail;
        });
        QObject::connect(&c, &Connection::ended, &context, [this] { seen << QStringLiteral("ended"); });
    }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& s : seen)
            n += s.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList seen;
    QStringList details;
    QObject context;
};

} // namespace

class TestStreamingSession : public QObject
{
    Q_OBJECT
    TestCa m_ca;

    QNetworkRequest requestFor(const QString& host) const
    {
        QNetworkRequest request(QUrl(QStringLiteral("wss://") + host + QStringLiteral("/stream")));
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        QFile ca(m_ca.caPath());
        if (ca.open(QIODevice::ReadOnly))
            conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromData(ca.readAll()));
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(conf);
        return request;
    }

private slots:
    void initTestCase() { QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error())); }

    // A connection that cannot come up, at whichever step, fails once
    // within the connect bound; a socket error gives its own text.
    void cannotConnect_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("detail"); // the socket's own error text comes with it
        QTest::newRow("connect stall") << "connect" << false;
        QTest::newRow("TLS stall") << "tls" << false;
        QTest::newRow("upgrade stall") << "upgrade" << false;
        QTest::newRow("nothing listening") << "closed" << true;
        QTest::newRow("untrusted certificate") << "untrusted" << true;
    }
    void cannotConnect()
    {
        QFETCH(QString, peer);
        QFETCH(bool, detail);
        StalledConnectPeer stalledConnect;
        SilentPeer silent;
        StalledUpgradePeer stalledUpgrade(m_ca.serverConfiguration());
        WsPeer untrusted(m_ca.selfSignedConfiguration(), WsPeer::Then::Stay);
        QString host;
        if (peer == "connect")
            host = stalledConnect.host();
        else if (peer == "tls")
            host = silent.host();
        else if (peer == "upgrade")
            host = stalledUpgrade.host();
        else if (peer == "closed")
            host = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        else
            host = untrusted.host();

        Connection connection;
        connection.setBounds({800, 800});
        Reports reports(connection);
        QElapsedTimer clock;
        clock.start();
        connection.open(requestFor(host));
        QTRY_COMPARE_WITH_TIMEOUT(reports.count("failed"), 1, 5000);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(300);
        QCOMPARE(reports.seen, QStringList{QStringLiteral("failed:%1").arg(int(Failure::CannotConnect))});
        QCOMPARE(!reports.details.first().isEmpty(), detail);
        if (peer == "closed")
            QCOMPARE(reports.details.first(), QStringLiteral("Connection refused"));
        QCOMPARE(connection.state(), Connection::State::Failed);
        // Sends go nowhere now.
        QCOMPARE(connection.sendText(QStringLiteral("x")), qint64(-1));
    }

    // Once up: a service that ends the connection early is a failure while
    // it still owes a reply (Dropped, or NoAnswer when it stays silent past
    // the bound), never twice; after the last reply its close is the
    // connection's end. The same connection then opens again, with nothing
    // of the old one heard.
    void endings_data()
    {
        QTest::addColumn<int>("then");
        QTest::addColumn<bool>("settleOnReply");
        QTest::addColumn<QStringList>("seen");
        using T = WsPeer::Then;
        const QString dropped = QStringLiteral("failed:%1").arg(int(Failure::Dropped));
        QTest::newRow("closed early") << int(T::CloseOnMessage) << false << QStringList{"opened", dropped};
        QTest::newRow("dropped early") << int(T::DropOnMessage) << false << QStringList{"opened", dropped};
        QTest::newRow("silent past the bound")
            << int(T::Stay) << false << QStringList{"opened", QStringLiteral("failed:%1").arg(int(Failure::NoAnswer))};
        QTest::newRow("last reply, then closed") << int(T::AnswerAndClose) << true
                                                 << QStringList{"opened", "text:last", "ended"};
    }
    void endings()
    {
        QFETCH(int, then);
        QFETCH(bool, settleOnReply);
        QFETCH(QStringList, seen);
        WsPeer peer(m_ca.serverConfiguration(), WsPeer::Then(then));
        Connection connection;
        connection.setBounds({3000, 500});
        Reports reports(connection);
        QObject context;
        connect(&connection, &Connection::opened, &context, [&connection] {
            connection.sendText(QStringLiteral("end of audio"));
            connection.expectReply();
        });
        if (settleOnReply)
            connect(&connection, &Connection::textReceived, &context, [&connection] { connection.settle(); });
        connection.open(requestFor(peer.host()));
        QTRY_COMPARE_WITH_TIMEOUT(reports.seen.size(), seen.size(), 5000);
        QTest::qWait(700);   // nothing more: one failure, one end
        QCOMPARE(reports.seen, seen);

        // Opened again: a fresh connection, the old one's close unheard.
        context.disconnect();
        connection.disconnect(&context);
        peer.setThen(WsPeer::Then::Stay);
        reports.seen.clear();
        connection.open(requestFor(peer.host()));
        QTRY_COMPARE_WITH_TIMEOUT(reports.seen, QStringList{"opened"}, 5000);
        QCOMPARE(peer.connections, 2);
        connection.close();
        QTRY_COMPARE(reports.seen, (QStringList{"opened", "ended"}));
    }

    // Pieces of at least the piece size, sent in order, no more often than
    // the interval or faster than the rate allows; without "at once" a
    // piece waits for the next tick; audio past the capacity is dropped.
    void pacing_data()
    {
        QTest::addColumn<int>("pieceBytes");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("bytesPerSecond");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("chunks");
        QTest::addColumn<QList<int>>("pieces");   // sizes sent, in order
        QTest::addColumn<int>("minSpanMs");       // first to last send, at least
        QTest::newRow("frames of 960 from 240") << 960 << 20 << 0 << true << 240 << 17
                                                << QList<int>{960, 960, 960, 960} << 3 * 20 * 9 / 10;
        QTest::newRow("a large chunk is one piece") << 960 << 20 << 0 << true << 5000 << 1 << QList<int>{5000} << 0;
        QTest::newRow("chunks as they come, real-time rate") << 0 << 0 << 32000 << true << 960 << 8
                                                             << QList<int>{960, 960, 960, 960, 960, 960, 960, 960} << (8 * 960 - 1280) / 32 * 9 / 10;
        QTest::newRow("one per tick, not at once") << 3200 << 30 << 0 << false << 3200 << 3
                                                   << QList<int>{3200, 3200, 3200} << 2 * 30 * 9 / 10;
    }
    void pacing()
    {
        QFETCH(int, pieceBytes);
        QFETCH(int, intervalMs);
        QFETCH(int, bytesPerSecond);
        QFETCH(bool, atOnce);
        QFETCH(int, chunk);
        QFETCH(int, chunks);
        QFETCH(QList<int>, pieces);
        QFETCH(int, minSpanMs);
        PacedSender sender({pieceBytes, intervalMs, bytesPerSecond, 1280, atOnce});
        QList<QByteArray> sent;
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        QByteArray all;
        for (int i = 0; i < chunks; ++i)
            all += QByteArray(chunk, char('a' + i));
        sender.start([&](const QByteArray& piece) {
            sent << piece;
            times << clock.elapsed();
            return true;
        });
        for (int i = 0; i < chunks; ++i)
            sender.push(all.mid(i * chunk, chunk));
        if (!atOnce)
            QCOMPARE(sent.size(), 0);   // nothing before the first tick
        else
            QVERIFY(!sent.isEmpty());
        bool drained = false;
        sender.drain([&] { drained = true; });
        QTRY_VERIFY_WITH_TIMEOUT(drained, 5000);
        QList<int> sizes;
        QByteArray joined;
        for (const QByteArray& p : sent) {
            sizes << p.size();
            joined += p;
        }
        QCOMPARE(sizes, pieces);
        QVERIFY(all.startsWith(joined));   // in order; a remainder short of a piece waits
        QVERIFY2(times.last() - times.first() >= minSpanMs,
                 qPrintable(QStringLiteral("%1 ms").arg(times.last() - times.first())));
        if (bytesPerSecond > 0) {
            qint64 bytes = 0;
            for (int i = 0; i < sent.size(); ++i) {
                bytes += sent.at(i).size();
                QVERIFY(bytes <= times.at(i) * bytesPerSecond / 1000 + 1280 + 960);
            }
        }
    }

    // A piece the connection cannot take stays first; audio kept for the
    // next connection goes out before newer audio; past the capacity audio
    // is dropped, not the audio already kept.
    void keepsWhatCannotGo()
    {
        PacedSender sender({0, 0, 0, 0, true});
        sender.setCapacity(3000);
        sender.push(QByteArray(1000, 'a'));
        sender.push(QByteArray(1000, 'b'));
        sender.push(QByteArray(1000, 'c'));
        sender.push(QByteArray(1000, 'd'));   // past the capacity
        QCOMPARE(sender.queuedBytes(), qint64(3000));
        QByteArray out;
        int refusals = 0;
        sender.start([&](const QByteArray& piece) {
            if (out.isEmpty() && refusals++ == 0)
                return false;   // the connection is not up after all
            out += piece;
            return true;
        });
        QVERIFY(!sender.isSending());
        QCOMPARE(sender.queuedPieces(), 3);
        PacedSender next({0, 0, 0, 0, true});
        next.push(QByteArray(500, 'e'));
        next.takeFrom(sender);
        next.start([&](const QByteArray& piece) {
            out += piece;
            return true;
        });
        QCOMPARE(out, QByteArray(1000, 'a') + QByteArray(1000, 'b') + QByteArray(1000, 'c') + QByteArray(500, 'e'));
        QVERIFY(sender.isEmpty());
    }

    // The hand-over: a finishing utterance's results go out at once, the
    // current one's wait behind it; its final reply, or the bound, ends it.
    // Past the bound, what was final of it is delivered, then one message,
    // then what was held.
    void handover_data()
    {
        QTest::addColumn<bool>("finalInTime");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("late final with a second hold")
            << true << QStringList{"prev:ShowText:一", "prev:Finish:一二", "ShowText:三", "Finish:三"};
        QTest::newRow("bound exceeded")
            << false << QStringList{"prev:ShowText:一", "Finish:一", "Error:" + Handover::lateMessage(), "ShowText:三",
                                    "Finish:三"};
    }
    void handover()
    {
        QFETCH(bool, finalInTime);
        QFETCH(QStringList, out);
        Handover handover;
        handover.setBound(300);
        QStringList seen;
        QSignalSpy ended(&handover, &Handover::previousEnded);
        bool previous = false;
        connect(&handover, &Handover::result, this, [&](const QString& text, QZASRResultType type) {
            seen << QStringLiteral("%1%2:%3").arg(previous ? "prev:" : "", asrResultTypeName(type), text);
        });
        handover.begin([&] { handover.deliverPrevious(QStringLiteral("一"), QZASRResultType::Finish); });
        QVERIFY(handover.isActive());
        previous = true;
        handover.deliverPrevious(QStringLiteral("一"), QZASRResultType::ShowText);
        previous = false;
        handover.deliver(QStringLiteral("三"), QZASRResultType::ShowText);
        handover.deliver(QStringLiteral("三"), QZASRResultType::Finish);
        QCOMPARE(seen.size(), 1);   // the current one waits
        if (finalInTime) {
            QTest::qWait(100);
            previous = true;
            handover.deliverPrevious(QStringLiteral("一二"), QZASRResultType::Finish);
            previous = false;
            handover.end();
        }
        QTRY_COMPARE(seen, out);
        QCOMPARE(ended.count(), 1);
        QVERIFY(!handover.isActive());
        QTest::qWait(400);
        QCOMPARE(seen, out);   // nothing more, the bound was stopped
        // Nothing is held any more.
        handover.deliver(QStringLiteral("四"), QZASRResultType::Finish);
        QCOMPARE(seen.last(), QStringLiteral("Finish:四"));
    }

    // A finishing connection that fails ends the hand-over like the bound.
    void handoverOfAFailingConnection()
    {
        WsPeer peer(m_ca.serverConfiguration(), WsPeer::Then::DropOnMessage);
        auto* connection = new Connection;
        QSignalSpy opened(connection, &Connection::opened);
        connection->open(requestFor(peer.host()));
        QVERIFY(opened.wait(5000));
        Handover handover;
        QStringList seen;
        connect(&handover, &Handover::result, this,
                [&](const QString& text, QZASRResultType type) { seen << asrResultTypeName(type) + (":" + text); });
        handover.begin(connection, [](const QString&) { return false; }, [] {});
        handover.deliver(QStringLiteral("next"), QZASRResultType::Finish);
        connection->sendText(QStringLiteral("end of audio"));
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{"Error:" + Handover::lateMessage(), "Finish:next"}), 5000);
        QVERIFY(!handover.isActive());
    }

    void joining_data()
    {
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QString>("joined");
        QTest::newRow("Latin") << QStringList{"Hello world.", "How are you?"} << "Hello world. How are you?";
        QTest::newRow("Chinese") << QStringList{"你好。", "再见。"} << "你好。再见。";
        QTest::newRow("Japanese after Latin") << QStringList{"OK.", "はい。"} << "OK.はい。";
        QTest::newRow("blank already there") << QStringList{"Hello ", "world"} << "Hello world";
        QTest::newRow("empty ones skipped") << QStringList{"", "a", "", "b"} << "a b";
    }
    void joining()
    {
        QFETCH(QStringList, sentences);
        QFETCH(QString, joined);
        QCOMPARE(joinSentences(sentences), joined);
        if (sentences.size() == 2)
            QCOMPARE(sentences.at(0) + joinedTail(sentences.at(0), sentences.at(1)), joined);
    }
};

QTEST_GUILESS_MAIN(TestStreamingSession)
#include "test_streamingsession.moc"
