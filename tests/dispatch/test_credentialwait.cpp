// Credentials that are missing when a function needs them: a recogniser's
// hold waits for them with its audio kept, and the keeper fetches them off
// the GUI thread, once for everyone waiting, and retries in the background
// at growing intervals after a failure until a fetch succeeds.
#include "cloud/audiosource.h"
#include "cloud/servicefailure.h"
#include "dispatch/credentialkeeper.h"
#include "dispatch/speechrecogniser.h"
#include "tests/support/curltestenv.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

namespace {

// A recogniser whose service records what it is asked.
class RecordingRecogniser : public SpeechRecogniser
{
public:
    bool credentials = false;
    QStringList calls;   // "start <language>", "end"
    QByteArray fed;
    int feeds = 0;

    void feed(const QByteArray& pcm) override
    {
        fed += pcm;
        ++feeds;
    }
    bool hasCredentials() const override { return credentials; }

protected:
    bool startService(const QString& language, SENCE_TYPE) override
    {
        calls << QStringLiteral("start ") + language;
        return true;
    }
    void endService() override { calls << QStringLiteral("end"); }
};

QByteArray audio(int bytes, char fill)
{
    return QByteArray(bytes, fill);
}

} // namespace

class TestCredentialWait : public QObject
{
    Q_OBJECT
    AudioSource m_mouse;
    RecordingRecogniser* m_rec = nullptr;
    QList<std::function<void(const QString&)>> m_asked;   // the waits asked for, in order
    bool m_canAsk = true;

    void speak(const QByteArray& pcm) { emit m_mouse.onAudioData(pcm); }

private slots:
    void init()
    {
        m_asked.clear();
        m_canAsk = true;
        m_rec = new RecordingRecogniser;
        m_rec->setAudioProvider([this] { return &m_mouse; });
        m_rec->setCredentialWait([this](std::function<void(const QString&)> done) {
            if (!m_canAsk)
                return false;
            m_asked << done;
            return true;
        });
    }
    void cleanup() { delete m_rec; }

