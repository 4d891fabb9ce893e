/*
 * Drives the GET, form and multipart helpers against a fake HTTPS server and compares the returned
 * body, the HttpOutcome and the requests the server saw, then checks that trace text loses its
 * secrets before it is logged. A typical test sets the trusted CA through service.ini, starts a
 * server with a reply function, calls a helper and compares. The home directory and CA in m_env
 * are shared by all tests and service.ini stays behind after each one, so every test that sends a
 * request first puts the file into the state it needs.
 */
#include "base/httphelpers.h"
#include "base/logging.h"
#include "tests/fakes/fakehttpsserver.h"
#include "tests/support/curltestenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// The values run from 0 without gaps because tests loop from Get to Multipart, use them as an
// index into the row names and store them as int in data columns.
enum Helper { Get, Form, Multipart };

// Sends a minimal request through the chosen helper, so that one test body can serve all three and
// any difference between them shows up as a branch in the test.
std::string call(Helper helper, const QString& url, HttpOutcome* outcome, const HttpLimits& limits)
{
    const std::string u = url.toStdString();
    switch (helper) {
    case Get: return httpGet(u, outcome, limits);
    case Form: return httpPostForm(u, {{"a", "1"}}, outcome, limits);
    case Multipart: return httpPostMultipart(u, {{"token", "t"}}, {}, outcome, limits);
    }
    return {};
}

FakeHttpResponse reply(const QByteArray& body, int status = 200)
{
    FakeHttpResponse r;
    r.status = status;
    r.body = body;
    return r;
}

// fileName stays empty when the part's headers give none, which is how the tests tell a plain
// field from a file part.
struct Part
{
    QByteArray name;
    QByteArray fileName;
    QByteArray content;
};

// Splits a multipart/form-data body into its parts.
QList<Part> parseMultipart(const FakeHttpRequest& req)
{
    QList<Part> parts;
    const QByteArray type = req.headers.value("content-type");
    const int b = type.indexOf("boundary=");
    // Without a boundary the body cannot be split, so the caller gets an empty list and its check
    // of the part count fails.
    if (b < 0)
        return parts;
    // 9 is the length of "boundary=". In the body each delimiter is that boundary with two dashes
    // in front.
    const QByteArray delimiter = "--" + type.mid(b + 9).trimmed();
    int pos = req.body.indexOf(delimiter);
    while (pos >= 0) {
        const int start = pos + delimiter.size();
        // Two more dashes after the delimiter mark the end of the whole body.
        if (req.body.mid(start, 2) == "--")
            break;
        // A part with no delimiter after it is cut short and is left out of the result.
        const int next = req.body.indexOf(delimiter, start);
        if (next < 0)
            break;
        // The line break after the delimiter and the one before the next belong to the framing,
        // not the part. With start = 10 and next = 50, the part is the 36 bytes from 12 to 47.
        const QByteArray chunk = req.body.mid(start + 2, next - start - 4); // skip CRLFs
        const int headerEnd = chunk.indexOf("\r\n\r\n");
        const QByteArray head = chunk.left(headerEnd);
        Part p;
        p.content = chunk.mid(headerEnd + 4);
        // The first match is the field name only because name comes before filename in the header;
        // "filename=" contains the same text. With n = 0 in name="token", the closing quote is at
        // 11 and the length is 11 - 0 - 6 = 5.
        const int n = head.indexOf("name=\"");
        p.name = head.mid(n + 6, head.indexOf('"', n + 6) - n - 6);
        const int f = head.indexOf("filename=\"");
        if (f >= 0)
            p.fileName = head.mid(f + 10, head.indexOf('"', f + 10) - f - 10);
        parts << p;
        pos = next;
    }
    return parts;
}

} // namespace

class TestHttpHelpers : public QObject
{
    Q_OBJECT
private:
    CurlTestEnv m_env;
    // These references point into m_env, which has to be declared before them so that it is
    // constructed first.
    QTemporaryDir& m_home = m_env.home;
    TestCa& m_ca = m_env.ca;
    // Much tighter than kUploadLimits, so a request that hangs ends its test within seconds.
    const HttpLimits m_quick{2000, 4000, 0, 0};

