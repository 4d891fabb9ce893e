/*
 * Tests the text-recognition clients at three levels: the static parser and joiner on hand-made
 * replies, the iFlytek request signing on fixed input, and whole requests against fake services on
 * the loopback address. A whole-request test writes a service.ini that points at its fake, sets up
 * a client, attaches a recorder and then starts the request; the event loop carries the traffic
 * while the test waits. The tests share one certificate authority, one temporary home directory
 * and one sample picture, which initTestCase() must have prepared first. What a client reports is
 * compared as a complete ordered list, so an additional or misplaced signal fails a test just as a
 * wrong text does.
 */
#include "cloud/microsoftocr.h"
#include "cloud/xunfeiocr.h"
#include "cloud/servicefailure.h"
#include "tests/fakes/ocr/fakeazureocr.h"
#include "tests/fakes/ocr/fakexfyunocr.h"
#include "tests/fakes/testca.h"
#include "tests/support/logcapture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Records the signals of one client in the order they come.
struct OcrRecorder
{
    QStringList events;   // "error:<message>" or "finished:<text>"
    // The connections have no context object and the lambdas hold this recorder's address, so it
    // must stay in place for as long as the client can emit.
    explicit OcrRecorder(OcrClient* client)
    {
        QObject::connect(client, &OcrClient::ocrError, [this](const QString& m) { events << "error:" + m; });
        QObject::connect(client, &OcrClient::ocrFinished, [this](const QString& t) { events << "finished:" + t; });
    }
    // Runs the event loop until the newest event is a finish, which is the last signal of a failed
    // request too. It looks only at the newest event: before a second request on the same client,
    // clear `events`, or the old finish ends the wait at once.
    bool waitFinished(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return !events.isEmpty() && events.last().startsWith("finished:"); }, ms);
    }
};

QByteArray azureReply(const QJsonArray& regions)
{
    return QJsonDocument(QJsonObject{{"language", "en"}, {"regions", regions}}).toJson();
}

// One line object in the shape of the Azure reply. Its bounding boxes are fillers; the expected
// texts depend only on the order of the words.
QJsonObject line(const QStringList& words)
{
    QJsonArray w;
    for (const QString& t : words)
        w.append(QJsonObject{{"boundingBox", "0,0,1,1"}, {"text", t}});
    return QJsonObject{{"words", w}};
}

// The recognised text travels as Base64 of a further JSON document, so `decodedText` is that inner
// document in plain bytes. A null pointer leaves the payload out altogether, which is a different
// case from a payload with empty text.
QByteArray iflytekReply(int code, const QString& message, const QByteArray* decodedText)
{
    QJsonObject reply{{"header", QJsonObject{{"code", code}, {"message", message}, {"sid", "x"}}}};
    if (decodedText)
        reply.insert("payload", QJsonObject{{"recognizeDocumentRes",
                                             QJsonObject{{"text", QString::fromLatin1(decodedText->toBase64())}}}});
    return QJsonDocument(reply).toJson();
}

} // namespace

// The OCR clients: the reply parser, the iFlytek signing, and both clients
// against the loopback fakes of their services.
class TestOcrClients : public QObject
{
    Q_OBJECT
private:
    TestCa m_ca;
    QTemporaryDir m_home;
    QString m_imagePath;
    // The exact bytes of the file at m_imagePath. The fakes are told their texts by these bytes,
    // and request bodies are compared with them.
    QByteArray m_image;

    // Replaces the whole service.ini, so no entry of an earlier test can remain. For two services
    // at once, merge their entries first: a second call would discard those of the first.
    void pointAt(const QMap<QString, QString>& values)
    {
        QFile::remove(m_home.filePath(QStringLiteral("service.ini")));
        m_ca.writeServiceIni(m_home.path(), values);
    }

