#pragma once
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

// A certificate authority made at test time, with a server certificate for
// 127.0.0.1 and localhost signed by it. Fake services serve with
// serverConfiguration(); the program under test trusts the CA through the
// tls/caFile setting of service.ini (writeServiceIni).
class TestCa
{
public:
    TestCa();
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    QString caPath() const;
    QSslConfiguration serverConfiguration() const;
    // A certificate for 127.0.0.1 that no trusted CA signed.
    QSslConfiguration selfSignedConfiguration() const;

    // Writes <dir>/service.ini with tls/caFile and the given "group/key" values.
    void writeServiceIni(const QString& dir, const QMap<QString, QString>& values = {}) const;

private:
    bool run(const QStringList& args);
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};
