/*
 * Runs TencentCloudSpeech against a fake recognition service on the local machine, and checks its
 * HMAC and address signing by themselves. In the session tests a client is started, given PCM
 * frames and then an end frame; the fake plays scripted replies and records what it received,
 * while a QSignalSpy on asrResult records what the client reported. The tests then compare the two
 * records: text, order of results, bytes of audio and number of endings. The certificate authority
 * and the temporary home directory are shared by the tests and must exist before the first client
 * is built, as the client's host is handed over through an ini file in that directory.
 */
#include "cloud/tencentcloudspeech.h"
#include "tests/fakes/tencent/faketencentasr.h"
#include "tests/fakes/testca.h"
#include "tests/support/logcapture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtTest>

#include <memory>

namespace {

// The client and the fake are given the same three values, so a session is refused only where a
// test changes one side. The signature expected in signedAddressWithFixedValues() was computed
// from them and changes with any of them.
const QString kAppId = QStringLiteral("1259228442");
const QString kSecretId = QStringLiteral("AKIDabcdefghijklmnopqrstuvwxyz012345");
const QString kSecretKey = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");

// One asrResult emission reduced to the two arguments the tests compare.
struct Result
{
    QString text;
    QZASRResultType type;
};

// Copies what the spy holds at the moment of the call, in order of emission. The text is argument
// 1 and the type argument 2; argument 0 is not looked at. A list fetched earlier does not grow, so
// tests call this again after waiting.
QList<Result> results(const QSignalSpy& spy)
{
    QList<Result> out;
    for (const QList<QVariant>& args : spy)
        out.append({args.at(1).toString(), args.at(2).value<QZASRResultType>()});
    return out;
}

// The types that close a recognition. ShowTextEmpty belongs here because a recognition without
// text ends with it in place of Finish; without it settle() would run into its time-out there.
bool isTerminal(QZASRResultType t)
{
    return t == QZASRResultType::Finish || t == QZASRResultType::Error || t == QZASRResultType::ShowTextEmpty;
}

// Counts over the whole life of the spy, not per recognition: two recognitions on one client that
// both end well give 2.
int terminalCount(const QSignalSpy& spy)
{
    int n = 0;
    for (const Result& r : results(spy))
        n += isTerminal(r.type) ? 1 : 0;
    return n;
}

// What dynamic typing leaves in the focused window: a provisional result
// replaces what the previous one typed, a confirmed segment is pasted.
QString typedText(const QList<Result>& list)
{
    QString typed, previous;
    for (const Result& r : list) {
        if (r.type == QZASRResultType::Continue) {
            // Takes back as many characters as the last provisional text had, then appends the new
            // one. With "今天" typed and "今天天气" arriving, left(2 - 2) is empty and the result is
            // "今天天气". A client that sent only the newest sentence here would lose the earlier ones
            // from the typed text.
            typed = typed.left(typed.size() - previous.size()) + r.text;
            previous = r.text;
        } else if (r.type == QZASRResultType::Confirm) {
            typed += r.text;
            previous = r.text;
        }
    }
    return typed;
}

// A frame of one repeated byte. Giving each frame its own fill value makes lost, doubled or
// reordered frames visible when the received audio is compared. At the 32 bytes per millisecond
// used below, 960 bytes are 30 ms and 240 bytes are 7.5 ms.
QByteArray pcm(int bytes, char fill)
{
    return QByteArray(bytes, fill);
}

} // namespace

