/*
 * Makes signed Windows programs for tests by running openssl and osslsigncode in a temporary
 * directory. The constructor creates two roots and five signers there, each as a .key and .pem
 * file under a short name. signedBy() finds those files by the same name, so a signer is passed
 * around as a plain string. Commands go through run(), which keeps the text of the latest failure
 * for error(). Check isValid() before using the kit.
 */
#pragma once
// Installer fixtures made at test time: a tiny PE program, code-signing
// roots and publishers made by openssl, signatures made by osslsigncode.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

class SignedInstallerKit
{
public:
    SignedInstallerKit()
    {
        const QString d = m_dir.path();
        QFile ext(d + QStringLiteral("/codesign.cnf"));
        if (!ext.open(QIODevice::WriteOnly))
            return;
        // Goes to openssl as -extfile in makeSigner(), so it must be on disk before the first
        // signer is made.
        ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n");
        ext.close();
        // Roots come first because makeSigner() signs with the root's key, and the chain stops at
        // the first failure. "maker" and "stranger" have the same subject but different roots, so
        // the name alone cannot tell them apart; "foreign" shares the maker's root under another
        // name.
        m_valid = makeRoot(QStringLiteral("root"), QStringLiteral("/CN=Tavrik Test Code Root"))
            && makeRoot(QStringLiteral("otherroot"), QStringLiteral("/CN=Unknown Code Root"))
            && makeSigner(QStringLiteral("maker"), QStringLiteral("/CN=Tavrik Test Maker/O=Test Maker Ltd"),
                          QStringLiteral("root"))
            && makeSigner(QStringLiteral("foreign"), QStringLiteral("/CN=Someone Else/O=Other Ltd"),
                          QStringLiteral("root"))
            && makeSigner(QStringLiteral("stranger"), QStringLiteral("/CN=Tavrik Test Maker/O=Test Maker Ltd"),
                          QStringLiteral("otherroot"))
            // Names that only a reading of printed text takes for the
            // publisher's: the publisher's name after an escaped slash in
            // O (the certificate's one CN is "Mallory"), and two CNs.
            && makeSigner(QStringLiteral("slash"), QStringLiteral("/O=x\\/CN=Tavrik Test Maker/CN=Mallory"),
                          QStringLiteral("root"))
            && makeSigner(QStringLiteral("twocn"), QStringLiteral("/CN=Tavrik Test Maker/CN=Mallory"),
                          QStringLiteral("root"));
    }

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString dir() const { return m_dir.path(); }
    // The root that "maker" and "foreign" chain to.
    QString rootCaPath() const { return m_dir.path() + QStringLiteral("/root.pem"); }
    // Must equal the CN given to "maker" in the constructor.
    static QString makerPublisher() { return QStringLiteral("Tavrik Test Maker"); }
    // A signer's certificate (PEM).
    QString certificatePath(const QString& signer) const { return m_dir.path() + "/" + signer + ".pem"; }

    // A minimal PE32 console program: headers and one code section.
    static QByteArray tinyPe()
    {
        // 0x200 bytes of headers, then 0x200 bytes of section data. Fields not set below stay
        // zero.
        char image[0x400] = {};
        char* p = image;
        auto u16 = [p](int at, quint16 v) { qToLittleEndian(v, p + at); };
        auto u32 = [p](int at, quint32 v) { qToLittleEndian(v, p + at); };
        p[0] = 'M';
        p[1] = 'Z';
        // The offset of the PE signature, directly after the 0x40-byte DOS header; the COFF header
        // follows its four bytes, at 0x44.
        u32(0x3c, 0x40);
        std::memcpy(p + 0x40, "PE\0\0", 4);
        const int coff = 0x44;
        u16(coff, 0x14c);       // i386
        u16(coff + 2, 1);       // one section
        u16(coff + 16, 224);    // optional header size
        u16(coff + 18, 0x0102); // executable, 32-bit
        const int opt = coff + 20;
        u16(opt, 0x10b); // PE32
        u32(opt + 4, 0x200);
        u32(opt + 16, 0x1000); // entry point
        u32(opt + 20, 0x1000);
        u32(opt + 24, 0x1000);
        u32(opt + 28, 0x400000);
        u32(opt + 32, 0x1000);
        u32(opt + 36, 0x200);
        u16(opt + 40, 4);
        u16(opt + 48, 4);
        u32(opt + 56, 0x2000); // image size
        u32(opt + 60, 0x200);  // header size
        u16(opt + 68, 3);      // console
        u32(opt + 72, 0x100000);
        u32(opt + 76, 0x1000);
        u32(opt + 80, 0x100000);
        u32(opt + 84, 0x1000);
        u32(opt + 92, 16); // data directories
        // The optional header starts at 0x44 + 20 = 0x58, so the section table is at 0x58 + 224 =
        // 0x138 and its one 40-byte entry ends at 0x160, inside the 0x200 bytes of headers.
        const int sec = opt + 224;
        std::memcpy(p + sec, ".text", 5);
        // File bytes 0x200 to 0x3ff load at 0x1000, which is also the entry point, so the first
        // instruction run is the one at p[0x200].
        u32(sec + 8, 0x1000);
        u32(sec + 12, 0x1000);
        u32(sec + 16, 0x200);
        u32(sec + 20, 0x200);
        u32(sec + 36, 0x60000020);
        p[0x200] = char(0xc3); // ret
        return QByteArray(image, int(sizeof image));
    }

