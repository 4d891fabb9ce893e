/*
 * Runs the test program as the first instance and starts further copies of the same executable to
 * see how SingleApplication tells a first start from a later one. main() branches on CHILD_MODE: a
 * child reports through its exit code and standard output, while the parent sets up a window and
 * runs the tests. TAVRIK_HOME decides whether two processes count as the same program, so
 * runChild() hands each child its value explicitly. The tests share one window, and those that
 * wait for it to appear hide it first.
 */
#include "app/singleapplication.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>

// The test process is itself the first instance; it starts copies of itself
// as further instances (CHILD_MODE in their environment).
class TestSingleApplication : public QObject
{
    Q_OBJECT
public:
    QWidget* window = nullptr;

private:
    // With keep, returns 0 right after the start and leaves the running child to the caller's
    // QProcess. Without it, waits for the end and returns the child's exit code.
    int runChild(const QString& mode, const QString& home, QProcess* keep = nullptr, QByteArray* out = nullptr)
    {
        QProcess local;
        QProcess& p = keep ? *keep : local;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CHILD_MODE"), mode);
        env.insert(QStringLiteral("TAVRIK_HOME"), home);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        if (keep)
            return 0;
        // This process is also the first instance, so it must handle its own events while the
        // child runs. Waiting in slices of 50 ms does both.
        while (!p.waitForFinished(50))
            QCoreApplication::processEvents();
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitCode();
    }

private slots:
    void secondStartShowsFirstWindow()
    {
        window->hide();
        QCOMPARE(runChild(QStringLiteral("start"), QString::fromLocal8Bit(qgetenv("TAVRIK_HOME"))), 1);
        QTRY_VERIFY(window->isVisible());
    }

    void otherTextStillShowsWindow()
    {
        window->hide();
        auto* app = static_cast<SingleApplication*>(qApp);
        QLocalSocket s;
        s.connectToServer(app->serverName());
        QVERIFY(s.waitForConnected(1000));
        s.write("hello");
        s.flush();
        QTRY_VERIFY(window->isVisible());
    }

    // A peer that connects and says nothing: the event loop runs on while
    // the window waits for its text, and the window comes after the wait
    // all the same.
    void silentPeerDoesNotHoldTheEventLoop()
    {
        window->hide();
        auto* app = static_cast<SingleApplication*>(qApp);
        QLocalSocket s;
        s.connectToServer(app->serverName());
        QVERIFY(s.waitForConnected(1000));
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        // Ten ticks of 20 ms take about 200 ms. The window must still be hidden then, so the
        // default read wait has to outlast them.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 1000);
        QVERIFY(!window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 5000);
    }

    // A peer that goes without a word: the window comes at once.
    void peerGoneShowsWindow()
    {
        window->hide();
        auto* app = static_cast<SingleApplication*>(qApp);
        // 60000 ms is far beyond the 2000 ms allowed below, so the wait running out cannot be what
        // shows the window.
        app->setReadWait(60000);
        {
            QLocalSocket s;
            s.connectToServer(app->serverName());
            QVERIFY(s.waitForConnected(1000));
            // Lets the server take the connection before the scope ends and the socket closes.
            QTest::qWait(50);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 2000);
        app->setReadWait(SingleApplication::kReadWaitMs);
    }

    void otherProgramDirectoryRunsBeside()
    {
        QTemporaryDir other;
        QCOMPARE(runChild(QStringLiteral("start"), other.path()), 0);
    }

    void staleNameIsRecovered()
    {
        QTemporaryDir other;
        QProcess holder;
        runChild(QStringLiteral("hold"), other.path(), &holder);
        QVERIFY(holder.waitForReadyRead(10000));   // "listening"
        holder.kill();                                            // leaves its socket behind
        QVERIFY(holder.waitForFinished(5000));
        QByteArray out;
        // Exit code 0 says only that no other instance was found. The output shows that the new
        // server also took over the name.
        QCOMPARE(runChild(QStringLiteral("start"), other.path(), nullptr, &out), 0);
        QVERIFY2(out.contains("listening"), out.constData());
    }
};

int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("CHILD_MODE");
    if (!mode.isEmpty()) {
        SingleApplication app(argc, argv);
        if (app.isRunning())
            return 1;
        auto* server = app.findChild<QLocalServer*>();
        if (server && server->isListening()) {
            std::printf("listening\n");
            // Output to a pipe is buffered and a "hold" child stays in exec() until it is killed,
            // so without the flush the parent would not see the line.
            std::fflush(stdout);
        }
        if (mode == "hold")
            return app.exec();
        return 0;
    }
    QTemporaryDir home;
    qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
    SingleApplication app(argc, argv);
    if (app.isRunning())
        return 2;
    QWidget window;
    app.mainWindow = &window;
    TestSingleApplication t;
    t.window = &window;
    return QTest::qExec(&t, argc, argv);
}
#include "test_singleapplication.moc"
