/*
 * Serves transcription requests by checking them, noting what was uploaded and replying with a
 * scripted answer. handle() refuses a wrong path, version or key first, then splits the multipart
 * body, unpacks the WAV and reads the locales from the definition. The first PCM sample is the key
 * into the answers stored by setAnswer(), and replyBody() turns the chosen phrases into JSON.
 * m_lock guards the answers and the recorded uploads, which handle() shares with setAnswer() and
 * uploads().
 */
#include "tests/fakes/azurefast/fakefasttranscription.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtEndian>

namespace {

// Nests code and message under "error". Both are read as Latin-1, so the literals passed in must
// stay within that character set.
QByteArray serviceError(const char* code, const char* message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                      QJsonObject{{QStringLiteral("code"), QString::fromLatin1(code)},
                                                  {QStringLiteral("message"), QString::fromLatin1(message)}}}})
        .toJson(QJsonDocument::Compact);
}

// One section of the form. fileName stays empty when the disposition has no filename attribute,
// which is how handle() tells a plain field from a file.
struct Part
{
    QString name;
    QString fileName;
    QByteArray body;
};

// The parts of a multipart/form-data body; empty when it is malformed.
QList<Part> parseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    static const QRegularExpression boundaryRe(QStringLiteral("^multipart/form-data;\\s*boundary=\"?([^\";]+)\"?"));
    const QRegularExpressionMatch m = boundaryRe.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        return {};
    const QByteArray delimiter = "--" + m.captured(1).toLatin1();
    QList<Part> parts;
    int pos = body.indexOf(delimiter);
    // The body must open with the delimiter; a preamble before it counts as malformed.
    if (pos != 0)
        return {};
    // Each pass starts with pos on a delimiter. What follows decides the step: "--" ends the form,
    // CRLF starts another part, and anything else rejects the whole body, including parts already
    // read.
    for (;;) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return parts; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return {};
        pos += 2;
        const int headerEnd = body.indexOf("\r\n\r\n", pos);
        const int next = body.indexOf("\r\n" + delimiter, pos);
        // The blank line has to come before the next delimiter, otherwise the headers found would
        // belong to a later part.
        if (headerEnd < 0 || next < 0 || headerEnd > next)
            return {};
        Part part;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QString text = QString::fromUtf8(line.trimmed());
            if (!text.startsWith(QLatin1String("Content-Disposition:"), Qt::CaseInsensitive))
                continue;
            // The semicolon before name keeps this pattern from matching inside filename="...".
            static const QRegularExpression nameRe(QStringLiteral(";\\s*name=\"([^\"]*)\""));
            static const QRegularExpression fileRe(QStringLiteral(";\\s*filename=\"([^\"]*)\""));
            part.name = nameRe.match(text).captured(1);
            part.fileName = fileRe.match(text).captured(1);
        }
        // Skips the four bytes of the blank line. With headerEnd at 60 and next at 100, the
        // content starts at 64 and is 36 bytes long.
        part.body = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts << part;
        // next is at the CRLF before the delimiter, so two bytes further is the delimiter itself,
        // where the loop expects pos.
        pos = next + 2;
    }
}

// PCM data of a canonical 16 kHz, 16-bit, mono WAV file; false otherwise.
bool wavData(const QByteArray& wav, QByteArray* pcm)
{
    // The size test comes first because the reads below reach up to byte 43. Finding "data" at 36
    // rules out files with extra chunks before the samples.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE" || wav.mid(12, 4) != "fmt "
        || wav.mid(36, 4) != "data")
        return false;
    const auto u16 = [&wav](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&wav](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    // The declared data size must equal everything after the 44-byte header, so trailing chunks or
    // a truncated file fail. pcm is left untouched on failure.
    if (u16(20) != 1 || u16(22) != 1 || u32(24) != 16000 || u16(34) != 16 || u32(40) != quint32(wav.size() - 44))
        return false;
    *pcm = wav.mid(44);
    return true;
}

} // namespace

FakeFastTranscription::FakeFastTranscription(const QSslConfiguration& serverConf, const QString& key)
    : Service(serverConf), m_key(key)
{
}

QMap<QString, QString> FakeFastTranscription::serviceIni() const
{
    return {{QStringLiteral("azure/speechHost"), host()}, {QStringLiteral("azure/speechKey"), m_key}};
}

// firstSample must fit a signed 16-bit value to be matched by an upload. Setting the same sample
// again replaces its answer.
void FakeFastTranscription::setAnswer(int firstSample, const Answer& answer)
{
    QMutexLocker l(&m_lock);
    m_answers.insert(firstSample, answer);
}

QList<FakeFastTranscription::Upload> FakeFastTranscription::uploads() const
{
    QMutexLocker l(&m_lock);
    return m_uploads;
}

