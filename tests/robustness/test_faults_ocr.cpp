// Faults of the OCR service during a screen capture's recognition: each
// ends the task with one error for the result dialog within a bound, and
// the next capture is read as usual.
#include "cloud/ocrclient.h"
#include "tests/support/faulttable.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

namespace {
// The transfer bound of the OCR clients in this test (15 s in the program).
constexpr int kTimeoutMs = 2000;
const QByteArray kPng = capturePng("capture-faults");
const QString kText = QStringLiteral("图片文字");
} // namespace

class TestFaultsOcr : public QObject
{
    Q_OBJECT
    Services m_services;

    // A fresh fake OCR service (trusted or not) that service.ini points at.
    void newOcr(bool trusted)
    {
        m_services.ocr.reset(new FakeXfyunOcr(trusted ? m_services.env.ca.serverConfiguration()
                                                      : m_services.env.ca.selfSignedConfiguration(),
                                              m_services.ocr->credentials()));
        m_services.ocr->addImage(kPng, kText);
        m_services.newDictation();
    }

private slots:
    void initTestCase()
    {
        OcrClient::setDefaultTransferTimeout(kTimeoutMs);
        QVERIFY(m_services.start());
        QVERIFY(m_services.writeCapture(kPng));
    }

    void faultEndsTheTaskOnce_data()
    {
        using F = FakeXfyunOcr::Failure;
        faulttable::addFaultRows<int>("failure", int(F::DropMidReply), int(F::Stall), int(F::NotJson),
                                      int(F::CloseEarly), int(F::None));
    }

    void faultEndsTheTaskOnce()
    {
        QFETCH(int, failure);
        QFETCH(bool, trusted);
        newOcr(trusted);
        m_services.ocr->setFailure(FakeXfyunOcr::Failure(failure));
        FunControlCenter fcc;
        shortCaptureDelays(fcc);
        QSignalSpy shown(&fcc, &FunControlCenter::ocrCallback);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        QElapsedTimer clock;
        clock.start();
        fcc.onCaptureResult(2);
        QVERIFY(faulttable::shownWithin(clock, [&] { return shown.count() > 0; }, 15000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        faulttable::nothingFollows(kTimeoutMs / 2);   // no second error, no late result
        QCOMPARE(shown.count(), 1);
        QCOMPARE(finished.count(), 1);
        const QString error = shown.at(0).at(0).toString();
        QVERIFY(!error.isEmpty() && error != kText);
        QCOMPARE(shown.at(0).at(1).value<SENCE_TYPE>(), SCREENSHOT_OCR);

        // The next capture, with the service well again, is read.
        if (!trusted)
            newOcr(true);
        m_services.ocr->setFailure(FakeXfyunOcr::Failure::None);
        fcc.onCaptureResult(2);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.at(1).at(0).toString(), kText);
    }
};

QTEST_MAIN(TestFaultsOcr)
#include "test_faults_ocr.moc"
