#include "platform/system/codesignature.h"

#include "platform/system/programmodule.h"
#include "platform/system/signatureblock.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace platform {

namespace {

using SignatureBlock::NameEntry;

// The reader of signature blocks, its module loaded on the first call
// (from any thread). Null, with the reason, when the module cannot be
// loaded: then every check fails.
const SignatureBlock::Reader* signatureReader(QString* error)
{
    static QString loadError;
    static const SignatureBlock::Reader* const reader = [] {
        auto entry = reinterpret_cast<SignatureBlock::EntryPoint>(
            resolveProgramModule(SignatureBlock::kModuleFile, SignatureBlock::kEntryPoint, &loadError));
        if (!entry) {
            qWarning().noquote() << "signature reader unavailable:" << loadError;
            return static_cast<const SignatureBlock::Reader*>(nullptr);
        }
        return entry();
    }();
    if (!reader && error)
        *error = loadError;
    return reader;
}

// The subject's entries of a certificate (DER); false when it cannot be
// read or the reader is missing.
bool subjectEntries(const QByteArray& certificate, std::vector<NameEntry>* entries)
{
    const SignatureBlock::Reader* reader = signatureReader(nullptr);
    return reader && reader->subjectEntries(certificate, entries);
}

// The one-line form split into its entries; a backslash takes the next
// character of a value as it is. False when it is not one ("/" first,
// "KEY=value" per entry).
bool oneLineEntries(const QString& text, std::vector<NameEntry>* entries)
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

bool loadSignatureReader(QString* error)
{
    return signatureReader(error) != nullptr;
}

QList<QByteArray> signerCertificates(const QByteArray& signatureBlock)
{
    const SignatureBlock::Reader* reader = signatureReader(nullptr);
    return reader ? reader->signerCertificates(signatureBlock) : QList<QByteArray>();
}

bool certificateNamesPublisher(const QByteArray& certificate, const QString& publisher)
{
    if (publisher.isEmpty())
        return false;
    std::vector<NameEntry> entries;
    if (!subjectEntries(certificate, &entries) || entries.empty())
        return false;
    std::vector<NameEntry> pinned;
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
    std::vector<NameEntry> entries;
    if (!subjectEntries(certificate, &entries))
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
    // Without the reader nothing can be checked: the file is refused.
    QString readerError;
    if (!signatureReader(&readerError)) {
        r.error = QStringLiteral("the signature reader cannot be loaded: %1").arg(readerError);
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
