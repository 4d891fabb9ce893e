#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

// Reading Authenticode signature blocks and certificates needs OpenSSL's
// libcrypto. Linked, it would be loaded with the program at every start
// for a check that runs only with an update, so the reading part is a
// module of its own (libtavrik-signatureblock.so), loaded with the first
// check (codesignature.h). These interfaces are all the program sees of it.
namespace SignatureBlock {

// One entry of a certificate's subject: its short name (or dotted id) and
// its value in UTF-8.
using NameEntry = std::pair<QString, QString>;

class Reader
{
public:
    virtual ~Reader() = default;
    // The signer certificates (DER) of a signature block (PKCS#7
    // SignedData, PEM or DER): the signer of every signature, nested ones
    // included, in order. Empty when the block cannot be read, a signer's
    // certificate is not in it, or signatures nest deeper than a few
    // levels.
    virtual QList<QByteArray> signerCertificates(const QByteArray& block) const = 0;
    // The subject of a certificate (DER), entry by entry in order; false
    // when the certificate or one of the values cannot be read.
    virtual bool subjectEntries(const QByteArray& certificate, std::vector<NameEntry>* entries) const = 0;
};

// The module's file name and its one exported function (extern "C"),
// which gives the reader.
inline constexpr char kModuleFile[] = "libtavrik-signatureblock.so";
inline constexpr char kEntryPoint[] = "tavrikSignatureBlockReader";
using EntryPoint = const Reader* (*)();

} // namespace SignatureBlock
