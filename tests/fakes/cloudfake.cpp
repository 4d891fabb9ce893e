#include "tests/fakes/cloudfake.h"

#include <QCryptographicHash>
#include <QDateTime>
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

FakeHttpResponse RefusalLog::refuse(int status, const QString& reason, const QByteArray& body)
{
    {
        QMutexLocker l(&m_mutex);
        m_reasons << reason;
    }
    return json(status, body);
}

QStringList RefusalLog::reasons() const
{
    QMutexLocker l(&m_mutex);
    return m_reasons;
}

void RefusalLog::clear()
{
    QMutexLocker l(&m_mutex);
    m_reasons.clear();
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
        const QRegularExpressionMatch m = re.match(text, pos, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchoredMatchOption);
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
    QDateTime t = QLocale(QLocale::English).toDateTime(date.chopped(4), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    if (!t.isValid())
        return false;
    t.setTimeSpec(Qt::UTC);
    return qAbs(t.secsTo(QDateTime::currentDateTimeUtc())) <= maxSkewSecs;
}

QByteArray hmacBase64(const QByteArray& secret, const QByteArray& text)
{
    return QMessageAuthenticationCode::hash(text, secret, QCryptographicHash::Sha256).toBase64();
}

} // namespace CloudFake