    // The tiny program signed by "maker", "foreign", "stranger", "slash" or
    // "twocn", with a second signature by nestedSigner nested in the first
    // when given; empty on failure.
    QByteArray signedBy(const QString& signer, const QString& nestedSigner = QString())
    {
        const QString d = m_dir.path();
        const QString in = d + QStringLiteral("/unsigned.exe");
        const QString out = d + QStringLiteral("/signed-") + signer + QStringLiteral(".exe");
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(tinyPe()) < 0)
            return {};
        f.close();
        // A second call for the same signer must read back its own result, not the file left by
        // the earlier call.
        QFile::remove(out);
        if (!run(QStringLiteral("osslsigncode"),
                 {"sign", "-certs", d + "/" + signer + ".pem", "-key", d + "/" + signer + ".key", "-in", in,
                  "-out", out}))
            return {};
        if (!nestedSigner.isEmpty()) {
            // The nested signature is written to a second file because out is the input.
            // QFile::rename() does not overwrite, so out is removed before the new file takes its
            // name.
            const QString nested = out + QStringLiteral(".nested");
            QFile::remove(nested);
            if (!run(QStringLiteral("osslsigncode"),
                     {"sign", "-nest", "-certs", d + "/" + nestedSigner + ".pem", "-key",
                      d + "/" + nestedSigner + ".key", "-in", out, "-out", nested})
                || !QFile::remove(out) || !QFile::rename(nested, out))
                return {};
        }
        QFile s(out);
        return s.open(QIODevice::ReadOnly) ? s.readAll() : QByteArray();
    }

private:
    // One command makes both the key and the self-signed certificate. -nodes leaves the key
    // unencrypted, so no later command asks for a passphrase.
    bool makeRoot(const QString& name, const QString& subject)
    {
        const QString d = m_dir.path();
        return run(QStringLiteral("openssl"),
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/" + name + ".key", "-out",
                    d + "/" + name + ".pem", "-days", "2", "-subj", subject, "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    }
    // Makes a key and a request first, then has the root sign the request with the code-signing
    // extensions. -CAcreateserial makes the root's serial file when there is none yet. The root
    // must already exist under its name.
    bool makeSigner(const QString& name, const QString& subject, const QString& root)
    {
        const QString d = m_dir.path();
        return run(QStringLiteral("openssl"), {"req", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                               d + "/" + name + ".key", "-out", d + "/" + name + ".csr", "-subj",
                                               subject})
            && run(QStringLiteral("openssl"),
                   {"x509", "-req", "-in", d + "/" + name + ".csr", "-CA", d + "/" + root + ".pem", "-CAkey",
                    d + "/" + root + ".key", "-CAcreateserial", "-out", d + "/" + name + ".pem", "-days", "2",
                    "-extfile", d + "/codesign.cnf"});
    }
    bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A program that cannot be started also fails the wait. The exit code means something only
        // after a normal exit, so that is tested first. Merged channels put the tool's error
        // output into m_error.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    // Deletes its directory when destroyed, so the paths handed out are good only while the kit
    // lives.
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};
