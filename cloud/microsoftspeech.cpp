/*
 * Transcribes recorded audio through Azure's REST service and merges the replies into one
 * transcript. Audio fed in, or a file named by the caller, ends up in sendFile, which numbers the
 * request and uploads it from a pool thread. The reply returns to the owning thread through
 * onReply, and applyInOrder adds it once the replies before it are in. A task number, raised by
 * setLanguage, ties requests, replies and queued results to one recording. A recording therefore
 * begins with setLanguage or startTranscription, and after endTask no audio is taken until one of
 * them runs again.
 */
#include "cloud/microsoftspeech.h"

#include "base/servicesettings.h"
#include "device/msbc.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// What a pool task hands back to the owning thread.
struct Transfer
{
    std::string body;
    HttpOutcome outcome;
};

// Drops the sentence end marks that close a reply's text.
QString withoutEndMarks(QString text)
{
    // Full stop, question and exclamation mark, each in its ASCII and its CJK form. "Really?!"
    // becomes "Really", and a text of marks alone becomes empty, which applyInOrder then skips.
    static const QString marks = QStringLiteral(".?!\u3002\uFF01\uFF1F");
    while (!text.isEmpty() && marks.contains(text.back()))
        text.chop(1);
    return text;
}

} // namespace

// Region and key are read once, here, while transcriptionUrl asks for the host and the domain
// suffix at each call.
MicrosoftSpeech::MicrosoftSpeech(QObject* parent)
    : QObject(parent),
      m_region(ServiceSettings::value(QStringLiteral("azure/speechRegion"), QStringLiteral("southeastasia"))),
      m_subscriptionKey(ServiceSettings::value(QStringLiteral("azure/speechKey"))),
      m_waits(new QThreadPool(this))
{
    registerAsrResultType();
    // Only live recognition passes through the hand-over; results of the REST transcription are
    // emitted by report.
    connect(&m_handover, &streaming::Handover::result, this,
            [this](const QString& text, QZASRResultType type) { emit asrResult(true, text, type); });
    connect(&m_handover, &streaming::Handover::previousEnded, this, &MicrosoftSpeech::previousUtteranceEnded);
}

QString MicrosoftSpeech::transcriptionUrl() const
{
    QString host = ServiceSettings::value(QStringLiteral("azure/speechHost"));
    if (host.isEmpty())
        host = m_region
            + ServiceSettings::value(QStringLiteral("azure/speechDomainSuffix"),
                                     QStringLiteral(".api.cognitive.microsoft.com"));
    return QStringLiteral("https://") + host
        + QStringLiteral("/speechtotext/transcriptions:transcribe?api-version=2024-11-15");
}

QByteArray MicrosoftSpeech::definition(const QString& locale)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("locales"), QJsonArray{locale}}})
        .toJson(QJsonDocument::Compact);
}

