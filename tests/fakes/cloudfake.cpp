/*
 * Builds canned HTTP replies, decodes queries and signature headers, and gives the fake cloud
 * services a common base. A request arrives on the server's thread, where the lambda passed to
 * FakeHttpsServer takes m_mutex and calls the subclass's handle(). Helpers meant for handle(),
 * such as checkIflytekAuth(), refuse() and entry(), rely on that lock and take none. The setters
 * and refusals() lock for themselves, so they belong on the test's side: called from handle() they
 * would deadlock, as the mutex is not recursive.
 */
#include "tests/fakes/cloudfake.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace CloudFake {

FakeHttpResponse json(int status, const QJsonDocument& doc)
{
    return json(status, doc.toJson(QJsonDocument::Compact));
}

FakeHttpResponse json(int status, const QByteArray& body)
{
    FakeHttpResponse r;
    r.status = status;
    r.contentType = "application/json; charset=utf-8";
    r.body = body;
    return r;
}

FakeHttpResponse htmlPage()
{
    return FakeHttpResponse{200, "text/html", {}, "<html><body>502 Bad Gateway</body></html>", false};
}

FakeHttpResponse stalled()
{
    FakeHttpResponse r;
    // The worker writes nothing and keeps the connection open, so the client has to run into its
    // own timeout.
    r.stall = true;
    return r;
}

FakeHttpResponse closedWithoutAnswer()
{
    FakeHttpResponse r;
    r.closeEarly = true;
    return r;
}

QByteArray messageBody(const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), QString::fromLatin1(message)}})
        .toJson(QJsonDocument::Compact);
}

bool looksLikeImage(const QByteArray& b)
{
    return b.startsWith("\x89PNG\r\n\x1a\n") || b.startsWith("\xff\xd8\xff") || b.startsWith("BM");
}

QMap<QString, QString> decodeFormQuery(const QByteArray& query)
{
    QMap<QString, QString> out;
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // '+' must be replaced before percent-decoding, or an encoded plus would be lost as well:
        // "a+b%2Bc" gives "a b+c". A pair without '=' gets an empty value, and the last of several
        // equal keys wins.
        key.replace('+', ' ');
        value.replace('+', ' ');
        out.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                   QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return out;
}

QMap<QString, QString> parseAuthParams(const QString& text)
{
    QMap<QString, QString> out;
    static const QRegularExpression re(QStringLiteral("\\s*([a-z_]+)=\"([^\"]*)\"\\s*(,|$)"));
    int pos = 0;
    while (pos < text.size()) {
        // Anchoring the match at pos stops the expression from skipping over garbage, so one
        // malformed pair empties the whole result. A value ends at its closing quote, so commas
        // and base64 padding may stand inside it.
        const QRegularExpressionMatch m =
            re.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch())
            return {};
        out.insert(m.captured(1), m.captured(2));
        pos = m.capturedEnd();
    }
    return out;
}

bool dateIsFresh(const QString& date, int maxSkewSecs)
{
    if (!date.endsWith(QLatin1String(" GMT")))
        return false;
    // The English locale keeps the day and month names independent of the machine's language. The
    // " GMT" suffix is cut off because the format has no field for it.
    QDateTime t = QLocale(QLocale::English).toDateTime(date.chopped(4), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    if (!t.isValid())
        return false;
    // The parsed value counts as local time until now. This relabels it as UTC without moving the
    // clock time, so 10:00:00 stays 10:00:00.
    t.setTimeSpec(Qt::UTC);
    return qAbs(t.secsTo(QDateTime::currentDateTimeUtc())) <= maxSkewSecs;
}

Service::Service(const QSslConfiguration& serverConf)
    : m_server(std::make_unique<FakeHttpsServer>(serverConf, [this](const FakeHttpRequest& r) {
          QMutexLocker l(&m_mutex);
          return handle(r);
      }))
{
}

Service::~Service() = default;

void Service::stop()
{
    // Destroying the server waits for its thread, so no handle() call is running or can start
    // afterwards. A subclass needs that before its own members go away. host() and requests() use
    // the server and must be called earlier.
    m_server.reset();
}

QString Service::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->port());
}

QList<FakeHttpRequest> Service::requests() const
{
    return m_server->requests();
}

QStringList Service::refusals() const
{
    QMutexLocker l(&m_mutex);
    return m_refusals;
}

FakeHttpResponse Service::refuse(int status, const QString& reason, const QByteArray& body)
{
    m_refusals << reason;   // the mutex is held by the caller (handle)
    return json(status, body);
}

std::optional<FakeHttpResponse> Service::checkIflytekAuth(const IflytekCredentials& creds, const QString& date,
                                                          const QMap<QString, QString>& auth,
                                                          const QString& signedHeaders, const QByteArray& origin)
{
    // The first failed check decides the status and the recorded reason: a stale date gives 403
    // even if the key is wrong too, the later checks give 401.
    if (!dateIsFresh(date))
        return refuse(403, QStringLiteral("date"),
                      messageBody("HMAC signature cannot be verified, a valid date or x-date header is required "
                                  "for HMAC Authentication"));
    if (auth.value(QStringLiteral("api_key")) != creds.apiKey)
        return refuse(401, QStringLiteral("api_key"), messageBody("HMAC signature cannot be verified"));
    if (auth.value(QStringLiteral("algorithm")) != QLatin1String("hmac-sha256")
        || auth.value(QStringLiteral("headers")) != signedHeaders)
        return refuse(401, QStringLiteral("authorization"), messageBody("HMAC signature cannot be verified"));
    // The secret's characters are the HMAC key as they stand, although they may look like base64.
    const QByteArray expected =
        QMessageAuthenticationCode::hash(origin, creds.apiSecret.toLatin1(), QCryptographicHash::Sha256).toBase64();
    if (auth.value(QStringLiteral("signature")).toLatin1() != expected)
        return refuse(401, QStringLiteral("signature"), messageBody("HMAC signature does not match"));
    return std::nullopt;
}

void Service::setEntry(const QByteArray& key, const QString& value)
{
    QMutexLocker l(&m_mutex);
    m_entries.insert(key, value);
}

QString Service::entry(const QByteArray& key, const QString& fallback) const
{
    return m_entries.value(key, fallback);   // called from handle, mutex held
}

void Service::setFailureCode(int failure)
{
    QMutexLocker l(&m_mutex);
    m_failure = failure;
}

} // namespace CloudFake
