#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The Authenticode check of a downloaded program, the stand-in for
// WinVerifyTrust: `osslsigncode verify` checks every signature of the file
// against its contents and chains the signer to a trusted root. On top of
// that the signer must be the pinned publisher, read from the signer's
// certificate itself (extracted with `osslsigncode extract-signature`).
// Everything that is not a clear success fails: a missing tool, a time-out,
// an unsigned or altered file, an unknown root, another publisher, no pinned
// publisher, a reader module that cannot be loaded.
//
// The certificates are read with OpenSSL in the module
// libtavrik-signatureblock.so (beside the program or in lib/ next to its
// folder, see programmodule.h), loaded with the first call of a function
// below, so that libcrypto is not loaded with the program.
namespace platform {

struct CodeSignaturePolicy
{
    // The required signer: the common name of its certificate's subject
    // (the subject must hold exactly one), or the whole subject in the
    // one-line form ("/CN=.../O=..."; "\/" for a slash inside a value).
    QString publisher;
    // A PEM file of roots trusted in addition to the system's; may be empty.
    QString extraCaFile;
    // The system's roots.
    QString systemCaFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    int timeoutMs = 60000;
};

struct CodeSignatureResult
{
    bool trusted = false;
    QString signer; // subject of the (first) signer's certificate, when read
    QString error;  // why the file is not trusted
};

// Blocking (it runs osslsigncode): call it off the GUI thread.
CodeSignatureResult verifyCodeSignature(const QString& path, const CodeSignaturePolicy& policy);

// Loads the reader module now; false, with the reason, when it cannot be
// loaded (then no file is trusted and nothing below reads anything).
bool loadSignatureReader(QString* error = nullptr);

// The signer certificates (DER) of an Authenticode signature block (PKCS#7
// SignedData, PEM or DER): the signer of every signature, nested ones
// included, in order. Empty when the block cannot be read, a signer's
// certificate is not in it, or signatures nest deeper than a few levels.
QList<QByteArray> signerCertificates(const QByteArray& signatureBlock);
// True when the certificate (DER) is the publisher's: its subject holds
// exactly one commonName and that equals publisher; or publisher is the
// whole subject in the one-line form, equal entry by entry.
bool certificateNamesPublisher(const QByteArray& certificate, const QString& publisher);
// The certificate's subject in the one-line form (values with "/" or "\"
// escaped by "\"), for the log; empty when it cannot be read.
QString certificateSubject(const QByteArray& certificate);

} // namespace platform
