#include "platform/system/codesignature.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Nested signatures go this deep at most (Windows adds one level).
constexpr int kMaxNesting = 4;
constexpr int kMaxSignatures = 16;
// Microsoft's attribute that holds a further signature of the same file.
const char kNestedSignatureOid[] = "1.3.6.1.4.1.311.2.4.1";

struct Pkcs7Free
{
    void operator()(PKCS7* p) const { PKCS7_free(p); }
};
struct X509Free
{
    void operator()(X509* x) const { X509_free(x); }
};
struct Asn1ObjectFree
{
    void operator()(ASN1_OBJECT* o) const { ASN1_OBJECT_free(o); }
};
using Pkcs7Ptr = std::unique_ptr<PKCS7, Pkcs7Free>;
using X509Ptr = std::unique_ptr<X509, X509Free>;

QByteArray derOf(X509* cert)
{
    unsigned char* out = nullptr;
    const int n = i2d_X509(cert, &out);
    if (n <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char*>(out), n);
    OPENSSL_free(out);
    return der;
}

Pkcs7Ptr readDer(const unsigned char* data, long size)
{
    const unsigned char* p = data;
    return Pkcs7Ptr(d2i_PKCS7(nullptr, &p, size));
}

Pkcs7Ptr readBlock(const QByteArray& block)
{
    if (block.trimmed().startsWith("-----BEGIN")) {
        BIO* bio = BIO_new_mem_buf(block.constData(), block.size());
        if (!bio)
            return nullptr;
        Pkcs7Ptr p7(PEM_read_bio_PKCS7(bio, nullptr, nullptr, nullptr));
        BIO_free(bio);
        return p7;
    }
    return readDer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
}

// Adds the signer certificate of every signature in p7 (and in the
// signatures nested in its unsigned attributes); false on anything that
// cannot be read.
bool collectSigners(PKCS7* p7, const ASN1_OBJECT* nestedOid, int depth, QList<QByteArray>* out)
{
    if (!p7 || depth > kMaxNesting || !PKCS7_type_is_signed(p7) || !p7->d.sign)
        return false;
    STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(p7);
    const int count = infos ? sk_PKCS7_SIGNER_INFO_num(infos) : 0;
    if (count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        PKCS7_SIGNER_INFO* si = sk_PKCS7_SIGNER_INFO_value(infos, i);
        if (!si || !si->issuer_and_serial)
            return false;
        X509* cert = X509_find_by_issuer_and_serial(p7->d.sign->cert, si->issuer_and_serial->issuer,
                                                    si->issuer_and_serial->serial);
        if (!cert)
            return false;
        const QByteArray der = derOf(cert);
        if (der.isEmpty() || out->size() >= kMaxSignatures)
            return false;
        *out << der;
        for (int a = 0; a < sk_X509_ATTRIBUTE_num(si->unauth_attr); ++a) {
            X509_ATTRIBUTE* attr = sk_X509_ATTRIBUTE_value(si->unauth_attr, a);
            if (OBJ_cmp(X509_ATTRIBUTE_get0_object(attr), nestedOid) != 0)
                continue;
            for (int v = 0; v < X509_ATTRIBUTE_count(attr); ++v) {
                ASN1_TYPE* t = X509_ATTRIBUTE_get0_type(attr, v);
                if (!t || t->type != V_ASN1_SEQUENCE || !t->value.sequence)
                    return false;
                const ASN1_STRING* s = t->value.sequence;
                Pkcs7Ptr nested = readDer(ASN1_STRING_get0_data(s), ASN1_STRING_length(s));
                if (!collectSigners(nested.get(), nestedOid, depth + 1, out))
                    return false;
            }
        }
    }
    return true;
}

X509Ptr readCertificate(const QByteArray& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &p, der.size()));
}

// The subject's entries in order: short name (or dotted id) and UTF-8 value.
// False when a value cannot be read.
bool subjectEntries(X509* cert, std::vector<std::pair<QString, QString>>* entries)
{
    const X509_NAME* name = X509_get_subject_name(cert);
    if (!name)
        return false;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(e);
        const int nid = OBJ_obj2nid(obj);
        QString key;
        if (nid != NID_undef) {
            key = QString::fromLatin1(OBJ_nid2sn(nid));
        } else {
            char buf[128];
            if (OBJ_obj2txt(buf, sizeof buf, obj, 1) <= 0)
                return false;
            key = QString::fromLatin1(buf);
        }
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
        if (n < 0)
            return false;
        const QString value = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
        OPENSSL_free(utf8);
        entries->emplace_back(key, value);
    }
    return true;
}

// The one-line form split into its entries; a backslash takes the next
// character of a value as it is. False when it is not one ("/" first,
// "KEY=value" per entry).
bool oneLineEntries(const QString& text, std::vector<std::pair<QString, QString>>* entries)
{
    if (!text.startsWith(QLatin1Char('/')))
        return false;
    QString key;
    QString value;
    bool inValue = false;
    const auto finish = [&] {
        if (!inValue || key.isEmpty())
            return false;
        entries->emplace_back(key, value);
        key.clear();
        value.clear();
        inValue = false;
        return true;
    };
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && inValue && i + 1 < text.size()) {
            value += text.at(++i);
        } else if (c == QLatin1Char('/')) {
            if (!finish())
                return false;
        } else if (c == QLatin1Char('=') && !inValue) {
            inValue = true;
        } else {
            (inValue ? value : key) += c;
        }
    }
    return finish();
}

} // namespace