    void trustTestCa() { m_ca.writeServiceIni(m_home.path()); }
    void trustNothingExtra() { QFile::remove(m_home.path() + QStringLiteral("/service.ini")); }

private slots:
    // QtTest runs this before the other slots and skips them if it fails, so no test works with an
    // incomplete environment.
    void initTestCase() { QVERIFY2(m_env.isValid(), qPrintable(m_env.error())); }

    void verification_data()
    {
        QTest::addColumn<int>("helper");
        QTest::addColumn<bool>("selfSigned");  // server certificate signed by no CA
        QTest::addColumn<QString>("caSetting"); // "", "testca" or "self"
        QTest::addColumn<bool>("accepted");
        const char* names[] = {"get", "form", "multipart"};
        // Gives 12 rows, four per helper. The two middle cases differ from the accepted ones in a
        // single respect: the setting is absent, or the certificate is not signed by the CA that
        // is trusted.
        for (int h = Get; h <= Multipart; ++h) {
            QTest::addRow("%s test CA trusted", names[h]) << h << false << "testca" << true;
            QTest::addRow("%s test CA without setting", names[h]) << h << false << "" << false;
            QTest::addRow("%s self-signed refused", names[h]) << h << true << "testca" << false;
            QTest::addRow("%s self-signed trusted by setting", names[h]) << h << true << "self" << true;
        }
    }