// Each private slot is a test, and a slot with the same name plus _data supplies its rows. QtTest
// runs initTestCase() once before them, which the helpers rely on because they dereference m_ca.
class TestTencentCloudSpeech : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCa> m_ca;
    // Serves as the program's home through TAVRIK_HOME. The ini file in it is written again for
    // each client.
    QTemporaryDir m_home;

    // One client with its socket, pointed at host.
    struct Client
    {
        // Members are destroyed in reverse order: the spy, then the speech object, then the
        // socket. The speech object is given a plain pointer to the socket, so the socket has to
        // stay declared first.
        QWebSocket socket;
        std::unique_ptr<TencentCloudSpeech> speech;
        std::unique_ptr<QSignalSpy> spy;
    };
    // An empty secretKey leaves the client without credentials.
    std::unique_ptr<Client> makeClient(const QString& host, const QString& secretKey = kSecretKey)
    {
        // Written before the speech object is constructed, so the host is already in place
        // whenever the object reads it.
        m_ca->writeServiceIni(m_home.path(), {{QStringLiteral("tencent/asrHost"), host}});
        auto c = std::make_unique<Client>();
        c->speech = std::make_unique<TencentCloudSpeech>();
        c->speech->connectAudioSource(&c->socket);
        // Leaves out all three values, not just the key, so this is a client that was never
        // configured.
        if (!secretKey.isEmpty()) {
            c->speech->setAppId(kAppId);
            c->speech->setSecretId(kSecretId);
            c->speech->setSecretKey(secretKey);
        }
        // Attached before the caller can start a recognition, so even a result emitted from inside
        // startRecognition() is recorded.
        c->spy = std::make_unique<QSignalSpy>(c->speech.get(), &TencentCloudSpeech::asrResult);
        return c;
    }
    // A fake that presents the certificate configuration meant for servers and knows the client's
    // own credentials. Its script is empty until the test adds replies.
    std::unique_ptr<FakeTencentAsr> makeFake()
    {
        auto fake = std::make_unique<FakeTencentAsr>(m_ca->serverConfiguration());
        fake->setCredentials(kAppId, kSecretId, kSecretKey);
        return fake;
    }
    // Waits until the recognition has ended and a moment longer, so that a
    // second end would show.
    static void settle(QSignalSpy& spy)
    {
        // On a time-out the macro marks the test as failed and returns from settle() only; the
        // calling test goes on with its next statement. The 10 seconds must stay above the client
        // time-outs that tests set, at most 8 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(terminalCount(spy) >= 1, 10000);
        QTest::qWait(200);
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<TestCa>();
        QVERIFY2(m_ca->isValid(), qPrintable(m_ca->error()));
        QVERIFY(m_home.isValid());
        // Must happen before the first makeClient(), since the variable is what leads the client
        // to the ini file written there.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
    }

    void hmacSha1MatchesRfc2202_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("1") << QByteArray(20, '\x0b') << QByteArray("Hi There")
                           << QByteArray("b617318655057264e28bc0b6fb378c8ef146be00");
        QTest::newRow("2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                           << QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
        QTest::newRow("3") << QByteArray(20, '\xaa') << QByteArray(50, '\xdd')
                           << QByteArray("125d7342b9ac11cd91a39af48aa17b4f63f175d3");
        // HMAC replaces a key longer than the 64-byte SHA-1 block by its hash. This 80-byte key
        // takes that branch, while the 20-byte and 4-byte keys above are only padded.
        QTest::newRow("key longer than a block")
            << QByteArray(80, '\xaa') << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
            << QByteArray("aa4ae5e15272d00e95705637ce8a3b55ed402112");
    }
    void hmacSha1MatchesRfc2202()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, digest);
        // Larger than the 20 bytes SHA-1 yields, so the returned length, not the buffer size, says
        // how much of it is digest.
        unsigned char out[64];
        const int len = hmacSha1(reinterpret_cast<const unsigned char*>(key.constData()), key.size(),
                                 reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), out);
        QCOMPARE(len, 20);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), len).toHex(), digest);
    }

    // Fixed clock, nonce and voice id: the whole address, and the signature
    // as the provider computes it (sorted parameters, host + path + "?").
    void signedAddressWithFixedValues()
    {
        // Whatever would differ between two calls is fixed here, which makes the complete address
        // comparable with a constant.
        TencentAsrSigning::Request r;
        r.engineModel = QStringLiteral("16k_zh_dialect");
        r.timestamp = 1767816000;
        r.nonce = 1234567890;
        r.voiceId = QStringLiteral("c64385ee-3e5c-4fc5-bbfd-7c71addb35b0");
        // The app id is passed with its "?" because that is the form setAppId() stores; it ends
        // the path and opens the query.
        const QByteArray address = TencentAsrSigning::signedAddress("asr.cloud.tencent.com/asr/v2/", kAppId + "?",
                                                                    kSecretId, kSecretKey, r);
        // The parameters stand in alphabetical order and the text starts with the host, without a
        // scheme. The expiry is the timestamp plus 60 days: 1767816000 + 5184000 = 1773000000.
        const QByteArray signedText =
            "asr.cloud.tencent.com/asr/v2/1259228442?engine_model_type=16k_zh_dialect&expired=1773000000"
            "&needvad=1&nonce=1234567890&secretid=AKIDabcdefghijklmnopqrstuvwxyz012345&timestamp=1767816000"
            "&voice_format=1&voice_id=c64385ee-3e5c-4fc5-bbfd-7c71addb35b0";
        // HMAC-SHA1 of signedText under the key, Base64 "pah+8eYrd+vWOo9lwWDcvbSXfD0=".
        QCOMPARE(address, signedText + "&signature=pah%2B8eYrd%2BvWOo9lwWDcvbSXfD0%3D");

        // The address carries no scheme, and QUrl needs one to tell host, path and query apart.
        const QUrl url(QStringLiteral("wss://") + QString::fromUtf8(address));
        // The signature is taken still encoded and decoded exactly once, turning %2B back into "+"
        // and %3D into "=". It is then compared with what the fake would demand, so the fake and
        // the constant above are held to the same rule.
        QCOMPARE(QByteArray::fromPercentEncoding(QUrlQuery(url).queryItemValue("signature", QUrl::FullyEncoded).toUtf8()),
                 FakeTencentAsr::expectedSignature(QStringLiteral("asr.cloud.tencent.com"), url.path(),
                                                   QUrlQuery(url), kSecretKey));
    }

    void encodeEncryptBuildsAWellFormedAddress()
    {
        m_ca->writeServiceIni(m_home.path(), {{QStringLiteral("tencent/asrHost"), QStringLiteral("asr.example.test")}});
        TencentCloudSpeech speech;
        speech.setAppId(kAppId);
        speech.setSecretId(kSecretId);
        speech.setSecretKey(kSecretKey);
        const QString address = speech.encodeEncrypt(QStringLiteral("16k_id"));
        // Covers the joins between configured host, fixed path, app id and first parameter. The
        // app id was set without a "?", so the one seen here was added by setAppId().
        QVERIFY(address.startsWith(QStringLiteral("asr.example.test/asr/v2/1259228442?engine_model_type=16k_id&")));
        QCOMPARE(address.count(QLatin1Char('?')), 1);

        const int sig = address.indexOf(QStringLiteral("&signature="));
        QVERIFY(sig > 0);
        // 11 is the length of "&signature=", so this is the value alone.
        const QString signature = address.mid(sig + 11);
        // Base64 uses these three characters, and a bare "+" in a query may be read as a blank.
        // They must appear percent-encoded or the signature would not survive the trip.
        QVERIFY(!signature.contains(QLatin1Char('+')) && !signature.contains(QLatin1Char('/'))
                && !signature.contains(QLatin1Char('=')));

        QStringList names;
        QMap<QString, QString> values;
        // Takes only what lies between the "?" and "&signature=", the part whose order matters for
        // signing.
        for (const QString& part : address.mid(address.indexOf('?') + 1, sig - address.indexOf('?') - 1).split('&')) {
            names << part.section('=', 0, 0);
            values.insert(part.section('=', 0, 0), part.section('=', 1));
        }
        // The order is checked on the list, because the QMap sorts its keys and would hide
        // parameters in the wrong order.
        QCOMPARE(names, QStringList({"engine_model_type", "expired", "needvad", "nonce", "secretid", "timestamp",
                                     "voice_format", "voice_id"}));
        // 60 days in seconds, the same span as in the fixed address above.
        QCOMPARE(values["expired"].toLongLong() - values["timestamp"].toLongLong(), qint64(5184000));
        // The clock cannot be fixed through encodeEncrypt(), so a few seconds are allowed between
        // building the address and this check.
        QVERIFY(qAbs(values["timestamp"].toLongLong() - QDateTime::currentSecsSinceEpoch()) < 5);
        // Plain decimal of at most ten digits, without leading zeros; a lone 0 is accepted.
        QVERIFY(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]{0,9})$")).match(values["nonce"]).hasMatch());
        // A random (version 4) UUID in lower case and without the braces that QUuid adds by
        // default.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(values["voice_id"])
                    .hasMatch());
        QCOMPARE(values["needvad"], QStringLiteral("1"));
        QCOMPARE(values["voice_format"], QStringLiteral("1"));

        // A new address each time.
        QVERIFY(speech.encodeEncrypt(QStringLiteral("16k_id")) != address);
    }

    void nonceStaysBelowTenDigits()
    {
        QSet<quint64> seen;
        for (int i = 0; i < 200; ++i) {
            const quint64 n = TencentAsrSigning::randomNonce();
            // 10000000000 is the smallest number with eleven digits, so ten digits are still
            // allowed.
            QVERIFY(n < 10000000000ULL);
            seen.insert(n);
        }
        // Tolerates a few repeats among the 200 draws but fails for a constant or a very small
        // range.
        QVERIFY(seen.size() > 190);
    }

    void setAppIdKeepsOneQuestionMark_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "1259228442" << "1259228442?";
        QTest::newRow("already ends with ?") << "123?" << "123?";
        QTest::newRow("empty keeps the old") << "" << "1000000001?";
    }
    void setAppIdKeepsOneQuestionMark()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TencentCloudSpeech speech;
        speech.setAppId(QStringLiteral("1000000001"));
        // The second call works on a value already stored, which is how the empty row can show
        // that the old id survives, with its "?" intact.
        speech.setAppId(value);
        QCOMPARE(speech.appId(), stored);
    }

    // A dialect utterance of two sentences. Whole-sentence input pastes what
    // Finish carries; dynamic typing types the provisional results. Both
    // must come out as the whole text, once.
    void dialectSessionEndsWithTheWholeText()
    {
        auto fake = makeFake();
        QVERIFY(fake->isListening());
        // The first argument is the sentence index. A later reply for index 0 replaces the earlier
        // text of that sentence, while index 1 starts a new one behind it.
        fake->addPartial(0, QStringLiteral("今天"), 1000);
        fake->addPartial(0, QStringLiteral("今天天气"), 2000);
        fake->addSentenceEnd(0, QStringLiteral("今天天气很好。"), 3000);
        fake->addPartial(1, QStringLiteral("我们"), 4000);
        fake->addFinalResult(1, QStringLiteral("我们去公园吧。"));

        auto c = makeClient(fake->host());
        // Captures from before the start to the end of the test, so connecting, streaming and
        // closing are all covered by the check at the bottom.
        LogCapture log;
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        QSignalSpy accepted(fake.get(), &FakeTencentAsr::accepted);
        QVERIFY(accepted.wait(10000));
        for (int i = 0; i < 5; ++i) {
            c->speech->sendAudioFrame(pcm(960, char(i)));
            QTest::qWait(20);
        }
        // 5 frames of 960 bytes. Waiting for all of them keeps the end message from overtaking the
        // streaming part of the test.
        QTRY_COMPARE(fake->audio().size(), 4800);
        c->speech->sendEndFrame();
        settle(*c->spy);

        const QString whole = QStringLiteral("今天天气很好。我们去公园吧。");
        const QList<Result> list = results(*c->spy);
        QCOMPARE(list.last().type, QZASRResultType::Finish);
        QCOMPARE(list.last().text, whole);
        QCOMPARE(terminalCount(*c->spy), 1);
        // The provisional texts alone must build up to the same text that Finish carries, so
        // neither input mode loses or repeats a sentence.
        QCOMPARE(typedText(list), whole);
        for (const Result& r : list)
            QVERIFY(r.type == QZASRResultType::Continue || r.type == QZASRResultType::ShowText || r.type == QZASRResultType::Finish);
        // Each result comes as Continue then ShowText with the running text.
        QCOMPARE(list.at(0).type, QZASRResultType::Continue);
        QCOMPARE(list.at(0).text, QStringLiteral("今天"));
        QCOMPARE(list.at(1).type, QZASRResultType::ShowText);
        QCOMPARE(list.at(1).text, QStringLiteral("今天"));
        // Two results per reply put the fourth reply at positions 6 and 7. Its text contains the
        // finished first sentence as well as the new one.
        QCOMPARE(list.at(6).text, QStringLiteral("今天天气很好。我们"));

        // Exactly one text message, compared character by character, including the blank after the
        // colon.
        QCOMPARE(fake->textMessages(), QStringList{QStringLiteral("{\"type\": \"end\"}")});
        QCOMPARE(fake->lastPath(), QStringLiteral("/asr/v2/1259228442"));
        QCOMPARE(fake->lastQuery().queryItemValue(QStringLiteral("engine_model_type")),
                 QStringLiteral("16k_zh_dialect"));
        // After a normal end it is the client that closes the connection;
        // errorWithFinalGivesOnlyTheError() checks the opposite case.
        QTRY_VERIFY(fake->clientClosed());

        // Neither the text nor the credentials reach the log.
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("天气")) && !line.contains(QStringLiteral("公园")), qPrintable(line));
            QVERIFY2(!line.contains(kSecretKey) && !line.contains(kSecretId) && !line.contains("signature"),
                     qPrintable(line));
        }
    }

    // Indonesian sentences are joined with a blank.
    void latinSentencesAreJoinedWithABlank()
    {
        auto fake = makeFake();
        fake->addSentenceEnd(0, QStringLiteral("Halo."), 0);
        fake->addFinalResult(1, QStringLiteral("Apa kabar?"));
        auto c = makeClient(fake->host());
        c->speech->startRecognition(QStringLiteral("16k_id"));
        // Nothing between the start and settle() lets the event loop run, so both audio and end
        // are handed over before the connection is up.
        c->speech->sendAudioFrame(pcm(960, 1));
        c->speech->sendEndFrame();
        settle(*c->spy);
        QCOMPARE(results(*c->spy).last().type, QZASRResultType::Finish);
        // Two replies, one blank between them and none at either end. The dialect engine above
        // joins its sentences without one.
        QCOMPARE(results(*c->spy).last().text, QStringLiteral("Halo. Apa kabar?"));
    }

    // Audio handed over while the connection is being opened reaches the
    // service whole and in order; so does an end asked for before it is up.
    void audioBeforeConnectArrivesWhole_data()
    {
        QTest::addColumn<bool>("endBeforeConnect");
        QTest::newRow("end after connect") << false;
        QTest::newRow("end before connect") << true;
    }
    void audioBeforeConnectArrivesWhole()
    {
        QFETCH(bool, endBeforeConnect);
        auto fake = makeFake();
        fake->addFinalResult(0, QStringLiteral("你好"));
        auto c = makeClient(fake->host());
        QSignalSpy accepted(fake.get(), &FakeTencentAsr::accepted);

        QByteArray expected;
        int chunks = 0;
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        for (int i = 0; i < 8; ++i) {
            // Alternates 960 and 240 bytes, 4800 in all, with a different letter in each chunk.
            // Uneven sizes make it show if held chunks were merged or cut again.
            const QByteArray chunk = pcm(i % 2 ? 240 : 960, char('a' + i));
            c->speech->sendAudioFrame(chunk);
            expected += chunk;
            ++chunks;
        }
        c->speech->sendAudioFrame(QByteArray()); // nothing to send
        if (endBeforeConnect) {
            c->speech->sendEndFrame();
            // Its bytes are deliberately not added to expected: the end closes the utterance even
            // while everything is still waiting for the connection.
            c->speech->sendAudioFrame(pcm(240, 'z')); // after the end: not sent
        } else {
            QVERIFY(accepted.wait(10000));
            for (int i = 0; i < 3; ++i) {
                // Capital letters mark the live chunks, so the comparison shows them behind the
                // held ones.
                const QByteArray chunk = pcm(960, char('A' + i));
                c->speech->sendAudioFrame(chunk);
                expected += chunk;
                ++chunks;
            }
            QTRY_COMPARE(fake->audio().size(), expected.size());
            c->speech->sendEndFrame();
        }
        settle(*c->spy);
        QCOMPARE(results(*c->spy).last().type, QZASRResultType::Finish);
        QCOMPARE(fake->audio(), expected);
        // One binary message per chunk: 8 when the end comes first, 11 otherwise. The empty frame
        // must not add one.
        QCOMPARE(fake->audioMessages(), chunks);
        QCOMPARE(fake->emptyAudioMessages(), 0);
        QCOMPARE(fake->audioAfterEnd(), 0);
        QVERIFY(fake->endReceived());

        // Once the recognition has ended, audio goes nowhere.
        c->speech->sendAudioFrame(pcm(960, 'q'));
        // Gives a stray frame time to arrive; comparing at once would pass even if one had been
        // sent.
        QTest::qWait(100);
        QCOMPARE(fake->audio(), expected);
    }

    // Audio held while connecting goes out no faster than real time (40 ms
    // of audio per 40 ms, the most the service takes), and live audio queues
    // behind it; the end message follows the last chunk.
    void heldAudioIsSentAtRealTimeRate_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("chunk");
        QTest::newRow("600 ms in 240-byte chunks") << 600 << 240;
        QTest::newRow("900 ms in 960-byte chunks") << 900 << 960;
    }
    void heldAudioIsSentAtRealTimeRate()
    {
        QFETCH(int, heldMs);
        QFETCH(int, chunk);
        auto fake = makeFake();
        fake->addFinalResult(0, QStringLiteral("你好"));
        auto c = makeClient(fake->host());
        QSignalSpy accepted(fake.get(), &FakeTencentAsr::accepted);
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        QByteArray expected;
        // 16 kHz, 16-bit mono audio is 32 bytes per millisecond. 600 ms are 19200 bytes or 80
        // chunks of 240, and 900 ms are 28800 bytes or 30 chunks of 960. The loop does not wait,
        // so all of it is held.
        for (int i = 0; expected.size() < heldMs * 32; ++i) {
            const QByteArray piece = pcm(chunk, char('a' + i % 26));
            c->speech->sendAudioFrame(piece);
            expected += piece;
        }
        QVERIFY(accepted.wait(10000));
        const QByteArray live = pcm(960, 'L');
        // Handed over as soon as the connection is accepted, with the backlog still queued. Sent
        // directly, it would land in the middle of the held audio and break the comparison.
        c->speech->sendAudioFrame(live);
        expected += live;
        // Asked for while audio is still waiting. An end sent at once would show up as
        // audioAfterEnd() or cut the utterance short.
        c->speech->sendEndFrame();
        settle(*c->spy);
        QCOMPARE(results(*c->spy).last().type, QZASRResultType::Finish);
        QCOMPARE(fake->audio(), expected);
        QCOMPARE(fake->audioAfterEnd(), 0);
        // From the first arrival on, the audio received never runs ahead of
        // real time by more than two 40 ms packets (one, plus loopback slack).
        const auto arrivals = fake->audioArrivals();
        QVERIFY(!arrivals.isEmpty());
        // Time counts from the first arrival, so the time spent connecting gives no extra
        // allowance.
        const qint64 start = arrivals.first().first;
        qint64 bytes = 0;
        for (const auto& a : arrivals) {
            bytes += a.second;
            // 100 ms after the first arrival, 100 * 32 + 2560 = 5760 bytes may have come in. A
            // backlog of 19200 bytes sent in one burst fails at once.
            const qint64 allowed = (a.first - start) * 32 + 2 * 1280;
            QVERIFY2(bytes <= allowed, qPrintable(QStringLiteral("%1 bytes at %2 ms").arg(bytes).arg(a.first - start)));
        }
        // The lower bound: 600 ms of held audio must take at least 500 ms to arrive, with 100 ms
        // left for timer slack.
        QVERIFY(arrivals.last().first - start >= heldMs - 100);
    }

    // Each way a recognition can go wrong ends it with exactly one Error,
    // in words the user reads.
    void failuresEndWithOneError_data()
    {
        using servicefailure::Kind;
        using servicefailure::text;
        // The first column selects the set-up in the test below; the second is the exact message
        // the user must get.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("refused signature") << "badKey" << text(Kind::KeyRefused);
        QTest::newRow("unknown secret id") << "badSecretId" << text(Kind::KeyRefused);
        QTest::newRow("service error while streaming") << "serviceError" << text(Kind::ServiceError);
        QTest::newRow("closed early") << "drop" << text(Kind::Unreachable);
        QTest::newRow("no last reply") << "ignoreEnd" << text(Kind::NoAnswer);
        QTest::newRow("untrusted certificate") << "untrusted" << text(Kind::Unreachable);
        QTest::newRow("nobody listening") << "closedPort" << text(Kind::Unreachable);
        QTest::newRow("handshake stalls") << "stall" << text(Kind::Unreachable);
        QTest::newRow("no credentials") << "noCredentials" << QStringLiteral("语音识别服务未配置");
    }
    void failuresEndWithOneError()
    {
        QFETCH(QString, how);
        QFETCH(QString, errorText);
        // The self-signed server is built directly instead of through makeFake(), so the
        // credentials are set again below. Otherwise that row could fail on the key instead of the
        // certificate.
        auto fake = how == QLatin1String("untrusted")
                        ? std::make_unique<FakeTencentAsr>(m_ca->selfSignedConfiguration())
                        : makeFake();
        fake->setCredentials(kAppId, kSecretId, kSecretKey);
        fake->addPartial(0, QStringLiteral("你好"), 0);
        fake->addFinalResult(0, QStringLiteral("你好"));
        QString host = fake->host();
        // Lives until the end of the test. It listens but never speaks TLS, so the handshake
        // neither succeeds nor is refused and only the connect time-out can end it.
        QTcpServer stall;
        // 1920 bytes are two of the four frames sent below, so the connection breaks in the middle
        // of the utterance.
        if (how == QLatin1String("drop"))
            fake->dropAfterAudio(1920);
        if (how == QLatin1String("serviceError"))
            fake->failAfterAudio(1920, 4007);
        if (how == QLatin1String("ignoreEnd"))
            fake->setIgnoreEnd(true);
        if (how == QLatin1String("badSecretId"))
            fake->setCredentials(kAppId, QStringLiteral("AKIDother"), kSecretKey);
        if (how == QLatin1String("closedPort")) {
            // Borrows a free port from the system and gives it back when the block ends, which
            // leaves a port number nobody listens on.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            host = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        }
        if (how == QLatin1String("stall")) {
            QVERIFY(stall.listen(QHostAddress::LocalHost, 0));
            host = QStringLiteral("127.0.0.1:%1").arg(stall.serverPort());
        }

        QString key = kSecretKey;
        if (how == QLatin1String("badKey"))
            key = QStringLiteral("wrongkey");
        // makeClient() takes an empty key as a request to set no credentials.
        if (how == QLatin1String("noCredentials"))
            key.clear();
        auto c = makeClient(host, key);
        // Short only where the time-out is what is tested.
        c->speech->setConnectTimeout(how == QLatin1String("stall") ? 1000 : 8000);
        // The long values stay below the 10 seconds of settle(), so an unexpected time-out in the
        // client still shows as a wrong message.
        c->speech->setFinalTimeout(how == QLatin1String("ignoreEnd") ? 500 : 8000);

        LogCapture log;
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        for (int i = 0; i < 4; ++i) {
            c->speech->sendAudioFrame(pcm(960, char(i)));
            QTest::qWait(30);
        }
        // In several rows the recognition has already failed by now. This call and the remaining
        // frames must then not produce a second ending.
        c->speech->sendEndFrame();
        settle(*c->spy);

        const QList<Result> list = results(*c->spy);
        QCOMPARE(terminalCount(*c->spy), 1);
        QCOMPARE(list.last().type, QZASRResultType::Error);
        QCOMPARE(list.last().text, errorText);
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(kSecretKey) && !line.contains(QStringLiteral("wrongkey"))
                         && !line.contains(QStringLiteral("signature=")),
                     qPrintable(line));
        // A refusal comes before any text, so the Error is the only result. The single refusal
        // also shows that the client did not try again with the same credentials.
        if (how == QLatin1String("badKey") || how == QLatin1String("badSecretId")) {
            QCOMPARE(fake->refusedCount(), 1);
            QCOMPARE(fake->lastRefusal(),
                     how == QLatin1String("badKey") ? QStringLiteral("signature mismatch")
                                                    : QStringLiteral("unknown secretid"));
            QCOMPARE(list.size(), 1);
        }
    }

    // Replies that are not what the service sends are ignored; the
    // recognition goes on to its end.
    void malformedRepliesAreIgnored_data()
    {
        // Ranges from text that does not parse to valid JSON with a wrong type or an impossible
        // index, so each row reaches a different depth of the reply handling.
        QTest::addColumn<QString>("raw");
        QTest::newRow("not JSON") << "{not json";
        QTest::newRow("array") << "[1,2,3]";
        QTest::newRow("result not an object") << "{\"code\":0,\"result\":\"x\"}";
        QTest::newRow("text not a string") << "{\"code\":0,\"result\":{\"index\":0,\"voice_text_str\":5}}";
        QTest::newRow("negative index") << "{\"code\":0,\"result\":{\"index\":-7,\"voice_text_str\":\"\"}}";
    }
    void malformedRepliesAreIgnored()
    {
        QFETCH(QString, raw);
        auto fake = makeFake();
        FakeTencentAsr::Reply r;
        r.raw = raw;
        fake->addReply(r);
        fake->addFinalResult(0, QStringLiteral("好的"));
        auto c = makeClient(fake->host());
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        c->speech->sendAudioFrame(pcm(960, 1));
        QTRY_COMPARE_WITH_TIMEOUT(fake->audio().size(), 960, 10000);
        c->speech->sendEndFrame();
        settle(*c->spy);
        QCOMPARE(terminalCount(*c->spy), 1);
        QCOMPARE(results(*c->spy).last().type, QZASRResultType::Finish);
        // The final text must hold only the good reply; the "x" or the 5 of a bad one must not be
        // joined to it.
        QCOMPARE(results(*c->spy).last().text, QStringLiteral("好的"));
    }

    // Nothing recognised: no empty Finish to paste, but the kind that says so.
    void nothingRecognisedIsNotAnEmptyFinish()
    {
        // The script stays empty, so the fake has no text to give when the end arrives.
        auto fake = makeFake();
        auto c = makeClient(fake->host());
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        c->speech->sendAudioFrame(pcm(960, 0));
        c->speech->sendEndFrame();
        settle(*c->spy);
        const QList<Result> list = results(*c->spy);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.last().type, QZASRResultType::ShowTextEmpty);
    }

    // A service error that also says "final" gives only the Error, and the
    // client leaves the connection to the service.
    void errorWithFinalGivesOnlyTheError()
    {
        auto fake = makeFake();
        FakeTencentAsr::Reply r;
        // The reply carries an error code, text and the final mark together. The code has to win:
        // "x" may appear neither as a provisional result nor as a Finish.
        r.raw = QStringLiteral("{\"code\":4008,\"message\":\"timeout\",\"final\":1,"
                               "\"result\":{\"index\":0,\"voice_text_str\":\"x\"}}");
        fake->addReply(r);
        auto c = makeClient(fake->host());
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        c->speech->sendAudioFrame(pcm(960, 0));
        // No end frame was sent; the error by itself ends the recognition. The extra wait in
        // settle() also gives the client time to close the socket, which the checks below require
        // it not to do.
        settle(*c->spy);
        const QList<Result> list = results(*c->spy);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.last().type, QZASRResultType::Error);
        QCOMPARE(list.last().text, servicefailure::text(servicefailure::Kind::ServiceError));
        QVERIFY(!fake->clientClosed());
        QCOMPARE(c->socket.state(), QAbstractSocket::ConnectedState);
    }

    // A new start while the previous recognition still waits for its last
    // reply keeps that recognition: its final text arrives first, then the
    // new one's results, each recognition with its own audio and end. When
    // its last reply never comes, the sentences the service had made final
    // are still delivered after the bound, with one message that the rest
    // was not recognised in time.
    void newStartKeepsTheFinishingRecognition_data()
    {
        QTest::addColumn<bool>("endedFirst");   // the key was released before the new press
        QTest::addColumn<bool>("answers");      // the first connection answers its end at all
        QTest::addColumn<bool>("sentenceEnd");  // the service made the first sentence final early
        QTest::addColumn<int>("finalDelayMs");  // of the first connection's last reply
        QTest::addColumn<int>("boundMs");       // the test's bound (0: the program's)
        QTest::newRow("released, late last reply") << true << true << false << 400 << 1500;
        // A bound of 0 means setFinishingGrace() is not called, so this row requires the client's
        // own bound to be longer than 4.5 seconds.
        QTest::newRow("released, last reply 4.5 s late") << true << true << false << 4500 << 0;
        // No end frame is sent by the test here. The second start has to end the first utterance
        // itself, which endReceivedOn(0) checks later.
        QTest::newRow("pressed again while streaming") << false << true << false << 400 << 1500;
        QTest::newRow("released, no last reply") << true << false << false << 400 << 1500;
        QTest::newRow("released, a final sentence, no last reply") << true << false << true << 400 << 1500;
    }
    void newStartKeepsTheFinishingRecognition()
    {
        QFETCH(bool, endedFirst);
        QFETCH(bool, answers);
        QFETCH(bool, sentenceEnd);
        QFETCH(int, finalDelayMs);
        QFETCH(int, boundMs);
        auto fake = makeFake();
        if (sentenceEnd)
            fake->addSentenceEnd(0, QStringLiteral("第一次"), 960);
        else
            fake->addPartial(0, QStringLiteral("第一次"), 960);
        fake->addFinalResult(0, QStringLiteral("第一次。"));
        fake->setFinalDelay(finalDelayMs);
        fake->setIgnoreEnd(!answers);
        auto c = makeClient(fake->host());
        if (boundMs > 0)
            c->speech->setFinishingGrace(boundMs);
        QSignalSpy accepted(fake.get(), &FakeTencentAsr::accepted);
        QSignalSpy ended(c->speech.get(), &TencentCloudSpeech::previousUtteranceEnded);
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        QVERIFY(accepted.wait(10000));
        c->speech->sendAudioFrame(pcm(960, 1));
        // Makes sure the first utterance has text before it is overtaken. Starting again earlier
        // would test an empty recognition.
        QTRY_COMPARE(results(*c->spy).size(), 2);   // Continue and ShowText of 第一次
        if (endedFirst)
            c->speech->sendEndFrame();

        fake->clearScript();
        // The script is exchanged while the first connection is open. That connection must still
        // answer with its own text, so the two recognitions can be told apart by their first
        // characters.
        fake->addPartial(0, QStringLiteral("第二次"), 240);
        fake->addFinalResult(0, QStringLiteral("第二次。"));
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        // True directly after the start, without the event loop having run.
        QVERIFY(c->speech->keepsPreviousUtterance());
        c->speech->sendAudioFrame(pcm(240, 2));
        c->speech->sendEndFrame();
        // Both finals; or the message, the final sentence if there was one,
        // and the second final.
        const int terminals = !answers && sentenceEnd ? 3 : 2;
        // Both conditions are needed, as the signal and the last result need not come together.
        // Errors count as endings: an unanswered first utterance with a final sentence gives its
        // text, the message and the second final, which makes 3.
        QTRY_VERIFY_WITH_TIMEOUT(terminalCount(*c->spy) == terminals && ended.count() == 1, 10000);
        QTest::qWait(300);

        QCOMPARE(fake->connectionCount(), 2);
        // Each connection must hold only its own bytes, so audio of the second utterance did not
        // slip into the one still finishing.
        QCOMPARE(fake->audioOf(0), pcm(960, 1));
        QCOMPARE(fake->audioOf(1), pcm(240, 2));
        QVERIFY(fake->endReceivedOn(0));
        QVERIFY(fake->endReceivedOn(1));
        // Finals and errors are collected apart, so this test does not fix whether the message
        // comes before or after the saved sentence.
        QStringList finals;
        QStringList errors;
        for (const Result& r : results(*c->spy)) {
            if (r.type == QZASRResultType::Error)
                errors << r.text;
            else if (isTerminal(r.type))
                finals << r.text;
        }
        QStringList expected{QStringLiteral("第二次。")};
        // With the last reply the text is "第一次。"; without it only the earlier sentence end "第一次"
        // is left. If there was just a provisional text, nothing of the first utterance is
        // delivered as final.
        if (answers)
            expected.prepend(QStringLiteral("第一次。"));
        else if (sentenceEnd)
            expected.prepend(QStringLiteral("第一次"));
        QCOMPARE(finals, expected);
        QCOMPARE(errors, answers ? QStringList() : QStringList{streaming::Handover::lateMessage()});
        QCOMPARE(ended.count(), 1);
        QVERIFY(!c->speech->keepsPreviousUtterance());
        // Every result of the second recognition comes after the first has ended.
        const QList<Result> list = results(*c->spy);
        // Position of the first result of the second utterance, or -1 if there is none.
        const int firstSecond = [&list] {
            for (int i = 0; i < list.size(); ++i)
                if (list.at(i).text.startsWith(QStringLiteral("第二次")))
                    return i;
            return -1;
        }();
        // Rules out both -1 and 0: the second utterance must have results, and something of the
        // first must stand before them.
        QVERIFY(firstSecond > 0);
        for (int i = firstSecond; i < list.size(); ++i)
            QVERIFY(list.at(i).text.startsWith(QStringLiteral("第二次")));

        // A third recognition runs on as usual with the sockets in turn.
        fake->clearScript();
        // Shows that the handover left nothing behind that blocks or mixes into a later
        // recognition on the same client.
        fake->addFinalResult(0, QStringLiteral("第三次"));
        c->speech->startRecognition(QStringLiteral("16k_zh_dialect"));
        c->speech->sendAudioFrame(pcm(240, 3));
        c->speech->sendEndFrame();
        // The spy still holds the results of the first two utterances, so the wait is for the
        // newest text and not for a count.
        QTRY_COMPARE_WITH_TIMEOUT(results(*c->spy).last().text, QStringLiteral("第三次"), 10000);
        QCOMPARE(results(*c->spy).last().type, QZASRResultType::Finish);
        QCOMPARE(fake->audio(), pcm(240, 3));
    }
};

// Runs without a display, on a QCoreApplication that provides the event loop the sockets and
// timers need. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestTencentCloudSpeech)
#include "test_tencentcloudspeech.moc"