MicrosoftSpeech::TranscriptionReply MicrosoftSpeech::parseTranscriptionResult(long status, const QByteArray& body)
{
    TranscriptionReply reply;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    const QJsonObject root = doc.object();

    // The status is judged before the JSON, so an error page that is not JSON is still reported by
    // its status: root is then an empty object and the message length 0. The message enters the
    // report only as a length.
    if (status < 200 || status >= 300) {
        const QString message = root.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        reply.error = servicefailure::report(
            "Azure transcription", servicefailure::ofHttpStatus(int(status)),
            QStringLiteral("HTTP %1, body length %2, message length %3").arg(status).arg(body.size()).arg(message.size()));
        return reply;
    }
    if (doc.isNull() || !doc.isObject()) {
        qWarning() << "Failed to create JSON doc." << parseError.errorString() << "body length" << body.size();
        reply.error = servicefailure::report("Azure transcription", servicefailure::Kind::ServiceError,
                                             QStringLiteral("reply not JSON"));
        return reply;
    }
    const QJsonValue phrasesValue = root.value(QStringLiteral("phrases"));
    // A success status alone is not enough. {"phrases": []} and {"combinedPhrases": []} both pass
    // as replies in which nothing was recognised, while {} or a "phrases" that is no array is an
    // error.
    if (root.contains(QStringLiteral("error")) || (!phrasesValue.isArray() && !phrasesValue.isUndefined())
        || (phrasesValue.isUndefined() && !root.contains(QStringLiteral("combinedPhrases")))) {
        qWarning() << "[MS] transcription reply without phrases, keys" << root.keys();
        reply.error = servicefailure::report("Azure transcription", servicefailure::Kind::ServiceError,
                                             QStringLiteral("reply without phrases"));
        return reply;
    }

    // Recognised text stays out of the log: lengths, times and kinds only.
    qDebug() << "Duration Milliseconds:" << root.value(QStringLiteral("durationMilliseconds")).toVariant().toLongLong();
    for (const QJsonValue& c : root.value(QStringLiteral("combinedPhrases")).toArray())
        qDebug() << "Combined Phrase Text:" << c.toObject().value(QStringLiteral("text")).toString().size()
                 << "characters";
    QStringList texts;
    for (const QJsonValue& p : phrasesValue.toArray()) {
        const QJsonObject phrase = p.toObject();
        const QString phraseText = phrase.value(QStringLiteral("text")).toString().trimmed();
        qDebug() << "Phrase Text:" << phraseText.size() << "characters"
                 << "Offset Milliseconds:" << phrase.value(QStringLiteral("offsetMilliseconds")).toVariant().toLongLong()
                 << "Duration Milliseconds:"
                 << phrase.value(QStringLiteral("durationMilliseconds")).toVariant().toLongLong()
                 << "Locale:" << phrase.value(QStringLiteral("locale")).toString()
                 << "Confidence:" << phrase.value(QStringLiteral("confidence")).toDouble()
                 << "Words:" << phrase.value(QStringLiteral("words")).toArray().size();
        // A blank phrase is neither counted nor joined.
        if (phraseText.isEmpty())
            continue;
        ++reply.phrases;
        texts << phraseText;
    }
    reply.ok = true;
    // The marks are cut once, after joining, so only the end of the whole reply loses them and not
    // the end of each phrase.
    reply.text = withoutEndMarks(streaming::joinSentences(texts));
    return reply;
}

void MicrosoftSpeech::setLanguage(const QString& locale)
{
    qInfo() << "[MS] language" << locale;
    m_language = locale;
    m_transcript.clear();
    // Replies still under way and results still queued carry the old number, so from here on they
    // no longer match.
    ++m_task;
    m_taskEnded = false;
    m_sent = 0;
    m_applied = 0;
    // -1 means that the end of the recording is not known yet; from 0 up it is the number of the
    // closing request, and no more audio is accepted.
    m_lastSeq = -1;
    m_arrived.clear();
    m_audio.clear();
}

void MicrosoftSpeech::startTranscription(const QString& locale, TranscriptionMode mode)
{
    setLanguage(locale);
    m_mode = mode;
    qInfo() << "[MS] transcription starts," << (mode == TranscriptionMode::Multi ? "Multi" : "Single");
}

void MicrosoftSpeech::feedTranscriptionAudio(const QByteArray& pcm)
{
    if (m_taskEnded || m_lastSeq >= 0 || pcm.isEmpty())
        return; // the task has ended, or its end is on its way
    m_audio += pcm;
    if (m_mode != TranscriptionMode::Multi)
        return;
    // Feeding 400000 bytes to an empty buffer sends two chunks of 192000 and keeps 16000 for
    // later. The flag is tested again each round because sendChunk can end the task when its file
    // is missing.
    while (m_audio.size() >= kChunkBytes && !m_taskEnded) {
        const QByteArray chunk = m_audio.left(kChunkBytes);
        m_audio.remove(0, kChunkBytes);
        sendChunk(chunk, false);
    }
}

