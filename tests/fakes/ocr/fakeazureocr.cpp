/*
 * Checks an OCR request step by step, then either plays the failure set for it or answers with the
 * text registered for the image's bytes. That text has no real positions, so regionsFor() lays it
 * out on a made-up grid in the service's nesting of regions, lines and words. The base class holds
 * the texts and the failure code.
 */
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

// Left, top, width and height in one comma-separated string.
QString box(int x, int y, int w, int h)
{
    return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h);
}

// Each character is 10 wide, words are 8 apart and lines are 20 high at a pitch of 24. "Hi all"
// gives the words 0,0,20,20 and 28,0,30,20; x ends at 66, so the line's box is 0,0,66,20, the last
// gap included, and the region's is 0,0,400,24.
QJsonObject regionsFor(const QString& text)
{
    QJsonArray lines;
    int y = 0;
    // Blank lines are skipped and take up no height: in "a\n\nb" the b is at y 24.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonArray words;
        int x = 0;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            words.append(QJsonObject{{QStringLiteral("boundingBox"), box(x, y, word.size() * 10, 20)},
                                     {QStringLiteral("text"), word}});
            x += word.size() * 10 + 8;
        }
        lines.append(QJsonObject{{QStringLiteral("boundingBox"), box(0, y, x, 20)}, {QStringLiteral("words"), words}});
        y += 24;
    }
    QJsonArray regions;
    // Text without words on any line would still give lines; only text with no non-empty line
    // leaves the regions array empty.
    if (!lines.isEmpty())
        regions.append(QJsonObject{{QStringLiteral("boundingBox"), box(0, 0, 400, y)}, {QStringLiteral("lines"), lines}});
    return QJsonObject{{QStringLiteral("language"), QStringLiteral("en")},
                       {QStringLiteral("textAngle"), 0.0},
                       {QStringLiteral("orientation"), QStringLiteral("Up")},
                       {QStringLiteral("regions"), regions}};
}

} // namespace

FakeAzureOcr::FakeAzureOcr(const QSslConfiguration& serverConf, const QString& key)
    : Service(serverConf), m_key(key)
{
}

QMap<QString, QString> FakeAzureOcr::serviceIni() const
{
    return {{QStringLiteral("azure/visionHost"), host()}};
}

FakeHttpResponse FakeAzureOcr::handle(const FakeHttpRequest& request)
{
    // The first check that fails decides the reply: a request with both a wrong key and a wrong
    // content type gets 401, not 415.
    if (request.method != "POST" || request.target != "/vision/v3.2/ocr")
        return refuse(404, QStringLiteral("path"), visionError("404", "Resource not found"));
    if (request.headers.value("ocp-apim-subscription-key") != m_key.toLatin1())
        return refuse(401, QStringLiteral("key"),
                      visionError("401", "Access denied due to invalid subscription key or wrong API endpoint."));
    if (request.headers.value("content-type") != "application/octet-stream")
        return refuse(415, QStringLiteral("content-type"), visionError("BadArgument", "Unsupported media type."));
    if (!CloudFake::looksLikeImage(request.body))
        return refuse(400, QStringLiteral("image"), visionError("InvalidImageFormat", "Input data is not a valid image."));

    // Failures come after the checks, so a bad request gets its own 4xx reply even when a stall is
    // set. The code is the int that setFailure() stored, cast back.
    switch (Failure(failureCode())) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, visionError("InternalServerError", "An internal server error occurred."));
    case Failure::NotJson:
        return CloudFake::htmlPage();
    case Failure::Stall:
        return CloudFake::stalled();
    }
    return CloudFake::json(200, QJsonDocument(regionsFor(entry(request.body))));
}
