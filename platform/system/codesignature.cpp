#include "platform/system/codesignature.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace platform {

QStringList signerSubjects(const QString& verifyOutput)
{
    // Each signature prints "Signer's certificate:" and then its signer's
    // certificate first ("Signer #0: Subject: ..."); the chain follows under
    // another heading.
    QStringList subjects;
    bool wanted = false;
    const QStringList lines = verifyOutput.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Signer's certificate"))) {
            wanted = true;
        } else if (wanted && line.startsWith(QLatin1String("Subject:"))) {
            subjects << line.mid(8).trimmed();
            wanted = false;
        }
    }
    return subjects;
}

bool subjectMatchesPublisher(const QString& subject, const QString& publisher)
{
    if (publisher.isEmpty() || subject.isEmpty())
        return false;
    if (subject == publisher)
        return true;
    static const QRegularExpression cn(QStringLiteral("(?:^|/)CN=([^/]*)"));
    const auto m = cn.match(subject);
    return m.hasMatch() && m.captured(1) == publisher;
}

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

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {QStringLiteral("verify"), QStringLiteral("-in"), path, QStringLiteral("-CAfile"), bundle});
    if (!p.waitForFinished(policy.timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        r.error = QStringLiteral("the check did not finish");
        return r;
    }
    const QString output = QString::fromLocal8Bit(p.readAll());
    const QStringList signers = signerSubjects(output);
    r.signer = signers.value(0);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || !output.contains(QLatin1String("Signature verification: ok"))
        || output.contains(QLatin1String("Signature verification: failed")) || signers.isEmpty()) {
        r.error = QStringLiteral("no valid signature");
        return r;
    }
    for (const QString& s : signers) {
        if (!subjectMatchesPublisher(s, policy.publisher)) {
            r.error = QStringLiteral("signed by another publisher");
            return r;
        }
    }
    r.trusted = true;
    return r;
}

} // namespace platform
