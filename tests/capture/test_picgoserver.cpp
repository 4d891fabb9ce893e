// The uploader against the image host's own server (the `picgo` npm
// package, installed into the build folder at test time; skipped when it
// cannot be installed). An upload to an uploader the host does not have is
// refused by the host: the uploader reports the host's reason.
#include "capture/picgouploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// One server process serves the whole class: initTestCase() installs the package if needed, starts
// the server and waits until it accepts connections, and cleanupTestCase() stops it.
class TestPicGoServer : public QObject
{
    Q_OBJECT
private:
    QString m_picgo;
    QProcess m_server;
    // Given to the server as HOME, which keeps it off the user's own settings. Members are
    // destroyed in reverse order, this folder before m_server, so the server has to be stopped in
    // cleanupTestCase().
    QTemporaryDir m_home;
    quint16 m_port = 0;

private slots:
    void initTestCase()
    {
        // The version is part of the folder name, so another version is installed beside this one
        // instead of being mistaken for it.
        const QString version = qEnvironmentVariable("TAVRIK_PICGO_VERSION", QStringLiteral("3.1.0"));
        const QByteArray bin = qgetenv("TAVRIK_BINARY_DIR");
        const QString prefix = (bin.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(bin))
            + QStringLiteral("/npm/picgo-") + version;
        m_picgo = prefix + QStringLiteral("/node_modules/.bin/picgo");
        if (!QFileInfo::exists(m_picgo)) {
            QProcess npm;
            npm.start(QStringLiteral("npm"), {"install", "--prefix", prefix, "--no-audit", "--no-fund",
                                              "--prefer-offline", QStringLiteral("picgo@") + version});
            if (!npm.waitForFinished(240000) || npm.exitCode() != 0 || !QFileInfo::exists(m_picgo)) {
                // Needed when the wait timed out and npm is still running; the second wait lets it
                // end before the QProcess is destroyed.
                npm.kill();
                npm.waitForFinished();
                QSKIP("the picgo package could not be installed (offline?)");
            }
        }
        // Listening without a port number makes the system pick a free one. The probe is closed
        // before the server starts, which has to bind the same port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(m_picgo, {"server", "--port", QString::number(m_port), "--host", "127.0.0.1", "-i"});
        QVERIFY(m_server.waitForStarted());
        QTcpSocket socket;
        // A started process is not yet a listening one, so the connection is retried. abort()
        // resets the socket first, since connectToHost() needs an unconnected one.
        QTRY_VERIFY_WITH_TIMEOUT((socket.abort(), socket.connectToHost(QHostAddress::LocalHost, m_port),
                                  socket.waitForConnected(200)),
                                 30000);
    }

    void cleanupTestCase()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished();
        }
    }

    void refusedUploadReportsTheHostsReason()
    {
        PicGoUploader up;
        up.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/upload?uploader=nosuch").arg(m_port)));
        // Shorter than the 25 seconds waited below, so a silent server still ends in failed(), and
        // the check of the message then tells a timeout from a refusal.
        up.setTimeout(20000);
        QSignalSpy failed(&up, &PicGoUploader::failed);
        QSignalSpy uploaded(&up, &PicGoUploader::uploaded);
        QVERIFY(up.upload());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 25000);
        QCOMPARE(uploaded.count(), 0);
        QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("nosuch")),
                 qPrintable(failed.at(0).at(0).toString()));
    }
};

QTEST_GUILESS_MAIN(TestPicGoServer)
#include "test_picgoserver.moc"