// Shares the duration equally among the phrases and gives each word a fixed 200 ms. For three
// phrases in 2000 ms, each gets 666 ms, and the third word of the second starts at 666 + 400 =
// 1066 ms.
QByteArray FakeFastTranscription::replyBody(const QStringList& phrases, const QString& locale, int durationMs)
{
    QJsonArray phraseArray;
    // Silence has no phrases, so the division is skipped.
    const int each = phrases.isEmpty() ? 0 : durationMs / phrases.size();
    for (int i = 0; i < phrases.size(); ++i) {
        QJsonArray words;
        const QStringList parts = phrases[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int w = 0; w < parts.size(); ++w)
            words.append(QJsonObject{{QStringLiteral("text"), parts[w]},
                                     {QStringLiteral("offsetMilliseconds"), i * each + w * 200},
                                     {QStringLiteral("durationMilliseconds"), 200}});
        phraseArray.append(QJsonObject{{QStringLiteral("offsetMilliseconds"), i * each},
                                       {QStringLiteral("durationMilliseconds"), each},
                                       {QStringLiteral("text"), phrases[i]},
                                       {QStringLiteral("words"), words},
                                       {QStringLiteral("locale"), locale},
                                       {QStringLiteral("confidence"), 0.92}});
    }
    QJsonArray combined;
    if (!phrases.isEmpty())
        combined.append(QJsonObject{{QStringLiteral("text"), phrases.join(QLatin1Char(' '))}});
    return QJsonDocument(QJsonObject{{QStringLiteral("durationMilliseconds"), durationMs},
                                     {QStringLiteral("combinedPhrases"), combined},
                                     {QStringLiteral("phrases"), phraseArray}})
        .toJson(QJsonDocument::Compact);
}

FakeHttpResponse FakeFastTranscription::handle(const FakeHttpRequest& request)
{
    const QUrl url = request.url();
    if (request.method != "POST" || url.path() != QLatin1String("/speechtotext/transcriptions:transcribe"))
        return refuse(404, QStringLiteral("path"), serviceError("404", "Resource not found"));
    if (QUrlQuery(url).queryItemValue(QStringLiteral("api-version")) != QLatin1String("2024-11-15"))
        return refuse(400, QStringLiteral("api-version"),
                      serviceError("InvalidRequest", "The api-version query parameter is missing or not supported."));
    if (request.headers.value("ocp-apim-subscription-key") != m_key.toLatin1())
        return refuse(401, QStringLiteral("key"),
                      serviceError("401", "Access denied due to invalid subscription key or wrong API endpoint."));

    Upload upload;
    upload.contentType = request.headers.value("content-type");
    const QList<Part> parts = parseMultipart(upload.contentType, request.body);
    if (parts.isEmpty())
        return refuse(400, QStringLiteral("multipart"), serviceError("InvalidRequest", "The request body is invalid."));
    QByteArray pcm;
    bool haveAudio = false;
    for (const Part& part : parts) {
        upload.partNames << part.name;
        if (part.name == QLatin1String("audio")) {
            upload.audioFileName = part.fileName;
            // Audio counts only as a file part holding a WAV that wavData() accepts.
            haveAudio = !part.fileName.isEmpty() && wavData(part.body, &pcm);
        } else if (part.name == QLatin1String("definition")) {
            upload.definition = part.body;
        }
    }
    // Unparsable JSON gives an empty object, hence no locales, and is refused further down.
    const QJsonObject definition = QJsonDocument::fromJson(upload.definition).object();
    for (const QJsonValue& v : definition.value(QStringLiteral("locales")).toArray())
        upload.locales << v.toString();
    upload.audioBytes = pcm.size();
    // Samples are little-endian and signed: bytes FF FF give -1. Fewer than two bytes select the
    // answer for 0.
    upload.firstSample = pcm.size() >= 2 ? qFromLittleEndian<qint16>(pcm.constData()) : 0;
    {
        // Recorded before the audio and locale checks, so uploads() also lists requests refused by
        // those two, but not ones refused earlier.
        QMutexLocker l(&m_lock);
        m_uploads << upload;
    }
    if (!haveAudio)
        return refuse(400, QStringLiteral("audio"),
                      serviceError("InvalidAudioFormat", "The audio is missing or not a supported format."));
    // Accepts "en-US" but not "en". Only the first locale is checked, and the reply carries it.
    static const QRegularExpression localeRe(QStringLiteral("^[a-z]{2,3}-[A-Z]{2}$"));
    if (upload.locales.isEmpty() || !localeRe.match(upload.locales.first()).hasMatch())
        return refuse(400, QStringLiteral("definition"),
                      serviceError("InvalidArgument", "The definition is invalid: locales."));

    Answer answer;
    {
        QMutexLocker l(&m_lock);
        // An unscripted sample yields a default Answer: no failure, no delay and no phrases.
        answer = m_answers.value(upload.firstSample);
    }
    FakeHttpResponse response;
    switch (answer.failure) {
    case Failure::None:
        // 16000 samples of 2 bytes a second make 32 bytes per millisecond, so 64000 bytes last
        // 2000 ms.
        response = CloudFake::json(200, replyBody(answer.phrases, upload.locales.first(), pcm.size() / 32));
        break;
    case Failure::ServerError:
        response = CloudFake::json(500, serviceError("InternalServerError", "An internal error occurred."));
        break;
    case Failure::TooManyRequests:
        response = CloudFake::json(429, serviceError("TooManyRequests", "Too many requests."));
        break;
    case Failure::NotJson:
        response = CloudFake::htmlPage();
        break;
    case Failure::Stall:
        // Returns at once, so the scripted delay is not applied here or for CloseEarly.
        return CloudFake::stalled();
    case Failure::DropMidReply:
        response = CloudFake::json(200, replyBody(answer.phrases, upload.locales.first(), pcm.size() / 32));
        response.dropMidBody = true;
        break;
    case Failure::CloseEarly:
        return CloudFake::closedWithoutAnswer();
    }
    response.delayMs = answer.delayMs;
    return response;
}
