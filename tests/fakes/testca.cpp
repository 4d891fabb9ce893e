/*
 * Makes throwaway TLS certificates with the openssl command line and loads them into Qt
 * configurations. All generation happens in the constructor, inside the temporary directory m_dir;
 * the configuration methods only read the resulting files back. Those files go away with the
 * object, so it has to outlive every use of caPath(). A failed step shows up only in m_valid and
 * m_error, so check isValid() before using the rest.
 */
#include "tests/fakes/testca.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslKey>

TestCa::TestCa()
{
    const QString d = m_dir.path();
    QFile ext(d + QStringLiteral("/san.cnf"));
    if (!ext.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write san.cnf");
        return;
    }
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    ext.close();
    // The order matters: signing server.csr needs the CA files of the first step. The chain stops
    // at the first failure, so m_error describes the command that broke it.
    m_valid =
        run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", d + "/ca.pem",
             "-days", "2", "-subj", "/CN=Tavrik Test CA"})
        && run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/server.key", "-out", d + "/server.csr",
                "-subj", "/CN=127.0.0.1"})
        && run({"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
                "-CAcreateserial", "-out", d + "/server.pem", "-days", "2", "-extfile", d + "/san.cnf"})
        && run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/self.key", "-out",
                d + "/self.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1,DNS:localhost"});
}

bool TestCa::run(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // waitForFinished() is also false when openssl cannot be started, not only after 30 seconds.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1: %2").arg(args.join(' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

QString TestCa::caPath() const
{
    return m_dir.path() + QStringLiteral("/ca.pem");
}

static QSslConfiguration configurationFrom(const QString& certPath, const QString& keyPath)
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // value(0) yields a null certificate when the file holds none, where first() would assert.
    conf.setLocalCertificate(QSslCertificate::fromPath(certPath).value(0));
    QFile key(keyPath);
    if (key.open(QIODevice::ReadOnly))
        conf.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    return conf;
}

QSslConfiguration TestCa::serverConfiguration() const
{
    return configurationFrom(m_dir.path() + "/server.pem", m_dir.path() + "/server.key");
}

QSslConfiguration TestCa::selfSignedConfiguration() const
{
    return configurationFrom(m_dir.path() + "/self.pem", m_dir.path() + "/self.key");
}

void TestCa::writeServiceIni(const QString& dir, const QMap<QString, QString>& values) const
{
    QSettings s(dir + QStringLiteral("/service.ini"), QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.setValue(QStringLiteral("tls/caFile"), caPath());
    // Written after tls/caFile, so an entry with that key in values replaces the CA path.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}
