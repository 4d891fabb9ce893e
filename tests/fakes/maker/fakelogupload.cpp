/*
 * Plays both steps of a log upload: a form POST that hands out a token, then a multipart POST that
 * stores the file. answer() picks each reply from the modes, which the setters change under the
 * same mutex because the server answers on its own thread. multipartParts() serves both the
 * storage reply and uploads(), which works out the token and upload pairs from the server's
 * request list instead of keeping its own record.
 */
#include "tests/fakes/maker/fakelogupload.h"

#include <QJsonDocument>
#include <QJsonObject>

FakeLogUpload::FakeLogUpload(const QSslConfiguration& serverConf)
    : m_server(serverConf, [this](const FakeHttpRequest& r) { return answer(r); })
{
}

void FakeLogUpload::setTokenMode(TokenMode mode)
{
    QMutexLocker l(&m_mutex);
    m_tokenMode = mode;
}

void FakeLogUpload::setUploadMode(UploadMode mode)
{
    QMutexLocker l(&m_mutex);
    m_uploadMode = mode;
}

void FakeLogUpload::failTokenFor(const QString& fileName)
{
    QMutexLocker l(&m_mutex);
    m_failFile = fileName;
}

// Walks the body from delimiter to delimiter. Without a boundary the list is empty; a part that
// lacks its blank line or a following delimiter ends the walk, and the parts before it are
// returned.
QList<FakeLogUpload::Part> FakeLogUpload::multipartParts(const FakeHttpRequest& request)
{
    QList<Part> parts;
    const QByteArray type = request.headers.value("content-type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    // A quoted boundary loses its quotes: for "ab" in quotes the closing one is at index 3, so two
    // characters are taken from index 1.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    int pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body.
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const int headerEnd = request.body.indexOf("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the data. headerEnd may be -1 here; both results are checked together.
        const int next = request.body.indexOf("\r\n" + delimiter, headerEnd);
        if (headerEnd < 0 || next < 0)
            break;
        const QByteArray headers = request.body.mid(pos, headerEnd - pos);
        Part part;
        // The text searched for also occurs inside filename=", so this relies on name coming first
        // in the headers.
        const int name = headers.indexOf("name=\"");
        if (name >= 0)
            part.name = headers.mid(name + 6, headers.indexOf('"', name + 6) - name - 6);
        const int file = headers.indexOf("filename=\"");
        if (file >= 0)
            part.fileName = headers.mid(file + 10, headers.indexOf('"', file + 10) - file - 10);
        // Four bytes skip the blank line: with headerEnd 40 and next 50, the data is the 6 bytes
        // from 44.
        part.data = request.body.mid(headerEnd + 4, next - headerEnd - 4);
        parts << part;
        // Skips the line break, so pos is on the delimiter again as the loop expects.
        pos = next + 2;
    }
    return parts;
}

QList<FakeLogUpload::Upload> FakeLogUpload::uploads() const
{
    QList<Upload> list;
    for (const FakeHttpRequest& r : m_server.requests()) {
        // Each token request opens an entry, including one that was answered with a failure. A
        // storage request fills the latest entry, so a second one replaces the parts of the first,
        // and one before any token request is dropped.
        if (r.target == kTokenPath) {
            Upload u;
            // QUrlQuery does not read '+' as a blank. Replacing it before parsing leaves an
            // encoded plus, %2B, intact.
            u.form = QUrlQuery(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            list << u;
        } else if (r.target == kUploadPath && !list.isEmpty()) {
            list.last().parts = multipartParts(r);
        }
    }
    return list;
}

FakeHttpResponse FakeLogUpload::answer(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    FakeHttpResponse r;
    if (request.method == "POST" && request.target == kTokenPath) {
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString file = form.queryItemValue(QStringLiteral("filename"), QUrl::FullyDecoded);
        // An empty m_failFile means no file is to fail; without that test a request lacking a file
        // name would match it.
        if (m_tokenMode == TokenMode::NotJson || (!m_failFile.isEmpty() && file == m_failFile)) {
            r.status = 502;
            r.contentType = "text/html";
            r.body = "<html>bad gateway</html>";
            return r;
        }
        // Counted after the failure return, so a failed request uses up no number: success,
        // failure, success gives token-1 and token-2.
        ++m_tokens;
        // The key is path and file name simply joined, "logs/" and "a.zip" giving "logs/a.zip", so
        // a separator has to come with the path.
        QJsonObject data{{QStringLiteral("key"), form.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded) + file},
                         {QStringLiteral("domain"), QStringLiteral("https://files.invalid")}};
        if (m_tokenMode != TokenMode::NoToken)
            data.insert(QStringLiteral("token"), QStringLiteral("token-%1").arg(m_tokens));
        r.body = QJsonDocument(QJsonObject{{QStringLiteral("code"), 200},
                                           {QStringLiteral("msg"), QStringLiteral("ok")},
                                           {QStringLiteral("data"), data}})
                     .toJson();
        return r;
    }
    if (request.method == "POST" && request.target == kUploadPath) {
        if (m_uploadMode == UploadMode::NotJson) {
            r.status = 500;
            r.contentType = "text/plain";
            r.body = "internal error";
            return r;
        }
        QJsonObject reply;
        // Echoes the key the client sent; with several such parts the last one wins, and with none
        // the reply has no key.
        for (const Part& p : multipartParts(request))
            if (p.name == "key")
                reply.insert(QStringLiteral("key"), QString::fromUtf8(p.data));
        if (m_uploadMode == UploadMode::Valid)
            reply.insert(QStringLiteral("hash"), QStringLiteral("Fq1a2b3c"));
        else
            reply.insert(QStringLiteral("error"), QStringLiteral("bad token"));
        r.body = QJsonDocument(reply).toJson();
        return r;
    }
    r.status = 404;
    r.contentType = "text/plain";
    r.body = "not found";
    return r;
}
