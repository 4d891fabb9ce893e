// Faults of the OCR service during a screen capture's recognition: each
// ends the task with one error for the result dialog within a bound, and
// the next capture is read as usual.
#include "cloud/ocrclient.h"
#include "tests/support/voicefixture.h"

#include <QElapsedTimer>
#include <QFile>

using namespace voicefixture;

namespace {
// The transfer bound of the OCR clients in this test (15 s in the program).
constexpr int kTimeoutMs = 2000;
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("capture-faults");
const QString kText = QStringLiteral("图片文字");
// The error must be on screen by then; generous so that a loaded machine
// does not fail the test: the times measured are printed.
constexpr int kShownWithinMs = 15000;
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
        QFile file(m_services.env.home.filePath(QStringLiteral("ocr.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPng);
    }

    void faultEndsTheTaskOnce_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("trusted");   // false: the server's certificate is not signed by the test CA
        using F = FakeXfyunOcr::Failure;
        QTest::newRow("connection dropped mid-reply") << int(F::DropMidReply) << true;
        QTest::newRow("stalls") << int(F::Stall) << true;
        QTest::newRow("answers garbage") << int(F::NotJson) << true;
        QTest::newRow("closes without answering") << int(F::CloseEarly) << true;
        QTest::newRow("untrusted certificate") << int(F::None) << false;
    }

    void faultEndsTheTaskOnce()
    {
        QFETCH(int, failure);
        QFETCH(bool, trusted);
        newOcr(trusted);
        m_services.ocr->setFailure(FakeXfyunOcr::Failure(failure));
        FunControlCenter fcc;
        FunControlCenter::Timing t;
        t.finishDelayMs = 20;
        t.ocrDelayMs = 10;
        fcc.setTiming(t);
        QSignalSpy shown(&fcc, &FunControlCenter::ocrCallback);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);

        QElapsedTimer clock;
        clock.start();
        fcc.onCaptureResult(2);
        QVERIFY(QTest::qWaitFor([&] { return shown.count() > 0; }, 15000));
        const qint64 elapsed = clock.elapsed();
        qInfo().noquote() << QTest::currentDataTag() << "error shown after" << elapsed << "ms";
        QVERIFY2(elapsed <= kShownWithinMs, qPrintable(QString::number(elapsed)));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QTest::qWait(kTimeoutMs / 2);   // nothing follows: no second error, no late result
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
