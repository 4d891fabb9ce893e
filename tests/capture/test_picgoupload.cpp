// Upload to the local image host, against a fake that answers as PicGo's
// server does: the reply's reading, and the view during and after it.
#include "capture/picgouploader.h"
#include "tests/capture/captureviewfixture.h"
#include "tests/fakes/imagehost/fakeimagehost.h"

#include <QClipboard>
#include <QPushButton>
#include <QTcpServer>

class TestPicGoUpload : public QObject
{
    Q_OBJECT
private slots:
    void parseReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("link");
        QTest::newRow("success") << QByteArray("{\"success\":true,\"result\":[\"https://i.example/a.png\",\"x\"]}") << true
                                 << "https://i.example/a.png";
        QTest::newRow("failure with message")
            << QByteArray("{\"success\":false,\"result\":[],\"items\":[],\"message\":\"image not found in clipboard\"}")
            << false << "";
        QTest::newRow("success but no address") << QByteArray("{\"success\":true,\"result\":[]}") << false << "";
        QTest::newRow("success missing") << QByteArray("{\"result\":[\"https://i.example/a.png\"]}") << false << "";
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << false << "";
        QTest::newRow("empty") << QByteArray() << false << "";
        QTest::newRow("JSON array") << QByteArray("[1]") << false << "";
        QTest::newRow("address not a string") << QByteArray("{\"success\":true,\"result\":[7]}") << false << "";
    }
    void parseReply()
    {
        QFETCH(QByteArray, body);
        const PicGoReply r = parsePicGoReply(body);
        QTEST(r.success, "success");
        QTEST(r.link, "link");
    }

    void defaultAddressFromServiceSettings()
    {
        QTemporaryDir home;
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        QCOMPARE(PicGoUploader::defaultUrl(), QUrl(QStringLiteral("http://127.0.0.1:36677/upload")));
        QFile ini(home.filePath(QStringLiteral("service.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[capture]\nimageHost=127.0.0.1:4567\n");
        ini.close();
        QCOMPARE(PicGoUploader::defaultUrl(), QUrl(QStringLiteral("http://127.0.0.1:4567/upload")));
    }

    // The request is what PicGo's server takes for a clipboard upload.
    void requestShape()
    {
        FakeImageHost host;
        PicGoUploader up;
        up.setUrl(QUrl(QStringLiteral("http://%1/upload").arg(host.hostAndPort())));
        QSignalSpy done(&up, &PicGoUploader::uploaded);
        QVERIFY(up.upload());
        QVERIFY(!up.upload());  // one at a time
        QVERIFY(done.wait());
        QCOMPARE(host.requests().size(), 1);
        const FakeHttpRequest req = host.requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.target, QByteArray("/upload"));
        QVERIFY(req.body.isEmpty());
        QVERIFY(!req.headers.contains("content-type"));
    }

    // The view's upload, by outcome: a link reaches the clipboard and the
    // view closes; any failure keeps the capture open with a notice and
    // never writes an empty link.
    void viewUpload_data()
    {
        QTest::addColumn<int>("mode");  // -1: nobody listens
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<QString>("clipboardText");  // empty: the failure keeps the image
        QTest::newRow("success, Markdown") << int(FakeImageHost::Mode::Succeed) << "https://i.example/1.png" << true
                                           << "![](https://i.example/1.png)";
        QTest::newRow("success, bare link") << int(FakeImageHost::Mode::Succeed) << "https://i.example/1.png"
                                            << false << "https://i.example/1.png";
        QTest::newRow("host says failure") << int(FakeImageHost::Mode::Fail) << "upload failed at the cloud" << true
                                           << "";
        QTest::newRow("success with no address") << int(FakeImageHost::Mode::Succeed) << "" << true << "";
        QTest::newRow("not JSON") << int(FakeImageHost::Mode::Garbage) << "<html>" << true << "";
        QTest::newRow("not running") << -1 << "" << true << "";
    }
    void viewUpload()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(bool, markdown);
        QFETCH(QString, clipboardText);
        FakeImageHost host;
        host.setMode(FakeImageHost::Mode(qMax(mode, 0)), value);
        quint16 port = host.port();
        if (mode < 0) {
            // A port that was free a moment ago: the connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
            probe.close();
        }
        CaptureViewFixture f;
        f.view->setCopyWithMarkdown(markdown);
        f.view->uploader()->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/upload").arg(port)));
        f.select();
        QSignalSpy failed(f.view->uploader(), &PicGoUploader::failed);
        f.key(Qt::Key_U);
        QVERIFY(f.view->isUploading());
        if (!clipboardText.isEmpty()) {
            QTRY_VERIFY(f.view.isNull());
            QCOMPARE(QApplication::clipboard()->text(), clipboardText);
            return;
        }
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(f.view);
        QVERIFY(!f.view->isUploading());
        QVERIFY(!f.view->notice().isEmpty());
        if (mode == int(FakeImageHost::Mode::Fail))
            QVERIFY(f.view->notice().contains(value));
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(200, 100));
        QVERIFY(f.view->findChild<QWidget*>(QStringLiteral("captureToolBar"))->isEnabled());
    }

    // A host that never answers: the bound ends the request and the capture
    // stays with a notice. The view stays live meanwhile; only a second
    // upload waits for the first.
    void stalledHost()
    {
        FakeImageHost host;
        host.setMode(FakeImageHost::Mode::Stall);
        CaptureViewFixture f;
        f.view->uploader()->setUrl(QUrl(QStringLiteral("http://%1/upload").arg(host.hostAndPort())));
        f.view->uploader()->setTimeout(300);
        f.select();
        QSignalSpy failed(f.view->uploader(), &PicGoUploader::failed);
        f.key(Qt::Key_U);
        QTRY_COMPARE(host.requests().size(), 1);
        f.key(Qt::Key_U);
        QVERIFY(f.view->isUploading());
        QVERIFY(f.view->findChild<QWidget*>(QStringLiteral("captureToolBar"))->isEnabled());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(host.requests().size(), 1);
        QVERIFY(f.view);
        QVERIFY(!f.view->notice().isEmpty());
        f.key(Qt::Key_Escape);
        QTRY_VERIFY(f.view.isNull());
    }

    // While the host keeps the upload waiting, the keys and presses act as
    // in any other moment: Escape and a right press close the capture, a
    // delivery delivers; the upload ends with the view at once and its late
    // answer reaches nothing.
    void inputDuringUpload_data()
    {
        QTest::addColumn<int>("input");  // a key, or 0 for a right press
        QTest::addColumn<bool>("imageCopied");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("right press") << 0 << false;
        QTest::newRow("Return copies") << int(Qt::Key_Return) << true;
    }
    void inputDuringUpload()
    {
        QFETCH(int, input);
        QFETCH(bool, imageCopied);
        FakeImageHost host;
        host.setMode(FakeImageHost::Mode::Stall);
        CaptureViewFixture f;
        f.view->uploader()->setUrl(QUrl(QStringLiteral("http://%1/upload").arg(host.hostAndPort())));
        f.view->uploader()->setTimeout(60000);
        f.select();
        PicGoUploader* uploader = f.view->uploader();
        QSignalSpy failed(uploader, &PicGoUploader::failed);
        QSignalSpy uploaded(uploader, &PicGoUploader::uploaded);
        f.key(Qt::Key_U);
        QTRY_COMPARE(host.requests().size(), 1);
        QVERIFY(f.view->isUploading());
        QApplication::clipboard()->setText(QStringLiteral("before"));
        if (input == 0)
            f.press(QPointF(150, 150), Qt::RightButton);
        else
            f.key(Qt::Key(input));
        // Closed in this turn: the upload is abandoned before any answer.
        QVERIFY(!f.view->isVisible());
        QVERIFY(!f.view->isUploading());
        QTRY_VERIFY(f.view.isNull());
        QTest::qWait(50);
        QCOMPARE(failed.count() + uploaded.count(), 0);
        if (imageCopied)
            QCOMPARE(QApplication::clipboard()->image().size(), QSize(200, 100));
        else
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // The view closed (for instance at exit) during an upload: the request
    // goes with it and nothing reaches the clipboard.
    void viewDestroyedDuringUpload()
    {
        FakeImageHost host;
        host.setMode(FakeImageHost::Mode::Stall);
        CaptureViewFixture f;
        f.view->uploader()->setUrl(QUrl(QStringLiteral("http://%1/upload").arg(host.hostAndPort())));
        f.select();
        f.key(Qt::Key_U);
        QTRY_COMPARE(host.requests().size(), 1);
        delete f.view.data();
        host.setMode(FakeImageHost::Mode::Succeed, QStringLiteral("https://i.example/late.png"));
        QTest::qWait(50);
        QVERIFY(QApplication::clipboard()->text() != QStringLiteral("![](https://i.example/late.png)"));
    }
};

QTEST_MAIN(TestPicGoUpload)
#include "test_picgoupload.moc"
