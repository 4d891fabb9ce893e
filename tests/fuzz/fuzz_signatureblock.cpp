// Authenticode signature blocks (PKCS#7, PEM or DER, with nested
// signatures) as osslsigncode extracts them from a downloaded installer,
// the names of the signer certificates read from them, and pinned
// publishers in the one-line form.
#include "platform/system/codesignature.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    // The reading module (build/lib) is loaded before the first input: a
    // target that cannot load it would read nothing and find nothing.
    if (!platform::loadSignatureReader())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList publishers = {QStringLiteral("Tavrik Test Maker"),
                                    QStringLiteral("/CN=Tavrik Test Maker/O=Test Maker Ltd"),
                                    QStringLiteral("/O=x\\/CN=Tavrik Test Maker/CN=Mallory"),
                                    QString::fromUtf8(input.left(256))};
    QList<QByteArray> certificates = platform::signerCertificates(input);
    if (certificates.size() > 16)
        __builtin_trap(); // bounded
    certificates << input; // the input read as one certificate
    for (const QByteArray& cert : certificates) {
        const QString subject = platform::certificateSubject(cert);
        for (const QString& publisher : publishers) {
            const bool names = platform::certificateNamesPublisher(cert, publisher);
            // A certificate whose subject cannot be read names nobody.
            if (names && subject.isEmpty())
                __builtin_trap();
        }
        // The one-line form read back names the certificate.
        if (!subject.isEmpty() && !platform::certificateNamesPublisher(cert, subject))
            __builtin_trap();
    }
    return 0;
}