    // The credentials come while the key is held, after it is released, or
    // not at all; the hold's audio goes to the service first, in order, or
    // the hold ends with the one failure message.
    void holdWaitsForCredentials_data()
    {
        QTest::addColumn<bool>("releasedFirst");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QByteArray>("fed");
        const QByteArray kept = audio(6400, 'a') + audio(3200, 'b');
        QTest::newRow("while held") << false << "" << QStringList{"start zh_cn", "end"} << kept + audio(3200, 'c');
        QTest::newRow("after the release") << true << "" << QStringList{"start zh_cn", "end"} << kept;
        QTest::newRow("cannot be had, while held") << false << "cannot be reached" << QStringList{} << QByteArray();
        QTest::newRow("cannot be had, after the release")
            << true << "cannot be reached" << QStringList{} << QByteArray();
    }
    void holdWaitsForCredentials()
    {
        QFETCH(bool, releasedFirst);
        QFETCH(QString, failure);
        QFETCH(QStringList, calls);
        QFETCH(QByteArray, fed);
        QSignalSpy results(m_rec, &SpeechRecogniser::result);
        QVERIFY(m_rec->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        QVERIFY(m_rec->isWaitingForCredentials());
        QCOMPARE(m_asked.size(), 1);
        speak(audio(6400, 'a'));
        speak(audio(3200, 'b'));
        if (releasedFirst)
            m_rec->end();
        QCOMPARE(m_rec->calls, QStringList());
        QCOMPARE(m_rec->fed, QByteArray());

        if (failure.isEmpty())
            m_rec->credentials = true;
        m_asked.first()(failure);
        QVERIFY(!m_rec->isWaitingForCredentials());
        speak(audio(3200, 'c'));   // live audio of a hold still going on
        if (!releasedFirst)
            m_rec->end();
        QCOMPARE(m_rec->calls, calls);
        QCOMPARE(m_rec->fed, fed);
        if (failure.isEmpty()) {
            QCOMPARE(results.count(), 0);
            // The kept audio went in the mouse's pieces, not as one block.
            QVERIFY(m_rec->feeds >= 3);
        } else {
            QCOMPARE(results.count(), 1);
            QCOMPARE(results.at(0).at(1).toString(), failure);
            QCOMPARE(results.at(0).at(2).value<QZASRResultType>(), QZASRResultType::Error);
        }
        QVERIFY(!m_rec->isHooked());
    }

    // Credentials present, or no way to ask for them: the service starts at
    // once, as before.
    void noWait_data()
    {
        QTest::addColumn<bool>("credentials");
        QTest::addColumn<bool>("canAsk");
        QTest::newRow("credentials present") << true << true;
        QTest::newRow("nobody to ask") << false << false;
    }
    void noWait()
    {
        QFETCH(bool, credentials);
        QFETCH(bool, canAsk);
        m_rec->credentials = credentials;
        m_canAsk = canAsk;
        QVERIFY(m_rec->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        QVERIFY(!m_rec->isWaitingForCredentials());
        QVERIFY(m_asked.isEmpty());
        speak(audio(320, 'x'));
        m_rec->end();
        QCOMPARE(m_rec->calls, (QStringList{"start zh_cn", "end"}));
        QCOMPARE(m_rec->fed, audio(320, 'x'));
    }

    // The audio kept is bounded: a minute of it.
    void keptAudioIsBounded()
    {
        QVERIFY(m_rec->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        for (int i = 0; i < 70; ++i)
            speak(audio(32000, char('a' + i % 20)));   // 70 s of audio
        m_rec->end();
        m_rec->credentials = true;
        m_asked.first()(QString());
        QCOMPARE(m_rec->fed.size(), SpeechRecogniser::kHeldAudioBytes);
        QCOMPARE(m_rec->fed.left(32000), audio(32000, 'a'));
    }

    // A new hold while the one before still waits takes its place: one
    // service start, for the new hold's language and audio.
    void newHoldWhileWaiting()
    {
        QVERIFY(m_rec->start(QStringLiteral("zh_cn"), VOICE_INPUT));
        speak(audio(3200, 'a'));
        m_rec->end();
        QVERIFY(m_rec->start(QStringLiteral("en_us"), VOICE_TRANSLATION));
        speak(audio(3200, 'b'));
        m_rec->end();
        m_rec->credentials = true;
        for (const auto& done : m_asked)
            done(QString());
        QCOMPARE(m_rec->calls, (QStringList{"start en_us", "end"}));
        QCOMPARE(m_rec->fed, audio(3200, 'b'));
    }
};

// The keeper, with the exchange replaced: each transfer counts, and the
// record takes what the test says.
class TestCredentialKeeper : public QObject
{
    Q_OBJECT
    CurlTestEnv m_env;
    QMutex m_mutex;
    QList<qint64> m_transfers;   // ms since the clock started, one per transfer
    QElapsedTimer m_clock;
    QList<CredentialFetch::Result> m_results;   // what the next fetches give, in order
    QThread* m_gui = nullptr;
    bool m_offGuiThread = true;

    CredentialKeeper* keeper(QObject* parent)
    {
        auto* k = new CredentialKeeper(
            [this](const CredentialFetch::Transfer&) {
                return m_results.isEmpty() ? CredentialFetch::Result::Updated : m_results.takeFirst();
            },
            parent);
        k->setTransfer([this](const HttpLimits&) {
            QMutexLocker l(&m_mutex);
            m_transfers << m_clock.elapsed();
            m_offGuiThread = m_offGuiThread && QThread::currentThread() != m_gui;
            CredentialFetch::Transfer t;
            t.configured = true;
            return t;
        });
        return k;
    }
    int transfers()
    {
        QMutexLocker l(&m_mutex);
        return m_transfers.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_env.isValid(), qPrintable(m_env.error()));
        m_env.ca.writeServiceIni(m_env.home.path(), {{"maker/adminServer", "https://127.0.0.1:9"},
                                                     {"maker/credentialKey", "0x5c"}});
        m_gui = QThread::currentThread();
    }
    void init()
    {
        m_transfers.clear();
        m_results.clear();
        m_clock.start();
    }

    void retryDelays_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("delay");
        QTest::newRow("first") << 1 << 5000;
        QTest::newRow("second") << 2 << 15000;
        QTest::newRow("third") << 3 << 60000;
        QTest::newRow("fourth") << 4 << 300000;
        QTest::newRow("tenth") << 10 << 300000;
    }
    void retryDelays()
    {
        QFETCH(int, attempt);
        QFETCH(int, delay);
        QCOMPARE(CredentialKeeper::retryDelay(CredentialKeeper::Schedule(), attempt), delay);
    }

    // After a failed start the keeper tries again, each time later, until a
    // fetch succeeds; then it stops.
    void retriesUntilOneSucceeds()
    {
        QObject owner;
        CredentialKeeper* k = keeper(&owner);
        k->setSchedule({{100, 300, 600}, 800});
        using R = CredentialFetch::Result;
        m_results = {R::NotJson, R::ServiceError, R::BadPayload};   // then Updated
        QSignalSpy finished(k, &CredentialKeeper::finished);
        k->fetched(R::NotJson);   // the start-up fetch failed
        QVERIFY(k->retryScheduled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, 5000);
        QCOMPARE(finished.last().at(0).toBool(), true);
        QTest::qWait(1000);
        QCOMPARE(transfers(), 4);
        QVERIFY(!k->retryScheduled());
        QCOMPARE(k->attempts(), 0);
        // Each gap about its delay (a timer may fire a little early), and
        // growing.
        QList<qint64> gaps;
        for (int i = 1; i < m_transfers.size(); ++i)
            gaps << m_transfers.at(i) - m_transfers.at(i - 1);
        QVERIFY2(m_transfers.first() >= 90 && gaps.at(0) >= 270 && gaps.at(1) >= 540 && gaps.at(1) > gaps.at(0),
                 qPrintable(
            QStringLiteral("first %1, gaps %2 %3").arg(m_transfers.first()).arg(gaps.at(0)).arg(gaps.at(1))));
        QVERIFY(m_offGuiThread);
    }

    // Nothing to fetch from, or a fetch that succeeded: no retries.
    void noRetries_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("not configured") << int(CredentialFetch::Result::NotConfigured);
        QTest::newRow("updated") << int(CredentialFetch::Result::Updated);
    }
    void noRetries()
    {
        QFETCH(int, result);
        QObject owner;
        CredentialKeeper* k = keeper(&owner);
        k->setSchedule({{50}, 50});
        k->fetched(CredentialFetch::Result(result));
        QVERIFY(!k->retryScheduled());
        QTest::qWait(200);
        QCOMPARE(transfers(), 0);
    }

