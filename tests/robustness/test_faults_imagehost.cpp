// Faults of the local image host during a capture's upload: each ends the
// upload with one notice within a bound, the capture stays open with its
// image on the clipboard, and the next upload puts the link there.
#include "capture/picgouploader.h"
#include "tests/capture/captureviewfixture.h"
#include "tests/fakes/imagehost/fakeimagehost.h"
#include "tests/support/faulttable.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QTcpServer>

namespace {
// The uploader's bound in this test (30 s in the program).
constexpr int kTimeoutMs = 1500;
const QString kLink = QStringLiteral("https://images.example/next.png");
// The selection of CaptureViewFixture::select().
const QSize kSelection(200, 100);

// A port that was free a moment ago: nothing listens there.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class TestFaultsImageHost : public QObject
{
    Q_OBJECT

private slots:
    void faultEndsTheUploadOnce_data()
    {
        QTest::addColumn<int>("mode");   // -1: nothing listens
        QTest::addColumn<QString>("value");
        using M = FakeImageHost::Mode;
        QTest::newRow("nothing listening") << -1 << "";
        QTest::newRow("stalls") << int(M::Stall) << "";
        QTest::newRow("answers an HTML page") << int(M::Garbage) << "<html><body>502 Bad Gateway</body></html>";
        QTest::newRow("answers binary noise") << int(M::Garbage) << QString::fromLatin1("\x01\x7f{\x02");
        QTest::newRow("JSON cut short") << int(M::Garbage) << R"({"success":true,"result":["https://ima)";
        QTest::newRow("JSON without the address") << int(M::Garbage) << R"({"success":true,"items":[]})";
        QTest::newRow("address not text") << int(M::Garbage) << R"({"success":true,"result":[{"url":1}]})";
        QTest::newRow("success false") << int(M::Fail) << "image not found in clipboard";
        QTest::newRow("closes without answering") << int(M::CloseEarly) << "";
        QTest::newRow("connection dropped mid-reply") << int(M::DropMidReply) << kLink;
    }

    void faultEndsTheUploadOnce()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        FakeImageHost host;
        host.setMode(FakeImageHost::Mode(qMax(mode, 0)), value);
        const quint16 port = mode < 0 ? closedPort() : host.port();
        QVERIFY(port != 0);
        CaptureViewFixture f;
        PicGoUploader* uploader = f.view->uploader();
        uploader->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/upload").arg(port)));
        uploader->setTimeout(kTimeoutMs);
        f.select();
        QSignalSpy failed(uploader, &PicGoUploader::failed);
        QSignalSpy uploaded(uploader, &PicGoUploader::uploaded);

        QElapsedTimer clock;
        clock.start();
        f.key(Qt::Key_U);
        QVERIFY(faulttable::shownWithin(clock, [&] { return failed.count() > 0; }, 20000));
        QVERIFY(f.view);
        const QString notice = f.view->notice();
        QVERIFY(!notice.isEmpty());
        QCOMPARE(notice, failed.at(0).at(0).toString());
        if (mode == int(FakeImageHost::Mode::Fail))
            QVERIFY(notice.contains(value));
        faulttable::nothingFollows(kTimeoutMs);   // no second notice, no late link
        QCOMPARE(failed.count(), 1);
        QCOMPARE(uploaded.count(), 0);
        // The capture is not lost: its image is on the clipboard and the
        // view is open and usable.
        QVERIFY(f.view);
        QVERIFY(!f.view->isUploading());
        QCOMPARE(QApplication::clipboard()->image().size(), kSelection);
        QVERIFY(f.view->findChild<QWidget*>(QStringLiteral("captureToolBar"))->isEnabled());

        // The next upload, with the host well, puts the link on the clipboard.
        host.setMode(FakeImageHost::Mode::Succeed, kLink);
        uploader->setUrl(QUrl(QStringLiteral("http://%1/upload").arg(host.hostAndPort())));
        f.view->setCopyWithMarkdown(false);
        f.key(Qt::Key_U);
        QTRY_VERIFY_WITH_TIMEOUT(f.view.isNull(), 10000);
        QCOMPARE(uploaded.count(), 1);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(QApplication::clipboard()->text(), kLink);
    }
};

QTEST_MAIN(TestFaultsImageHost)
#include "test_faults_imagehost.moc"
