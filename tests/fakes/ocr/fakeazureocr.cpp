#include "tests/fakes/ocr/fakeazureocr.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QByteArray visionError(const char* code, const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                      QJsonObject{{QStringLiteral("code"), QString::fromLatin1(code)},
                                                  {QStringLiteral("message"), QString::fromLatin1(message)}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject regionsFor(const QString& text)
{
    QJsonArray lines;
    int y = 0;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonArray words;
        int x = 0;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            words.append(QJsonObject{{QStringLiteral("boundingBox"), QStringLiteral("%1,%2,%3,20").arg(x).arg(y).arg(word.size() * 10)},
                                     {QStringLiteral("text"), word}});
            x += word.size() * 10 + 8;
        }
        lines.append(QJsonObject{{QStringLiteral("boundingBox"), QStringLiteral("0,%1,%2,20").arg(y).arg(x)},
                                 {QStringLiteral("words"), words}});
        y += 24;
    }
    QJsonArray regions;
    if (!lines.isEmpty())
        regions.append(QJsonObject{{QStringLiteral("boundingBox"), QStringLiteral("0,0,400,%1").arg(y)},
                                   {QStringLiteral("lines"), lines}});
    return QJsonObject{{QStringLiteral("language"), QStringLiteral("en")},
                       {QStringLiteral("textAngle"), 0.0},
                       {QStringLiteral("orientation"), QStringLiteral("Up")},
                       {QStringLiteral("regions"), regions}};
}

bool looksLikeImage(const QByteArray& b)
{
    return b.startsWith("\x89PNG\r\n\x1a\n") || b.startsWith("\xff\xd8\xff") || b.startsWith("BM");
}

} // namespace

FakeAzureOcr::FakeAzureOcr(const QSslConfiguration& serverConf, const QString& key)
    : m_key(key), m_server(serverConf, [this](const FakeHttpRequest& r) { return handle(r); })
{
}

QString FakeAzureOcr::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

QMap<QString, QString> FakeAzureOcr::serviceIni() const
{
    return {{QStringLiteral("azure/visionHost"), host()}};
}

void FakeAzureOcr::addImage(const QByteArray& image, const QString& text)
{
    QMutexLocker l(&m_mutex);
    m_texts.insert(image, text);
}

void FakeAzureOcr::setFailure(Failure failure)
{
    QMutexLocker l(&m_mutex);
    m_failure = failure;
}

FakeHttpResponse FakeAzureOcr::handle(const FakeHttpRequest& request)
{
    QMutexLocker l(&m_mutex);
    if (request.method != "POST" || request.target != "/vision/v3.2/ocr")
        return m_refusals.refuse(404, QStringLiteral("path"), visionError("404", "Resource not found"));
    if (request.headers.value("ocp-apim-subscription-key") != m_key.toLatin1())
        return m_refusals.refuse(401, QStringLiteral("key"),
                                 visionError("401", "Access denied due to invalid subscription key or wrong API endpoint."));
    if (request.headers.value("content-type") != "application/octet-stream")
        return m_refusals.refuse(415, QStringLiteral("content-type"), visionError("BadArgument", "Unsupported media type."));
    if (!looksLikeImage(request.body))
        return m_refusals.refuse(400, QStringLiteral("image"), visionError("InvalidImageFormat", "Input data is not a valid image."));

    switch (m_failure) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, visionError("InternalServerError", "An internal server error occurred."));
    case Failure::NotJson:
        return FakeHttpResponse{200, "text/html", {}, "<html><body>Service Unavailable</body></html>", false};
    case Failure::Stall:
        return FakeHttpResponse{200, "application/json", {}, {}, true};
    }
    return CloudFake::json(200, QJsonDocument(regionsFor(m_texts.value(request.body))));
}