    // One Azure request for the image at `path` against `fake`: the signals
    // it ends with.
    QStringList azureOcr(const FakeAzureOcr& fake, const QString& path)
    {
        // Written before the client exists, so the address is in place whenever the client reads
        // it.
        pointAt(fake.serviceIni());
        MicrosoftOCR client;
        // Only the key is needed: app id and secret stay empty.
        client.setAppInfo(QString(), fake.key(), QString());
        client.setFilePath(path);
        OcrRecorder rec(&client);
        client.requestOcr();
        // "timeout" has neither the "error:" nor the "finished:" prefix, so it matches no expected
        // list and shows up by name in the failed comparison.
        if (!rec.waitFinished())
            return {QStringLiteral("timeout")};
        // Gives a surplus signal time to arrive, so that a result reported twice is seen by the
        // callers' list comparison.
        QTest::qWait(20);
        return rec.events;
    }

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run: Qt Test executes no test function after a failed
        // initTestCase().
        QVERIFY2(m_ca.isValid(), qPrintable(m_ca.error()));
        QVERIFY(m_home.isValid());
        // Names the same directory that pointAt() writes service.ini to, and has to be set before
        // the first client is used.
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());

        // The capture tool's file: a PNG in the program directory.
        QImage img(160, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Hello world\n2024"));
        // Ends the drawing before the picture is encoded below.
        p.end();
        // Encoded once into memory and then written out, rather than saved twice, so that the file
        // and m_image are the same byte for byte.
        QBuffer buf(&m_image);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, "PNG"));
        m_imagePath = m_home.filePath(QStringLiteral("ocr.png"));
        QFile f(m_imagePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when `f` goes out of scope, before any test reads it.
        f.write(m_image);
    }

    void joinRegionWords_data()
    {
        QTest::addColumn<QJsonArray>("regions");
        QTest::addColumn<QString>("text");
        // A line end counts as one blank like any other gap between words: {"Hello", "world"} and
        // {"2024"} give "Hello world 2024", with no line break.
        QTest::newRow("two lines, single blanks")
            << QJsonArray{QJsonObject{{"lines", QJsonArray{line({"Hello", "world"}), line({"2024"})}}}}
            << "Hello world 2024";
        QTest::newRow("no regions") << QJsonArray{} << "";
        // Parts without words add nothing, not even a separator: the result is "A", not " A".
        QTest::newRow("region without lines, line without words")
            << QJsonArray{QJsonObject{{"boundingBox", "0,0,1,1"}},
                          QJsonObject{{"lines", QJsonArray{QJsonObject{{"boundingBox", "0"}}, line({"A"})}}}}
            << "A";
        // The blank is put between Chinese words and across regions as well; the joiner makes no
        // exception for the script.
        QTest::newRow("words of two regions")
            << QJsonArray{QJsonObject{{"lines", QJsonArray{line({"一"})}}}, QJsonObject{{"lines", QJsonArray{line({"二", "三"})}}}}
            << "一 二 三";
    }

    void joinRegionWords()
    {
        QFETCH(QJsonArray, regions);
        QFETCH(QString, text);
        QCOMPARE(OcrClient::joinRegionWords(regions), text);
    }

    void parseOcrBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // In the raw string, \n is a JSON escape of two characters. It becomes a real line break
        // only when the inner document is parsed, which is why the expected text below holds one.
        const QByteArray whole = R"({"whole_text": "第一行\n第二行"})";
        const QByteArray notJson = "whole_text";
        QTest::newRow("iflytek success") << iflytekReply(0, "success", &whole) << int(OcrClient::Parsed::Ok)
                                         << QStringLiteral("第一行\n第二行");
        // Success needs both code 0 and the exact lower-case message. This row breaks only the
        // message, the next one only the code.
        QTest::newRow("iflytek Success is a failure")
            << iflytekReply(0, "Success", &whole) << int(OcrClient::Parsed::HeaderError) << "";
        QTest::newRow("iflytek error code") << iflytekReply(10110, "success", &whole)
                                            << int(OcrClient::Parsed::HeaderError) << "";
        // A missing payload counts as a page without text, whereas a payload that is present but
        // cannot be decoded to JSON, as in the next row, is an error.
        QTest::newRow("iflytek success without payload") << iflytekReply(0, "success", nullptr)
                                                         << int(OcrClient::Parsed::Ok) << "";
        QTest::newRow("iflytek decoded text not json") << iflytekReply(0, "success", &notJson)
                                                       << int(OcrClient::Parsed::BadPayload) << "";
        // The parser gets nothing but the body, so it has to tell the two services' replies apart
        // by their content.
        QTest::newRow("azure regions")
            << azureReply({QJsonObject{{"lines", QJsonArray{line({"Hello", "world"}), line({"2024"})}}}})
            << int(OcrClient::Parsed::Ok) << "Hello world 2024";
        QTest::newRow("azure empty regions") << azureReply({}) << int(OcrClient::Parsed::Ok) << "";
        QTest::newRow("not json") << QByteArray("<html>") << int(OcrClient::Parsed::NotJson) << "";
        // Malformed replies end in an error or an empty text, never a crash.
        QTest::newRow("header not an object") << QByteArray(R"({"header": "ok", "payload": 5})")
                                              << int(OcrClient::Parsed::HeaderError) << "";
        // Text that is no Base64 must end as BadPayload and not pass for an empty page.
        QTest::newRow("payload text not base64")
            << QByteArray(R"({"header": {"code": 0, "message": "success"}, "payload": {"recognizeDocumentRes": {"text": "%%%"}}})")
            << int(OcrClient::Parsed::BadPayload) << "";
        QTest::newRow("regions not an array") << QByteArray(R"({"regions": 7})") << int(OcrClient::Parsed::Ok) << "";
        // Entries without a text, or that are no objects, are passed over without leaving blanks
        // behind: {}, 3 and "B" give just "B".
        QTest::newRow("words without text") << QByteArray(R"({"regions": [{"lines": [{"words": [{}, 3, {"text": "B"}]}]}]})")
                                            << int(OcrClient::Parsed::Ok) << "B";
    }

    void parseOcrBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        const OcrClient::Parsed parsed = OcrClient::parseOcrBody(body);
        // Compared as int because the data column is int; the enum then needs no metatype
        // registration.
        QCOMPARE(int(parsed.status), status);
        QCOMPARE(parsed.text, text);
    }

    void signatureOrigin()
    {
        // The bare host, no line end after the request line.
        QCOMPARE(XunfeiOCR::signatureOrigin(QStringLiteral("api.xf-yun.com"), QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT")),
                 QStringLiteral("host: api.xf-yun.com\ndate: Tue, 05 Mar 2024 08:09:10 GMT\n"
                                "POST /v1/private/hh_ocr_recognize_doc HTTP/1.1"));

        // Host, date, key and secret are all fixed, so the HMAC is the same on every run and can
        // be compared with a constant. The third argument is the key shown in the authorization
        // text; the fourth is the secret, which enters only through the signature.
        const QUrl url = XunfeiOCR::requestUrl(QStringLiteral("api.xf-yun.com"), QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT"),
                                               QStringLiteral("9dad776f33d69bd3aa26ee956889d985"),
                                               QStringLiteral("Zm9vYmFyYmF6cXV4c2VjcmV0a2V5MTIz"));
        QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://api.xf-yun.com/v1/private/hh_ocr_recognize_doc"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue("host", QUrl::FullyDecoded), QStringLiteral("api.xf-yun.com"));
        QCOMPARE(q.queryItemValue("date", QUrl::FullyDecoded), QStringLiteral("Tue, 05 Mar 2024 08:09:10 GMT"));
        // Looks at the encoded form, because the decoded values above would be equal even if the
        // comma and the colons had been left unescaped in the query.
        QVERIFY(url.toEncoded().contains("&date=Tue%2C%2005%20Mar%202024%2008%3A09%3A10%20GMT"));
        // The percent-encoding has to come off first, since Base64 may contain '+', '/' and '=',
        // and only then the Base64 itself.
        const QByteArray auth = QByteArray::fromBase64(q.queryItemValue("authorization", QUrl::FullyDecoded).toLatin1());
        QCOMPARE(auth, QByteArray("api_key=\"9dad776f33d69bd3aa26ee956889d985\", algorithm=\"hmac-sha256\", "
                                  "headers=\"host date request-line\", signature=\"9rE1n4l/mONbdu4gh+qMGQNO2sfopTGkCK8XfWgeqaA=\""));
    }

    void xfyunRecognises()
    {
        FakeXfyunOcr fake(m_ca.serverConfiguration());
        fake.addImage(m_image, QStringLiteral("你好，世界\n2024"));
        pointAt(fake.serviceIni());
        XunfeiOCR client;
        client.setAppInfo(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        client.setFilePath(m_imagePath);
        OcrRecorder rec(&client);
        // Counts the emissions independently of the recorder, to confirm that a single request
        // finishes exactly once.
        QSignalSpy finished(&client, &XunfeiOCR::ocrFinished);
        client.requestOcr();
        QVERIFY(rec.waitFinished());
        // The line break survives here, unlike with Azure, whose words are joined by blanks.
        QCOMPARE(rec.events, QStringList{QStringLiteral("finished:你好，世界\n2024")});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(fake.refusals(), QStringList());

        const FakeHttpRequest r = fake.requests().first();
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(r.headers.value("accept"), QByteArray("application/json,version=1.0"));
        QCOMPARE(r.headers.value("method"), QByteArray("POST"));
        // Shows that the client sends what requestBody() builds for this file. It cannot show that
        // the content is right, so the fields are checked one by one below.
        QCOMPARE(r.body, XunfeiOCR::requestBody(fake.credentials().appId, m_image));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        QCOMPARE(body["header"].toObject()["status"].toInt(), 3);
        const QJsonObject res = body["parameter"].toObject()["hh_ocr_recognize_doc"].toObject()["recognizeDocumentRes"].toObject();
        // The added parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(res, (QJsonObject{{"compress", "raw"}, {"encoding", "utf8"}, {"format", "json"}}));
        const QJsonObject image = body["payload"].toObject()["image"].toObject();
        QCOMPARE(image["encoding"].toString(), QStringLiteral("png"));
        QCOMPARE(image["status"].toInt(), 3);
    }

    // iFlytek takes at most 4 MiB of Base64 image: a larger picture is
    // scaled down (aspect kept) before it is sent; bytes that are no picture
    // end with an error and are not sent.
    void xfyunImageLimit_data()
    {
        QTest::addColumn<QSize>("noise");     // a picture of random pixels; empty: not a picture
        QTest::addColumn<int>("fileBytes");   // for "not a picture": its size
        QTest::addColumn<bool>("scaled");
        QTest::newRow("small, sent as it is") << QSize(64, 48) << 0 << false;
        // Random pixels hardly compress, so the file size follows from the pixel count: 880 * 1000
        // * 3 is about 2.64 million bytes, or 3.52 million Base64 characters, below 4 MiB
        // (4194304). The next row, 1500 * 1000, comes to about 6 million.
        QTest::newRow("just under the limit") << QSize(880, 1000) << 0 << false;
        QTest::newRow("over the limit, scaled") << QSize(1500, 1000) << 0 << true;
        QTest::newRow("far over, scaled") << QSize(3000, 2000) << 0 << true;
        // A default QSize is invalid, which selects the branch without a picture. 3200 * 1024 is
        // 3276800 bytes, or 4369068 characters in Base64, just over 4 MiB.
        QTest::newRow("not a picture, over the limit") << QSize() << 3200 * 1024 << false;
    }

    void xfyunImageLimit()
    {
        QFETCH(QSize, noise);
        QFETCH(int, fileBytes);
        QFETCH(bool, scaled);
        QByteArray file;
        if (noise.isValid()) {
            QImage picture(noise, QImage::Format_RGB32);
            // A fixed seed gives the same picture on each run. The generator relies on unsigned
            // 32-bit wrap-around; the shift by 8 puts its upper 24 bits into the colour channels,
            // and the top byte is set to 0xff.
            quint32 seed = 12345;
            for (int y = 0; y < picture.height(); ++y) {
                auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
            }
            QBuffer buffer(&file);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "PNG"));
        } else {
            file = QByteArray(fileBytes, 'x');
        }
        // Checks that the row is on the side of the limit its name says, or it would test nothing.
        // Base64 turns each started group of 3 bytes into 4 characters, hence the rounding up: 4
        // bytes give (4 + 2) / 3 * 4 = 8.
        QCOMPARE((file.size() + 2) / 3 * 4 > XunfeiOCR::kMaxBase64Image, scaled || !noise.isValid());
        QFile out(m_home.filePath("limit.png"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        // Flushes the bytes to disk; the client opens the file by its name.
        out.close();

        FakeXfyunOcr fake(m_ca.serverConfiguration());
        pointAt(fake.serviceIni());
        XunfeiOCR client;
        client.setAppInfo(fake.credentials().appId, fake.credentials().apiKey, fake.credentials().apiSecret);
        client.setFilePath(out.fileName());
        OcrRecorder rec(&client);
        client.requestOcr();
        // A longer wait than usual, as the largest picture has to be decoded, scaled and encoded
        // again before it is sent.
        QVERIFY(rec.waitFinished(30000));
        QCOMPARE(fake.refusals(), QStringList());
        if (!noise.isValid()) {
            QCOMPARE(rec.events.size(), 2);
            QVERIFY2(rec.events.first().contains(QStringLiteral("4 MB")), qPrintable(rec.events.first()));
            QCOMPARE(fake.requests().size(), 0);
            return;
        }
        // The fake was told no text for this picture, so an empty result without an error is what
        // success looks like here.
        QCOMPARE(rec.events, QStringList{QStringLiteral("finished:")});
        QCOMPARE(fake.requests().size(), 1);
        const QString sent = QJsonDocument::fromJson(fake.requests().first().body)
                                 .object()["payload"].toObject()["image"].toObject()["image"].toString();
        // The limit applies to the Base64 characters, not to the decoded bytes, so the string is
        // measured before decoding.
        QVERIFY(sent.size() <= XunfeiOCR::kMaxBase64Image);
        const QByteArray bytes = QByteArray::fromBase64(sent.toLatin1());
        if (!scaled) {
            // A file within the limit goes out untouched, not decoded and encoded again.
            QCOMPARE(bytes, file);
            return;
        }
        QImage received;
        QVERIFY(received.loadFromData(bytes, "PNG"));
        QVERIFY(received.width() < noise.width());
        // For the 3000 pixel wide picture this asks for more than 750. About 24 million characters
        // have to shrink to 4 MiB, which takes a factor of about 2.4 per side, so a quarter leaves
        // ample room.
        QVERIFY(received.width() > noise.width() / 4);   // not shrunk needlessly far
        // The tolerance allows for rounding to whole pixels: 1000 x 667 has the ratio 1.4993
        // against 1.5.
        QVERIFY(qAbs(double(received.width()) / received.height() - double(noise.width()) / noise.height()) < 0.01);
    }

    void azureRecognises()
    {
        FakeAzureOcr fake(m_ca.serverConfiguration());
        fake.addImage(m_image, QStringLiteral("Hello world\n2024"));
        QCOMPARE(azureOcr(fake, m_imagePath), QStringList{QStringLiteral("finished:Hello world 2024")});

        const FakeHttpRequest r = fake.requests().first();
        QCOMPARE(r.target, QByteArray("/vision/v3.2/ocr"));
        // Azure gets the bare file as the body, with neither JSON nor Base64 around it.
        QCOMPARE(r.body, m_image);
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(r.headers.value("method"), QByteArray("POST"));

        // An image without text: an empty result, not an error.
        QFile other(m_home.filePath("blank.png"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QImage(8, 8, QImage::Format_RGB32).save(&other, "PNG");
        other.close();
        // The same fake, but a picture it was told nothing about.
        QCOMPARE(azureOcr(fake, other.fileName()), QStringList{QStringLiteral("finished:")});
    }

    // Every way a request can fail ends with one ocrError, in words the
    // user reads, and then one empty ocrFinished; none stays silent.
    void failuresEndWithAnError_data()
    {
        QTest::addColumn<bool>("iflytek");
        // A value of FakeXfyunOcr::Failure or FakeAzureOcr::Failure, depending on `iflytek`.
        QTest::addColumn<int>("failure");
        // The Azure rows also use "wrongKey". The test matches these words literally, and any
        // other value means an ordinary, complete setup.
        QTest::addColumn<QString>("setup");      // "", "noSecret", "noKey", "noPath", "missingFile", "wrongSecret"
        QTest::addColumn<int>("requests");       // requests that reach the service
        QTest::addColumn<QString>("error");
        using X = FakeXfyunOcr::Failure;
        using A = FakeAzureOcr::Failure;
        using servicefailure::Kind;
        using servicefailure::text;
        const QString unset = QStringLiteral("文字识别服务未配置");
        const QString unreadable = QStringLiteral("无法读取图片文件");
        // Zero requests: missing settings and unreadable files are caught in the client, before
        // anything is sent.
        QTest::newRow("iflytek no secret") << true << int(X::None) << "noSecret" << 0 << unset;
        QTest::newRow("iflytek no path") << true << int(X::None) << "noPath" << 0 << unset;
        QTest::newRow("iflytek unreadable image") << true << int(X::None) << "missingFile" << 0 << unreadable;
        // A wrong secret can only be noticed by the service, so this request does arrive, unlike
        // the one with no secret at all.
        QTest::newRow("iflytek wrong secret") << true << int(X::None) << "wrongSecret" << 1 << text(Kind::KeyRefused);
        QTest::newRow("iflytek http error") << true << int(X::HttpError) << "" << 1 << text(Kind::ServiceError);
        QTest::newRow("iflytek not json") << true << int(X::NotJson) << "" << 1 << text(Kind::ServiceError);
        // A header error is not one single kind: a missing licence is reported as a refused key,
        // while the odd message in the next row counts as a service error.
        QTest::newRow("iflytek header error, no licence") << true << int(X::HeaderError) << "" << 1 << text(Kind::KeyRefused);
        QTest::newRow("iflytek Success") << true << int(X::CapitalSuccess) << "" << 1 << text(Kind::ServiceError);
        QTest::newRow("iflytek payload not json") << true << int(X::BadPayload) << "" << 1 << text(Kind::ServiceError);
        QTest::newRow("azure no key") << false << int(A::None) << "noKey" << 0 << unset;
        QTest::newRow("azure no path") << false << int(A::None) << "noPath" << 0 << unset;
        QTest::newRow("azure unreadable image") << false << int(A::None) << "missingFile" << 0 << unreadable;
        QTest::newRow("azure wrong key") << false << int(A::None) << "wrongKey" << 1 << text(Kind::KeyRefused);
        QTest::newRow("azure http error") << false << int(A::HttpError) << "" << 1 << text(Kind::ServiceError);
        QTest::newRow("azure not json") << false << int(A::NotJson) << "" << 1 << text(Kind::ServiceError);
    }

    void failuresEndWithAnError()
    {
        QFETCH(bool, iflytek);
        QFETCH(int, failure);
        QFETCH(QString, setup);
        QFETCH(int, requests);
        QFETCH(QString, error);
        FakeXfyunOcr xf(m_ca.serverConfiguration());
        FakeAzureOcr ms(m_ca.serverConfiguration());
        // Both fakes get the number though it belongs to only one of the enums; the other fake is
        // never asked in this row.
        xf.setFailure(FakeXfyunOcr::Failure(failure));
        ms.setFailure(FakeAzureOcr::Failure(failure));
        QMap<QString, QString> ini = xf.serviceIni();
        ini.insert(ms.serviceIni());
        pointAt(ini);

        XunfeiOCR xfClient;
        MicrosoftOCR msClient;
        // The two client types are siblings, so the conditional needs one side cast to the common
        // base.
        OcrClient* client = iflytek ? static_cast<OcrClient*>(&xfClient) : &msClient;
        // Not empty, so it passes the check for missing settings and is refused by the service
        // instead.
        const QString wrong = QStringLiteral("ffffffffffffffffffffffffffffffff");
        if (iflytek)
            client->setAppInfo(xf.credentials().appId, xf.credentials().apiKey, setup == "noSecret" ? QString() : setup == "wrongSecret" ? wrong : xf.credentials().apiSecret);
        else
            client->setAppInfo(QString(), setup == "noKey" ? QString() : setup == "wrongKey" ? wrong : ms.key(), QString());
        if (setup != "noPath")
            client->setFilePath(setup == "missingFile" ? m_home.filePath("absent.png") : m_imagePath);

        OcrRecorder rec(client);
        if (iflytek)
            xfClient.requestOcr();
        else
            msClient.requestOcr();
        QVERIFY(rec.events.isEmpty());   // answered through the event loop, never inside the call
        QVERIFY(rec.waitFinished());
        // Time for a second error or finish to show up before the events are counted.
        QTest::qWait(50);
        QCOMPARE(rec.events.size(), 2);
        QCOMPARE(rec.events.first(), "error:" + error);
        QCOMPARE(rec.events.last(), QStringLiteral("finished:"));
        // Tells a failure inside the client from one the service answered, and would also reveal a
        // retry.
        QCOMPARE((iflytek ? xf.requests() : ms.requests()).size(), requests);
    }

    // TLS 1.2 or later: a service that speaks only TLS 1.3 is reached, and
    // an untrusted certificate is refused.
    void tls()
    {
        QSslConfiguration only13 = m_ca.serverConfiguration();
        only13.setProtocol(QSsl::TlsV1_3);
        FakeAzureOcr fake(only13);
        fake.addImage(m_image, QStringLiteral("Hello"));
        QCOMPARE(azureOcr(fake, m_imagePath), QStringList{QStringLiteral("finished:Hello")});

        FakeAzureOcr untrusted(m_ca.selfSignedConfiguration());
        const QStringList events = azureOcr(untrusted, m_imagePath);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.first(), "error:" + servicefailure::text(servicefailure::Kind::Unreachable));
        // The client gives up during the TLS handshake, so neither the key nor the picture has
        // been sent.
        QCOMPARE(untrusted.requests().size(), 0);
    }

    void nothingPrivateInTheLog()
    {
        FakeXfyunOcr xf(m_ca.serverConfiguration());
        FakeAzureOcr ms(m_ca.serverConfiguration());
        xf.addImage(m_image, QStringLiteral("机密文字"));
        ms.addImage(m_image, QStringLiteral("Confidential words"));
        QMap<QString, QString> ini = xf.serviceIni();
        ini.insert(ms.serviceIni());
        pointAt(ini);
        XunfeiOCR xfClient;
        xfClient.setAppInfo(xf.credentials().appId, xf.credentials().apiKey, xf.credentials().apiSecret);
        xfClient.setFilePath(m_imagePath);
        MicrosoftOCR msClient;
        msClient.setAppInfo(QString(), ms.key(), QString());
        msClient.setFilePath(m_imagePath);

        // Starts capturing before either request, so the lines of both the successes and the later
        // refusal are covered.
        LogCapture log;
        OcrRecorder xfRec(&xfClient), msRec(&msClient);
        xfClient.requestOcr();
        msClient.requestOcr();
        QVERIFY(xfRec.waitFinished());
        QVERIFY(msRec.waitFinished());
        QCOMPARE(xfRec.events, QStringList{QStringLiteral("finished:机密文字")});
        QCOMPARE(msRec.events, QStringList{QStringLiteral("finished:Confidential words")});
        // A refused request: its error must not leak the signed URL either.
        xfClient.setAppInfo(xf.credentials().appId, xf.credentials().apiKey, QStringLiteral("wrong-secret"));
        // Without this, waitFinished() would see the finish of the first request and return before
        // the second is answered.
        xfRec.events.clear();
        xfClient.requestOcr();
        QVERIFY(xfRec.waitFinished());

        const QString all = log.lines().join('\n');
        // An empty log would pass the search below without proving anything.
        QVERIFY(!all.isEmpty());
        // Besides texts and credentials the list has field names of the replies and of the signed
        // query: finding one would mean that a body or the URL had been logged.
        for (const QString& secret : {QStringLiteral("机密文字"), QStringLiteral("Confidential"), QStringLiteral("whole_text"),
                                      QStringLiteral("regions"), QStringLiteral("authorization"), xf.credentials().apiKey, xf.credentials().apiSecret,
                                      xf.credentials().appId, ms.key()})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }
};

// Drawing text with QPainter in initTestCase() needs a GUI application object, so the guiless main
// would not do here. The moc file is included because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TestOcrClients)
#include "test_ocrclients.moc"
