// The web engine as the program gets it: not linked, loaded with the first
// browser, after the application object exists. This test links no part
// of Qt WebEngine itself.
#include "platform/cef/cefengine.h"
#include "platform/cef/qcefcontext.h"
#include "platform/cef/qcefview.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool processMaps(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

const char kPage[] = R"(<!doctype html><body><script>
CallBridge.addEventListener("ping", function (text) { CallBridge.invokeMethod("pong", text); });
</script></body>)";

} // namespace

class TestCefEngine : public QObject
{
    Q_OBJECT
private slots:
    void engineComesWithTheFirstBrowser()
    {
        // Nothing of the engine before a view starts its browser: neither
        // the library nor the shared OpenGL context it draws with.
        QVERIFY(!processMaps("libQt5WebEngineCore"));
        QVERIFY(!CefEngine::isLoaded());
        QVERIFY(!QOpenGLContext::globalShareContext());
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(kPage);
        page.close();

        LogCapture log;
        QCefView view(QUrl::fromLocalFile(page.fileName()).toString(), nullptr);
        view.resize(300, 200);
        QVERIFY(view.broadcastEvent(QCefEvent(QStringLiteral("ping"), {QStringLiteral("early")})));
        QVERIFY(!CefEngine::isLoaded());

        QSignalSpy started(QCefContext::instance(), &QCefContext::browserStarted);
        QSignalSpy calls(&view, &QCefView::invokeMethod);
        view.show();
        QCOMPARE(started.size(), 1);
        QVERIFY(CefEngine::isLoaded());
        QVERIFY(processMaps("libQt5WebEngineCore"));
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared && shared->isValid());

        // The page works: the event sent before the start reaches it and
        // its answer comes back through the bridge.
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, 30000);
        QCOMPARE(calls.first().at(2).toString(), QStringLiteral("pong"));
        QCOMPARE(calls.first().at(3).toList(), QVariantList{QStringLiteral("early")});
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("initialized from a plugin")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("OpenGL context creation failed")), qPrintable(line));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir cache;
    QCefConfig config;
    config.setCachePath(cache.path());
    QCefContext context(&app, argc, argv, &config);
    TestCefEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cefengine.moc"
