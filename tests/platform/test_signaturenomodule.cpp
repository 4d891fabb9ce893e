// The installer signature check in a program whose reader module cannot be
// found (this test is built into a folder with no lib/ beside it): every
// file is refused, with the reason, and nothing is read.
#include "platform/system/codesignature.h"
#include "tests/support/signedinstaller.h"

#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

class TestSignatureNoModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_kit.isValid(), qPrintable(m_kit.error())); }

    void installerRefusedWithoutTheReader()
    {
        QString error;
        QVERIFY(!platform::loadSignatureReader(&error));
        QVERIFY2(error.contains("libtavrik-signatureblock.so"), qPrintable(error));

        // A file that passes the check where the module is found.
        QTemporaryDir dir;
        QFile f(dir.filePath("Update.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_kit.signedBy("maker", "maker"));
        f.close();
        platform::CodeSignaturePolicy policy;
        policy.publisher = SignedInstallerKit::makerPublisher();
        policy.extraCaFile = m_kit.rootCaPath();
        const platform::CodeSignatureResult r = platform::verifyCodeSignature(f.fileName(), policy);
        QVERIFY(!r.trusted);
        QVERIFY2(r.error.contains("signature reader") && r.error.contains("libtavrik-signatureblock.so"),
                 qPrintable(r.error));

        // Nothing is read, so nothing names the publisher.
        const auto certs = QSslCertificate::fromPath(m_kit.certificatePath("maker"));
        QCOMPARE(certs.size(), 1);
        const QByteArray der = certs.first().toDer();
        QVERIFY(!platform::certificateNamesPublisher(der, policy.publisher));
        QVERIFY(platform::certificateSubject(der).isEmpty());
        QVERIFY(platform::signerCertificates(der).isEmpty());
    }

private:
    SignedInstallerKit m_kit;
};

QTEST_GUILESS_MAIN(TestSignatureNoModule)
#include "test_signaturenomodule.moc"