QList<QByteArray> signerCertificates(const QByteArray& signatureBlock)
{
    Pkcs7Ptr p7 = readBlock(signatureBlock);
    std::unique_ptr<ASN1_OBJECT, Asn1ObjectFree> nestedOid(OBJ_txt2obj(kNestedSignatureOid, 1));
    QList<QByteArray> certs;
    if (!p7 || !nestedOid || !collectSigners(p7.get(), nestedOid.get(), 0, &certs))
        return {};
    return certs;
}

bool certificateNamesPublisher(const QByteArray& certificate, const QString& publisher)
{
    if (publisher.isEmpty())
        return false;
    X509Ptr cert = readCertificate(certificate);
    std::vector<std::pair<QString, QString>> entries;
    if (!cert || !subjectEntries(cert.get(), &entries) || entries.empty())
        return false;
    std::vector<std::pair<QString, QString>> pinned;
    if (oneLineEntries(publisher, &pinned))
        return pinned == entries;
    QStringList commonNames;
    for (const auto& e : entries)
        if (e.first == QLatin1String("CN"))
            commonNames << e.second;
    return commonNames.size() == 1 && commonNames.first() == publisher;
}

QString certificateSubject(const QByteArray& certificate)
{
    X509Ptr cert = readCertificate(certificate);
    std::vector<std::pair<QString, QString>> entries;
    if (!cert || !subjectEntries(cert.get(), &entries))
        return {};
    QString text;
    for (const auto& e : entries) {
        QString value = e.second;
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('/'), QLatin1String("\\/"));
        text += QLatin1Char('/') + e.first + QLatin1Char('=') + value;
    }
    return text;
}

namespace {

// Runs osslsigncode; false (with the reason) when it cannot be run, does not
// finish in time or fails.
bool runTool(const QString& tool, const QStringList& args, int timeoutMs, QString* output, QString* error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        *error = QStringLiteral("the check did not finish");
        return false;
    }
    *output = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("no valid signature");
        return false;
    }
    return true;
}

} // namespace

CodeSignatureResult verifyCodeSignature(const QString& path, const CodeSignaturePolicy& policy)
{
    CodeSignatureResult r;
    if (policy.publisher.isEmpty()) {
        r.error = QStringLiteral("no publisher is pinned");
        return r;
    }
    if (!QFileInfo(path).isFile()) {
        r.error = QStringLiteral("no such file");
        return r;
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("osslsigncode"));
    if (tool.isEmpty()) {
        r.error = QStringLiteral("osslsigncode is not installed");
        return r;
    }
    // One bundle of the roots: the system's and the extra file.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        r.error = QStringLiteral("no temporary folder");
        return r;
    }
    QByteArray roots;
    for (const QString& file : {policy.systemCaFile, policy.extraCaFile}) {
        if (file.isEmpty())
            continue;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            roots += f.readAll() + '\n';
    }
    const QString bundle = dir.filePath(QStringLiteral("roots.pem"));
    QFile out(bundle);
    if (roots.trimmed().isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(roots) != roots.size()) {
        r.error = QStringLiteral("no trusted roots");
        return r;
    }
    out.close();

    // The signer certificates as the file carries them: the names are read
    // from the certificates, never from printed text.
    const QString block = dir.filePath(QStringLiteral("signature.pem"));
    QString output;
    if (!runTool(tool, {QStringLiteral("extract-signature"), QStringLiteral("-pem"), QStringLiteral("-in"), path,
                        QStringLiteral("-out"), block},
                 policy.timeoutMs, &output, &r.error)) {
        return r;
    }
    QFile blockFile(block);
    const QList<QByteArray> signers =
        blockFile.open(QIODevice::ReadOnly) ? signerCertificates(blockFile.readAll()) : QList<QByteArray>();
    if (signers.isEmpty()) {
        r.error = QStringLiteral("no valid signature");
        return r;
    }
    r.signer = certificateSubject(signers.first());

    if (!runTool(tool, {QStringLiteral("verify"), QStringLiteral("-in"), path, QStringLiteral("-CAfile"), bundle},
                 policy.timeoutMs, &output, &r.error)) {
        return r;
    }
    if (!output.contains(QLatin1String("Signature verification: ok"))
        || output.contains(QLatin1String("Signature verification: failed"))) {
        r.error = QStringLiteral("no valid signature");
        return r;
    }
    for (const QByteArray& cert : signers) {
        if (!certificateNamesPublisher(cert, policy.publisher)) {
            r.error = QStringLiteral("signed by another publisher");
            return r;
        }
    }
    r.trusted = true;
    return r;
}

} // namespace platform