    void verification()
    {
        QFETCH(int, helper);
        QFETCH(bool, selfSigned);
        QFETCH(QString, caSetting);
        QFETCH(bool, accepted);
        const QSslConfiguration conf = selfSigned ? m_ca.selfSignedConfiguration() : m_ca.serverConfiguration();
        FakeHttpsServer server(conf, [](const FakeHttpRequest&) { return reply("{\"ok\":1}"); });
        if (caSetting.isEmpty()) {
            trustNothingExtra();
        } else if (caSetting == QLatin1String("self")) {
            const QString selfPem = m_home.path() + QStringLiteral("/self.pem");
            QFile f(selfPem);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The server's own certificate becomes the CA file, which is the one way a self-signed
            // server is accepted here. It must be closed, and so written out, before the helper
            // runs.
            f.write(conf.localCertificate().toPem());
            f.close();
            // The setting holds a bare file name while the file lies in the home directory, so
            // this row also depends on relative names being resolved from there.
            m_ca.writeServiceIni(m_home.path(), {{QStringLiteral("tls/caFile"), QStringLiteral("self.pem")}});
        } else {
            trustTestCa();
        }
        HttpOutcome outcome;
        const std::string body = call(Helper(helper), server.origin() + QStringLiteral("/x"), &outcome, m_quick);
        if (accepted) {
            QCOMPARE(outcome.code, CURLE_OK);
            QCOMPARE(outcome.status, 200L);
            QVERIFY(outcome.ok());
            QCOMPARE(QByteArray::fromStdString(body), QByteArray("{\"ok\":1}"));
            QCOMPARE(server.requests().size(), 1);
        } else {
            QCOMPARE(outcome.code, CURLE_PEER_FAILED_VERIFICATION);
            QVERIFY(!outcome.ok());
            QVERIFY(!outcome.error.empty());
            // A refused certificate ends the exchange during the TLS handshake, before any part of
            // the request is sent.
            QVERIFY(server.requests().isEmpty());
            // The helpers report failure differently: GET and form return an error text in place
            // of the body, multipart returns an empty string. A caller that looks only at the body
            // could take the error text for a reply, so the outcome is what tells them apart.
            if (helper == Multipart)
                QVERIFY(body.empty());
            else
                QCOMPARE(QByteArray::fromStdString(body),
                         QByteArray("curl_easy_perform() failed: ") + curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
        }
    }

    void refusedConnection_data()
    {
        QTest::addColumn<int>("helper");
        QTest::newRow("get") << int(Get);
        QTest::newRow("form") << int(Form);
        QTest::newRow("multipart") << int(Multipart);
    }

    void refusedConnection()
    {
        QFETCH(int, helper);
        trustTestCa();
        quint16 port = 0;
        {
            // Borrows a port number from the system. The server is destroyed at the end of the
            // scope, which leaves the port with no listener.
            FakeHttpsServer closed(m_ca.serverConfiguration(), nullptr);
            port = closed.port();
        }
        HttpOutcome outcome;
        const std::string body =
            call(Helper(helper), QStringLiteral("https://127.0.0.1:%1/").arg(port), &outcome, m_quick);
        QCOMPARE(outcome.code, CURLE_COULDNT_CONNECT);
        // Status 0 means that no HTTP response arrived at all.
        QCOMPARE(outcome.status, 0L);
        QCOMPARE(outcome.error, std::string(curl_easy_strerror(CURLE_COULDNT_CONNECT)));
        if (helper == Multipart)
            QVERIFY(body.empty());
        else
            QCOMPARE(QByteArray::fromStdString(body), QByteArray("curl_easy_perform() failed: Couldn't connect to server"));
    }

    void statusIsKept()
    {
        trustTestCa();
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) { return reply("busy", 503); });
        for (int h = Get; h <= Multipart; ++h) {
            HttpOutcome outcome;
            const std::string body = call(Helper(h), server.origin(), &outcome, m_quick);
            QCOMPARE(body, std::string("busy"));
            // An HTTP error is still a completed transfer: transferred() holds and the body is
            // returned, while ok() also looks at the status and is false for 503.
            QVERIFY(outcome.transferred());
            QCOMPARE(outcome.status, 503L);
            QVERIFY(!outcome.ok());
        }
    }

    void stalledServerIsBounded_data()
    {
        QTest::addColumn<int>("helper");
        QTest::newRow("get") << int(Get);
        QTest::newRow("form") << int(Form);
        QTest::newRow("multipart") << int(Multipart);
    }

    void stalledServerIsBounded()
    {
        QFETCH(int, helper);
        trustTestCa();
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) {
            FakeHttpResponse r;
            r.stall = true;
            return r;
        });
        const HttpLimits limits{1000, 1500, 0, 0};
        QElapsedTimer timer;
        timer.start();
        HttpOutcome outcome;
        call(Helper(helper), server.origin(), &outcome, limits);
        // The bound lies well above the 1500 ms limit to leave room for a slow machine, yet low
        // enough to show that the call did not hang.
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(outcome.code, CURLE_OPERATION_TIMEDOUT);
        // Exactly one request means that a timeout does not make the helper try again.
        QCOMPARE(server.requests().size(), 1);
    }

    void defaultBoundsAreShort()
    {
        QVERIFY(kShortRequestLimits.connectTimeoutMs > 0 && kShortRequestLimits.connectTimeoutMs <= 10000);
        QVERIFY(kShortRequestLimits.totalTimeoutMs > 0 && kShortRequestLimits.totalTimeoutMs <= 30000);
        QCOMPARE(kUploadLimits.connectTimeoutMs, 30000L);
        QCOMPARE(kUploadLimits.totalTimeoutMs, 300000L);
        // Together these two describe a stalled upload: less than 1 byte per second for 30
        // seconds. A slow upload that keeps moving may use the full 300000 ms.
        QCOMPARE(kUploadLimits.lowSpeedBytesPerSecond, 1L);
        QCOMPARE(kUploadLimits.lowSpeedSeconds, 30L);
    }

    void formFieldsAreEscaped()
    {
        trustTestCa();
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) { return reply("{}"); });
        // Sent unescaped, this value would split at the ampersand and add a field named admin,
        // giving three items instead of the two expected below. The path adds a space, a plus, an
        // equals sign, a percent sign and non-ASCII text.
        const std::string serial = "SN1&admin=1";
        const std::string path = u8"logs/用户 a+b=c%";
        HttpOutcome outcome;
        httpPostForm(server.origin().toStdString() + "/api/package/uploadToken", {{"sn", serial}, {"path", path}},
                     &outcome);
        QVERIFY(outcome.ok());
        QCOMPARE(server.requests().size(), 1);
        const FakeHttpRequest req = server.requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // QUrlQuery does not turn a plus sign into a space, so the space in the path must arrive
        // as %20 to compare equal.
        const QUrlQuery query(QString::fromLatin1(req.body));
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("sn", QUrl::FullyDecoded), QString::fromStdString(serial));
        QCOMPARE(query.queryItemValue("path", QUrl::FullyDecoded), QString::fromStdString(path));
    }

    void multipartParts()
    {
        trustTestCa();
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) { return reply("{\"hash\":\"h\"}"); });
        const QString logPath = m_home.path() + QStringLiteral("/upload.txt");
        const QString wavPath = m_home.path() + QStringLiteral("/rec.wav");
        for (const auto& [path, content] : {std::pair{logPath, QByteArray("log content\n")},
                                            std::pair{wavPath, QByteArray("RIFF\x01\x02", 6)}}) {
            // Each file is closed when its loop pass ends, so both are complete on disk before the
            // upload reads them.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        HttpOutcome outcome;
        // The field name decides how a value is used: for "file" and "audio" it is a path whose
        // content is sent, for the others it is the text itself. "File" repeats the log path to
        // show that case matters.
        const std::string body = httpPostMultipart(
            server.origin().toStdString() + "/upload",
            {{"token", "tok"}, {"file", logPath.toStdString()}, {"audio", wavPath.toStdString()},
             {"File", logPath.toStdString()}, {"key", "k/1"}},
            {"X-Extra: one", "X-Other: two"}, &outcome);
        QVERIFY(outcome.ok());
        QCOMPARE(body, std::string("{\"hash\":\"h\"}"));
        QCOMPARE(server.requests().size(), 1);
        const FakeHttpRequest req = server.requests().first();
        QCOMPARE(req.headers.value("x-extra"), QByteArray("one"));
        QCOMPARE(req.headers.value("x-other"), QByteArray("two"));
        const QList<Part> parts = parseMultipart(req);
        QCOMPARE(parts.size(), 5);
        QCOMPARE(parts[0].name, QByteArray("token"));
        QCOMPARE(parts[0].content, QByteArray("tok"));
        QVERIFY(parts[0].fileName.isEmpty());
        QCOMPARE(parts[1].name, QByteArray("file"));
        // Only the last component of the path is sent as the file name, not the local directory.
        QCOMPARE(parts[1].fileName, QByteArray("upload.txt"));
        QCOMPARE(parts[1].content, QByteArray("log content\n"));
        QCOMPARE(parts[2].name, QByteArray("audio"));
        QCOMPARE(parts[2].fileName, QByteArray("rec.wav"));
        QCOMPARE(parts[2].content, QByteArray("RIFF\x01\x02", 6));
        // Only the exact names are file parts.
        QCOMPARE(parts[3].name, QByteArray("File"));
        QVERIFY(parts[3].fileName.isEmpty());
        QCOMPARE(parts[3].content, logPath.toUtf8());
        QCOMPARE(parts[4].content, QByteArray("k/1"));
    }

    void multipartWithoutHeadersAndMissingFile()
    {
        trustTestCa();
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) { return reply("ok"); });
        HttpOutcome outcome;
        QCOMPARE(httpPostMultipart(server.origin().toStdString(), {{"meeting_content", "text"}}, {}, &outcome),
                 std::string("ok"));
        QCOMPARE(server.requests().size(), 1);
        const QStringList names = [&] {
            QStringList l;
            for (const QByteArray& k : server.requests().first().headers.keys())
                l << QString::fromLatin1(k);
            return l;
        }();
        // With no extra headers given, any name outside this list fails the test, while a listed
        // one may be absent.
        for (const QString& n : names)
            QVERIFY2(QStringList({"host", "accept", "content-length", "content-type", "user-agent"}).contains(n),
                     qPrintable(n));

        const std::string body = httpPostMultipart(server.origin().toStdString(),
                                                   {{"file", (m_home.path() + "/missing.log").toStdString()}}, {}, &outcome);
        QVERIFY(body.empty());
        // The file cannot be opened, so the transfer fails on the local side. The request count
        // stays at the 1 left by the call above.
        QCOMPARE(outcome.code, CURLE_READ_ERROR);
        QCOMPARE(server.requests().size(), 1); // nothing was sent
    }

    void redaction_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kept");   // must stay in the line
        QTest::addColumn<QByteArray>("secret"); // must not
        QTest::newRow("h2h3 header") << QByteArray("h2h3 [ocp-apim-subscription-key: 0123abcdSECRET]\n")
                                     << QByteArray("h2h3 [ocp-apim-subscription-key:") << QByteArray("SECRET");
        QTest::newRow("HTTP/2 header") << QByteArray("[HTTP/2] [1] [authorization: Bearer SECRET]\n")
                                       << QByteArray("[HTTP/2] [1] [authorization:") << QByteArray("SECRET");
        QTest::newRow("pseudo header") << QByteArray("h2h3 [:path: /upload?token=SECRET]")
                                       << QByteArray("h2h3 [:path:") << QByteArray("SECRET");
        // Ending the redaction at the first closing bracket would leave SECRET in the line, so it
        // has to reach past brackets inside the value.
        QTest::newRow("value with bracket") << QByteArray("h2h3 [x-token: a]SECRET]")
                                            << QByteArray("h2h3 [x-token:") << QByteArray("SECRET");
        QTest::newRow("word key") << QByteArray("Subscription key: SECRET") << QByteArray("Subscription key <redacted")
                                  << QByteArray("SECRET");
        // The colon comes after the secret here, so cutting at the colon would be too late; the
        // text has to be cut right after the word token.
        QTest::newRow("word before separator") << QByteArray("found token=SECRET: x") << QByteArray("found token <redacted")
                                               << QByteArray("SECRET");
        // With no separator to go by, the word alone must trigger the redaction, and only the
        // marker is required to remain.
        QTest::newRow("word token, no colon") << QByteArray("token SECRET") << QByteArray("<redacted")
                                              << QByteArray("SECRET");
        // Ordinary text has to pass unchanged except for the line break, which is put in the
        // secret column to check that it is removed.
        QTest::newRow("plain text") << QByteArray("Connected to 127.0.0.1 (127.0.0.1) port 443\n")
                                    << QByteArray("Connected to 127.0.0.1 (127.0.0.1) port 443") << QByteArray("\n");
    }

    void redaction()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kept);
        QFETCH(QByteArray, secret);
        const QByteArray out = QByteArray::fromStdString(redactTraceText(text.toStdString()));
        QVERIFY2(out.contains(kept), out.constData());
        QVERIFY2(!out.contains(secret), out.constData());
    }

    // A key planted in a request header and a part never reaches Log.txt,
    // whether libcurl traces it as a header or as informational text.
    void traceKeepsSecretsOutOfLog()
    {
        trustTestCa();
        const QString logFile = logFilePath();
        // Starts with an empty log so that lines from earlier requests cannot satisfy or fail the
        // checks below.
        QFile::remove(logFile);
        FakeHttpsServer server(m_ca.serverConfiguration(), [](const FakeHttpRequest&) { return reply("{\"r\":\"PLANTEDREPLY\"}"); });
        const QtMessageHandler previous = qInstallMessageHandler(fileMessageHandler);
        HttpOutcome outcome;
        httpPostMultipart(server.origin().toStdString() + "/speechtotext",
                          {{"definition", "PLANTEDPART"}},
                          {"Ocp-Apim-Subscription-Key: PLANTEDKEY0123456789", "Authorization: Bearer PLANTEDTOKEN"},
                          &outcome);
        // Fed to the callback directly, because whether the real request produces this form
        // depends on the HTTP version and on libcurl. sizeof minus 1 leaves out the terminating
        // zero.
        const char h2[] = "h2h3 [ocp-apim-subscription-key: PLANTEDKEY0123456789]\n";
        curlDebugCallback(nullptr, CURLINFO_TEXT, const_cast<char*>(h2), sizeof h2 - 1, nullptr);
        const char out[] = "POST / HTTP/1.1\r\nOcp-Apim-Subscription-Key: PLANTEDKEY0123456789\r\n";
        curlDebugCallback(nullptr, CURLINFO_HEADER_OUT, const_cast<char*>(out), sizeof out - 1, nullptr);
        // The former handler is put back before the first check, since a failing QVERIFY returns
        // from the function at once and would leave the file handler installed.
        qInstallMessageHandler(previous);

        QVERIFY(outcome.ok());
        // Redaction applies to the log alone: the server must still receive the real key.
        QCOMPARE(server.requests().first().headers.value("ocp-apim-subscription-key"), QByteArray("PLANTEDKEY0123456789"));
        QFile f(logFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        // These three checks show that tracing took place; without them an empty log would pass
        // the last check.
        QVERIFY(log.contains("=> Send header"));
        QVERIFY(log.contains("<= Recv header"));
        QVERIFY(log.contains("h2h3 [ocp-apim-subscription-key:"));
        // The key, the token, the part and the reply body all begin with PLANTED, so one search
        // covers them all.
        QVERIFY(!log.contains("PLANTED"));
    }
};

QTEST_GUILESS_MAIN(TestHttpHelpers)
#include "test_httphelpers.moc"
