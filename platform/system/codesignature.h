#pragma once
#include <QString>

// The Authenticode check of a downloaded program, the stand-in for
// WinVerifyTrust: `osslsigncode verify` checks every signature of the file
// against its contents and chains the signer to a trusted root. On top of
// that the signer must be the pinned publisher. Everything that is not a
// clear success fails: a missing tool, a time-out, an unsigned or altered
// file, an unknown root, another publisher, no pinned publisher.
namespace platform {

struct CodeSignaturePolicy
{
    // The required signer: the common name of its certificate's subject, or
    // the whole subject as OpenSSL prints it on one line ("/CN=.../O=...").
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

CodeSignatureResult verifyCodeSignature(const QString& path, const CodeSignaturePolicy& policy);

// The signer subjects that osslsigncode's verify output names, one per
// signature, in order.
QStringList signerSubjects(const QString& verifyOutput);
// True when subject (one-line form) names the publisher.
bool subjectMatchesPublisher(const QString& subject, const QString& publisher);

} // namespace platform
