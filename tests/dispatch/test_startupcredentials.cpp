// The credential fetch made while the dispatcher is built runs on the GUI
// thread: a maker service that accepts the request and never answers holds
// the start only for the short start-up bound, and the refresh afterwards
// still fetches the credentials.
#include "dispatch/credentialfetch.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>

using namespace voicefixture;

class TestStartupCredentials : public QObject
{
    Q_OBJECT
    Services m_services;

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }
    void init() { m_services.newDictation(); }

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