void MicrosoftSpeech::endTranscription()
{
    if (m_taskEnded || m_lastSeq >= 0)
        return;
    // In Single mode this is the whole recording, in Multi mode what is left after the last full
    // chunk.
    if (!m_audio.isEmpty()) {
        const QByteArray rest = m_audio;
        m_audio.clear();
        sendChunk(rest, true);
        return;
    }
    if (m_sent == 0) {
        endTask(QString(), QZASRResultType::ShowTextEmpty);
        return;
    }
    // Everything has been sent already: the last request made ends the task.
    m_lastSeq = m_sent - 1;
    // The replies may all be in already, and then no later one would close the task. With two
    // requests sent and applied, m_lastSeq is 1 and m_applied 2, so the task finishes in this
    // call.
    applyInOrder();
}

void MicrosoftSpeech::transcribeFile(const QString& fileName, int number)
{
    // Only the sign of number matters: requests are numbered by m_sent. The file stays the
    // caller's and is not deleted.
    sendFile(fileName, m_language, number < 0, false);
}

bool MicrosoftSpeech::transcribeRecording(const QString& locale)
{
    const QString wav = QStringLiteral("soundformat.wav");
    if (!pcmToWav(QStringLiteral("sound.pcm"), wav, 1, 16000, 16)) {
        qWarning() << "[MS] the recording could not be converted to WAV";
        endTask(tr("录音文件丢失"), QZASRResultType::Error);
        return false;
    }
    if (!QFileInfo::exists(wav)) {
        qWarning().noquote() << "File not found: " + wav;
        endTask(tr("录音文件丢失"), QZASRResultType::Error);
        return false;
    }
    // A locale given here serves this request only; m_language is left as it is.
    sendFile(wav, locale.isEmpty() ? m_language : locale, true, false);
    return true;
}

void MicrosoftSpeech::sendChunk(const QByteArray& pcm, bool last)
{
    if (!m_chunkDir || !m_chunkDir->isValid())
        m_chunkDir = std::make_unique<QTemporaryDir>();
    // m_sent is the number sendFile is about to give this request. The task number keeps a new
    // recording, which counts from 0 again, from overwriting a chunk that is still being uploaded.
    const QString path = m_chunkDir->filePath(QStringLiteral("chunk-%1-%2.wav").arg(m_task).arg(m_sent));
    QFile file(path);
    // The WAV header is 44 bytes. After a short write the file is removed, so that sendFile finds
    // it missing and ends the task with an Error instead of uploading cut audio.
    if (!file.open(QIODevice::WriteOnly) || file.write(wavHeader(pcm.size(), 1, 16000, 16)) != 44
        || file.write(pcm) != pcm.size()) {
        qWarning() << "[MS] cannot write the audio chunk" << path << file.errorString();
        file.remove();
    }
    file.close();
    sendFile(path, m_language, last, true);
}

