// The part of the signature check that reads signature blocks and
// certificates with OpenSSL (see signatureblock.h): built as the module
// libtavrik-signatureblock.so, loaded with the first check.
#include "platform/system/signatureblock.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// Nested signatures go this deep at most (Windows adds one level).
constexpr int kMaxNesting = 4;
// Counts over all nesting levels, since they append to one list. One signature more fails the
// block instead of shortening the list.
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

// Given a null pointer, i2d_X509 allocates the buffer itself; it is copied and then released with
// OPENSSL_free.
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
    // d2i_PKCS7 advances the pointer it is given, so it gets a local one.
    const unsigned char* p = data;
    return Pkcs7Ptr(d2i_PKCS7(nullptr, &p, size));
}

Pkcs7Ptr readBlock(const QByteArray& block)
{
    if (block.trimmed().startsWith("-----BEGIN")) {
        // The BIO reads the block's memory without copying it, so block must live until the parse
        // is done.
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
    // d is a union, so the type is checked before d.sign is read. The outer block has depth 0, so
    // depths 0 to 4 pass and 5 fails.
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
        // The certificate is looked up among those the block itself carries. The pointer still
        // belongs to p7 and must not be freed here.
        X509* cert = X509_find_by_issuer_and_serial(p7->d.sign->cert, si->issuer_and_serial->issuer,
                                                    si->issuer_and_serial->serial);
        if (!cert)
            return false;
        const QByteArray der = derOf(cert);
        if (der.isEmpty() || out->size() >= kMaxSignatures)
            return false;
        *out << der;
        // Without unsigned attributes the stack is null and its count is -1, so the loop does not
        // run.
        for (int a = 0; a < sk_X509_ATTRIBUTE_num(si->unauth_attr); ++a) {
            X509_ATTRIBUTE* attr = sk_X509_ATTRIBUTE_value(si->unauth_attr, a);
            if (OBJ_cmp(X509_ATTRIBUTE_get0_object(attr), nestedOid) != 0)
                continue;
            for (int v = 0; v < X509_ATTRIBUTE_count(attr); ++v) {
                ASN1_TYPE* t = X509_ATTRIBUTE_get0_type(attr, v);
                // The value is a union too: sequence may be read only after the type check.
                if (!t || t->type != V_ASN1_SEQUENCE || !t->value.sequence)
                    return false;
                // The string holds the whole DER encoding, sequence header included, so it can be
                // parsed as a block of its own.
                const ASN1_STRING* s = t->value.sequence;
                Pkcs7Ptr nested = readDer(ASN1_STRING_get0_data(s), ASN1_STRING_length(s));
                // Nested signers follow directly after the signer that carries them, so the first
                // in the list is the outer block's first. Their certificates are already copied as
                // DER when nested is freed.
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
bool readSubject(X509* cert, std::vector<SignatureBlock::NameEntry>* entries)
{
    const X509_NAME* name = X509_get_subject_name(cert);
    if (!name)
        return false;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(e);
        // Known types get OpenSSL's short name, such as CN, which certificateNamesPublisher
        // compares with; others get the dotted id.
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
        // Converts from whatever string type the certificate uses and allocates the result. On
        // failure there is nothing to free, but entries read earlier stay in the list, so callers
        // must heed the return value.
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
        if (n < 0)
            return false;
        const QString value = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
        OPENSSL_free(utf8);
        entries->emplace_back(key, value);
    }
    return true;
}

class Reader : public SignatureBlock::Reader
{
public:
    QList<QByteArray> signerCertificates(const QByteArray& block) const override
    {
        Pkcs7Ptr p7 = readBlock(block);
        std::unique_ptr<ASN1_OBJECT, Asn1ObjectFree> nestedOid(OBJ_txt2obj(kNestedSignatureOid, 1));
        QList<QByteArray> certs;
        // Signers collected before a failure are dropped, so the caller gets the complete list or
        // none.
        if (!p7 || !nestedOid || !collectSigners(p7.get(), nestedOid.get(), 0, &certs))
            return {};
        return certs;
    }

    bool subjectEntries(const QByteArray& certificate, std::vector<SignatureBlock::NameEntry>* entries) const override
    {
        X509Ptr cert = readCertificate(certificate);
        return cert && readSubject(cert.get(), entries);
    }
};

} // namespace

// extern "C" keeps the symbol name plain, so that it can be resolved by name at run time.
extern "C" Q_DECL_EXPORT const SignatureBlock::Reader* tavrikSignatureBlockReader()
{
    // One object without state serves all callers; they do not own it.
    static const Reader reader;
    return &reader;
}
