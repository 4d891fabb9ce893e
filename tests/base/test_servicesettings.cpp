/*
 * Checks how service settings are read from an ini file and how a CA file named there enters the
 * TLS configuration. Each test writes the whole file through writeIni and then asks the static
 * ServiceSettings functions, which have to show the new content at once. Folder and file are
 * shared and not cleaned between tests, so a test must set up the content it relies on.
 */
#include "base/servicesettings.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

class TestServiceSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Replaces the whole file, so keys of an earlier test do not linger. The QFile closes at the
    // end of the scope, which puts the text on disk before the caller reads it. A failed QVERIFY
    // leaves only this helper; the test is marked failed but runs on.
    void writeIni(const QByteArray& body)
    {
        QFile f(ServiceSettings::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAVRIK_HOME", m_dir.path().toLocal8Bit());
    }

    void defaultsAndValues()
    {
        // With the file gone, adminServer() has to give an empty string and value() the fallback
        // passed to it.
        QFile::remove(ServiceSettings::filePath());
        QCOMPARE(ServiceSettings::adminServer(), QString());
        QCOMPARE(ServiceSettings::value(QStringLiteral("iflytek/iatHost"), QStringLiteral("iat-api.xfyun.cn")),
                 QStringLiteral("iat-api.xfyun.cn"));
        writeIni("[maker]\nadminServer=https://admin.example.test\nupdateProductKey=abc\n"
                 "[iflytek]\niatHost=127.0.0.1:4443\n");
        QCOMPARE(ServiceSettings::adminServer(), QStringLiteral("https://admin.example.test"));
        QCOMPARE(ServiceSettings::updateProductKey(), QStringLiteral("abc"));
        // The fallback "x" differs from the stored text, so the comparison shows which of the two
        // was returned. The port's colon must survive the reading.
        QCOMPARE(ServiceSettings::value(QStringLiteral("iflytek/iatHost"), QStringLiteral("x")),
                 QStringLiteral("127.0.0.1:4443"));
    }

    // A value that is not text (here one that would make Qt's reader build
    // a list of 2^31 items) is ignored; the rest of the file is read.
    void damagedValueIsIgnored()
    {
        // The doubled backslashes put the escapes into the file as text, so decoding them is left
        // to the ini reader. updateProductKey stands after the damaged line to show that reading
        // goes on past it.
        writeIni("[maker]\nadminServer=https://admin.example.test\n"
                 "helpSite=@Variant(\\0\\0\\0\\x0b\\x7f\\xff\\xff\\xff)\nupdateProductKey=abc\n");
        QCOMPARE(ServiceSettings::adminServer(), QStringLiteral("https://admin.example.test"));
        QCOMPARE(ServiceSettings::helpSite(), QString());
        QCOMPARE(ServiceSettings::updateProductKey(), QStringLiteral("abc"));
    }

    void extraCaIsTrusted()
    {
        const QString key = m_dir.path() + QStringLiteral("/ca.key");
        const QString crt = m_dir.path() + QStringLiteral("/ca.pem");
        // execute() waits for the process to end, so both files are complete afterwards. It
        // returns a negative code when the program cannot be started, which leads to the skip
        // below just as a failing run does.
        const int rc = QProcess::execute(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", crt,
             "-days", "1", "-subj", "/CN=Tavrik Test CA"});
        if (rc != 0)
            QSKIP("openssl not available");
        writeIni("[tls]\ncaFile=ca.pem\n");
        // The relative name in the file is resolved against the home folder: "ca.pem" comes back
        // as that folder's path plus "/ca.pem".
        QCOMPARE(ServiceSettings::caFile(), crt);
        const QSslConfiguration conf = ServiceSettings::sslConfiguration();
        // value(0) gives a null certificate when the file holds none, so a bad file fails the next
        // check without an out-of-range access.
        const QSslCertificate ca = QSslCertificate::fromPath(crt).value(0);
        QVERIFY(conf.caCertificates().contains(ca));
        // Adding a CA must leave peer verification on and the lower bound at TLS 1.2.
        QCOMPARE(conf.peerVerifyMode(), QSslSocket::VerifyPeer);
        QCOMPARE(conf.protocol(), QSsl::TlsV1_2OrLater);
    }

    // The certificate list is kept between calls; a CA file replaced or
    // removed while the program runs is read again.
    void extraCaChangesAreSeen()
    {
        const QString crt = m_dir.path() + QStringLiteral("/ca.pem");
        // Each call writes to the same path, so a kept list cannot be judged current by the file's
        // name alone.
        auto makeCa = [&](const QString& name) {
            return QProcess::execute(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", m_dir.path() + "/ca.key",
                 "-out", crt, "-days", "1", "-subj", "/CN=" + name}) == 0;
        };
        if (!makeCa(QStringLiteral("First CA")))
            QSKIP("openssl not available");
        writeIni("[tls]\ncaFile=ca.pem\n");
        const QSslCertificate first = QSslCertificate::fromPath(crt).value(0);
        const int systemCount = QSslConfiguration::systemCaCertificates().size();
        QList<QSslCertificate> cas = ServiceSettings::sslConfiguration().caCertificates();
        QVERIFY(cas.contains(first));
        // Exactly one more than the system's own list: the system certificates stay and the extra
        // one is added once. The next line repeats the call to show that it does not add it again.
        QCOMPARE(cas.size(), systemCount + 1);
        QCOMPARE(ServiceSettings::sslConfiguration().caCertificates(), cas);

        // A failure here is an error and no reason to skip, since the first call has shown that
        // openssl works.
        QVERIFY(makeCa(QStringLiteral("Second CA")));
        const QSslCertificate second = QSslCertificate::fromPath(crt).value(0);
        cas = ServiceSettings::sslConfiguration().caCertificates();
        QVERIFY(cas.contains(second));
        QVERIFY(!cas.contains(first));

        // The setting still names the file, but its certificate must leave the list once the file
        // is gone.
        QVERIFY(QFile::remove(crt));
        cas = ServiceSettings::sslConfiguration().caCertificates();
        QVERIFY(!cas.contains(second));
    }
};

QTEST_GUILESS_MAIN(TestServiceSettings)
#include "test_servicesettings.moc"