void MicrosoftSpeech::sendFile(const QString& fileName, const QString& locale, bool last, bool ownedFile)
{
    if (m_taskEnded || m_lastSeq >= 0) {
        qInfo() << "[MS] transcription task has ended; audio file not sent";
        if (ownedFile)
            QFile::remove(fileName);
        return;
    }
    // Taken on the owning thread in call order, this number fixes the place of the text in the
    // transcript, however long the upload takes.
    const int seq = m_sent++;
    if (last)
        m_lastSeq = seq;
    if (!QFileInfo::exists(fileName)) {
        qWarning().noquote() << "File not found: " + fileName;
        endTask(tr("录音文件丢失"), QZASRResultType::Error);
        return;
    }

    const std::string url = transcriptionUrl().toStdString();
    const HttpParts parts{{"audio", QFile::encodeName(fileName).toStdString()},
                          {"definition", definition(locale).toStdString()}};
    const std::vector<std::string> headers{"Content-Type: multipart/form-data",
                                           "Ocp-Apim-Subscription-Key: " + m_subscriptionKey.toStdString()};
    // The worker gets copies of the limits, address, parts and headers and never touches this
    // object, so later changes to the members cannot reach a running transfer.
    const HttpLimits limits = m_limits;
    qInfo() << "[MS] transcription request" << seq << (last ? "(last)" : "") << "bytes" << QFileInfo(fileName).size();

    auto* watcher = new QFutureWatcher<Transfer>(this);
    const quint64 task = m_task;
    // Connected before setFuture, so that a transfer which ends quickly is not missed. The watcher
    // is a child of this object: if the object goes first, the reply is handled by nobody.
    connect(watcher, &QFutureWatcher<Transfer>::finished, this,
            [this, watcher, task, seq, fileName, ownedFile] {
                watcher->deleteLater();
                const Transfer transfer = watcher->result();
                // The upload reads the file by name, so it can go only now. This comes before
                // onReply, so chunks of ended tasks are removed too.
                if (ownedFile)
                    QFile::remove(fileName);
                TranscriptionReply reply;
                if (!transfer.outcome.transferred()) {
                    reply.error = servicefailure::report("Azure transcription",
                                                         servicefailure::ofTransfer(transfer.outcome),
                                                         QString::fromStdString(transfer.outcome.error));
                } else {
                    reply = parseTranscriptionResult(transfer.outcome.status, QByteArray::fromStdString(transfer.body));
                }
                onReply(task, seq, reply);
            });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [url, parts, headers, limits] {
        Transfer t;
        t.body = httpPostMultipart(url, parts, headers, &t.outcome, limits);
        return t;
    }));
}

void MicrosoftSpeech::onReply(quint64 task, int seq, const TranscriptionReply& reply)
{
    if (task != m_task || m_taskEnded) {
        qInfo() << "[MS] reply" << seq << "of an ended task dropped";
        return;
    }
    // A failure does not wait for its turn: if request 2 fails while 0 and 1 are still out, the
    // task ends at once and their replies are dropped.
    if (!reply.ok) {
        endTask(reply.error, QZASRResultType::Error);
        return;
    }
    m_arrived.insert(seq, reply);
    applyInOrder();
}

void MicrosoftSpeech::applyInOrder()
{
    // If reply 1 arrives before reply 0, it stays in m_arrived; when 0 comes, the loop applies
    // both and m_applied becomes 2.
    while (!m_taskEnded && m_arrived.contains(m_applied)) {
        const TranscriptionReply reply = m_arrived.take(m_applied++);
        // A silent chunk adds no text but still uses up its number, or the replies after it would
        // wait for good.
        if (reply.text.isEmpty())
            continue;
        m_transcript = streaming::joinSentences({m_transcript, reply.text});
        report(m_transcript, QZASRResultType::ShowText);
    }
    // m_applied is the next number due, so with m_lastSeq 2 the task is complete once it reaches
    // 3.
    if (m_taskEnded || m_lastSeq < 0 || m_applied <= m_lastSeq)
        return;
    qInfo() << "[MS] transcription complete," << m_transcript.size() << "characters";
    if (m_transcript.isEmpty())
        endTask(QString(), QZASRResultType::ShowTextEmpty);
    else
        endTask(m_transcript, QZASRResultType::Finish);
}

void MicrosoftSpeech::endTask(const QString& text, QZASRResultType type)
{
    // m_task stays the same, so ShowText results already queued still go out ahead of this last
    // one. The transcript also remains readable until the next setLanguage.
    m_taskEnded = true;
    m_arrived.clear();
    m_audio.clear();
    if (type == QZASRResultType::Error)
        qWarning() << "[MS] transcription failed";
    report(text, type);
}

// Results leave through the event loop, in the order they were made, and
// only while their task is the current one; a caller never sees a result
// from inside its own call.
void MicrosoftSpeech::report(const QString& text, QZASRResultType type)
{
    const quint64 task = m_task;
    QMetaObject::invokeMethod(
        this,
        [this, task, text, type] {
            // Only the task number is compared, not m_taskEnded, because the closing result is
            // itself delivered after the task has ended.
            if (task == m_task)
                emit asrResult(true, text, type);
        },
        Qt::QueuedConnection);
}
