/*
 * Answers translation requests from a dictionary after checking them step by step. handle()
 * refuses at the first check that fails, and only a request that passes the checks up to the JSON
 * body reaches the failure chosen with setFailure(). A forced failure therefore never hides a
 * wrong key or a malformed body. addTranslation() and handle() share one dictionary and have to
 * build its keys in the same way.
 */
#include "tests/fakes/translate/fakeazuretranslator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// Gives the compact body {"error":{"code":...,"message":...}}. The code is separate from the HTTP
// status, which the caller passes on its own: 401000 goes out with 401.
QByteArray azureError(int code, const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                      QJsonObject{{QStringLiteral("code"), code},
                                                  {QStringLiteral("message"), QString::fromLatin1(message)}}}})
        .toJson(QJsonDocument::Compact);
}

const char kUnauthorized[] = "The request is not authorized because credentials are missing or invalid.";
const char kBadBody[] = "The body of the request is not valid JSON.";

} // namespace

FakeAzureTranslator::FakeAzureTranslator(const QSslConfiguration& serverConf, const QString& key,
                                         const QString& region)
    : Service(serverConf), m_key(key), m_region(region)
{
    // Entries work in one direction and match the whole text exactly, so Hello to 你好 and back
    // takes two of them.
    addTranslation(QStringLiteral("Hello"), QStringLiteral("zh-Hans"), QStringLiteral("你好"));
    addTranslation(QStringLiteral("你好"), QStringLiteral("en"), QStringLiteral("Hello"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("en"), QStringLiteral("Good morning"));
    addTranslation(QStringLiteral("早上好"), QStringLiteral("ja"), QStringLiteral("おはようございます"));
    addTranslation(QStringLiteral("Good morning"), QStringLiteral("zh-Hans"), QStringLiteral("早上好"));
}

QMap<QString, QString> FakeAzureTranslator::serviceIni() const
{
    // The region has to match what handle() compares with the region header. The subscription key
    // is not among these values, so a test must give it to the client separately.
    return {{QStringLiteral("azure/translatorHost"), host()}, {QStringLiteral("azure/translatorRegion"), m_region}};
}

void FakeAzureTranslator::addTranslation(const QString& text, const QString& to, const QString& translation)
{
    // The target is part of the key, so one text can have a translation for each language: 早上好 is
    // stored under "en", newline, 早上好 and again under "ja", newline, 早上好.
    setEntry((to + QLatin1Char('\n') + text).toUtf8(), translation);
}

FakeHttpResponse FakeAzureTranslator::handle(const FakeHttpRequest& request)
{
    const QUrl url = request.url();
    const QUrlQuery query(url);
    if (request.method != "POST" || url.path() != QLatin1String("/translate"))
        return refuse(404, QStringLiteral("path"), azureError(404001, "The requested resource was not found."));
    if (query.queryItemValue(QStringLiteral("api-version")) != QLatin1String("3.0"))
        return refuse(400, QStringLiteral("api-version"),
                      azureError(400021, "The API version parameter is missing or invalid."));
    if (request.headers.value("ocp-apim-subscription-key") != m_key.toLatin1())
        return refuse(401, QStringLiteral("key"), azureError(401000, kUnauthorized));
    if (request.headers.value("ocp-apim-subscription-region") != m_region.toLatin1())
        return refuse(401, QStringLiteral("region"), azureError(401000, kUnauthorized));
    // Collects every "to" parameter, so a repeated one gives two values and is refused instead of
    // one of them winning. The size test below also guards first() against an empty list.
    const QStringList targets = query.allQueryItemValues(QStringLiteral("to"), QUrl::FullyDecoded);
    // Two or three letters, then optional subtags of two to eight letters or digits: "zh-Hans"
    // passes, "z" and "zh_Hans" do not.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
    if (targets.size() != 1 || !code.match(targets.first()).hasMatch())
        return refuse(400, QStringLiteral("to"), azureError(400036, "The target language is not valid."));
    // Only the start is compared, so "application/json; charset=UTF-8" passes too.
    if (!request.headers.value("content-type").startsWith("application/json"))
        return refuse(415, QStringLiteral("content-type"),
                      azureError(415000, "The Content-Type header is missing or invalid."));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &err);
    const QJsonArray items = doc.array();
    // An empty array is refused like broken JSON, so a normal answer has at least one item.
    if (err.error != QJsonParseError::NoError || !doc.isArray() || items.isEmpty())
        return refuse(400, QStringLiteral("body"), azureError(400074, kBadBody));

    switch (Failure(failureCode())) {
    case Failure::None:
        break;
    case Failure::HttpError:
        return CloudFake::json(500, azureError(500000, "An unexpected error occurred."));
    case Failure::NotJson:
        return CloudFake::htmlPage();
    case Failure::ErrorObject:
        // The error travels with status 200, so a client that looks only at the HTTP status would
        // take it for a success.
        return CloudFake::json(200, azureError(429000, "The server rejected the request because the client has "
                                                       "exceeded request limits."));
    case Failure::Stall:
        return CloudFake::stalled();
    }

    // The service takes at most 50,000 characters in one request.
    int characters = 0;
    // The limit applies to the sum over all items: two texts of 30,000 are refused together, while
    // exactly 50,000 passes. size() counts UTF-16 units, so an emoji outside the basic plane
    // counts as two. An item without a string adds nothing here and is refused in the loop below.
    for (const QJsonValue& item : items)
        characters += item.toObject().value(QStringLiteral("Text")).toString().size();
    if (characters > 50000)
        return refuse(400, QStringLiteral("length"),
                      azureError(400077, "The maximum request size has been exceeded."));

    const QString to = targets.first();
    QJsonArray out;
    for (const QJsonValue& item : items) {
        const QJsonValue text = item.toObject().value(QStringLiteral("Text"));
        if (!text.isString())
            return refuse(400, QStringLiteral("body"), azureError(400074, kBadBody));
        // The second argument is the fallback, which is how an unknown text comes back unchanged.
        const QString translation = entry((to + QLatin1Char('\n') + text.toString()).toUtf8(), text.toString());
        // Results keep the order of the request, one for each item. The detected language is a
        // constant "en", even for a Chinese text.
        out.append(QJsonObject{
            {QStringLiteral("detectedLanguage"),
             QJsonObject{{QStringLiteral("language"), QStringLiteral("en")}, {QStringLiteral("score"), 1.0}}},
            {QStringLiteral("translations"),
             QJsonArray{QJsonObject{{QStringLiteral("text"), translation}, {QStringLiteral("to"), to}}}}});
    }
    return CloudFake::json(200, QJsonDocument(out));
}