    // Callers while a fetch is on its way share it; each hears of its end
    // through the event loop, never inside the call; a failure tells the
    // user the service cannot be reached, and the retries go on.
    void callersShareOneFetch()
    {
        QObject owner;
        CredentialKeeper* k = keeper(&owner);
        k->setSchedule({{600000}, 600000});
        m_results = {CredentialFetch::Result::NotJson};
        QStringList heard;
        QVERIFY(k->fetch([&heard](const QString& failure) { heard << "first " + failure; }));
        QVERIFY(k->fetch([&heard](const QString& failure) { heard << "second " + failure; }));
        QVERIFY(heard.isEmpty());
        QTRY_COMPARE(heard.size(), 2);
        QCOMPARE(transfers(), 1);
        const QString failure = servicefailure::text(servicefailure::Kind::Unreachable);
        QCOMPARE(heard, (QStringList{"first " + failure, "second " + failure}));
        QVERIFY(k->retryScheduled());

        heard.clear();
        QVERIFY(k->fetch([&heard](const QString& failure) { heard << failure; }));
        QTRY_COMPARE(heard, QStringList{QString()});
        QVERIFY(!k->retryScheduled());
    }

    // Without an admin server in service.ini nothing is fetched.
    void notConfigured()
    {
        m_env.ca.writeServiceIni(m_env.home.path(), {{"maker/adminServer", ""}});
        QObject owner;
        CredentialKeeper* k = keeper(&owner);
        QVERIFY(!k->canFetch());
        QVERIFY(!k->fetch([](const QString&) { QFAIL("no fetch, no answer"); }));
        QTest::qWait(100);
        QCOMPARE(transfers(), 0);
        m_env.ca.writeServiceIni(m_env.home.path(), {{"maker/adminServer", "https://127.0.0.1:9"}});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestCredentialWait wait;
        status |= QTest::qExec(&wait, argc, argv);
    }
    {
        TestCredentialKeeper keeper;
        status |= QTest::qExec(&keeper, argc, argv);
    }
    return status;
}

#include "test_credentialwait.moc"
