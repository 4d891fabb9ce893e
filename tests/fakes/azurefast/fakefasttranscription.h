#pragma once
#include "tests/fakes/cloudfake.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// Azure Speech fast transcription on 127.0.0.1:
// POST /speechtotext/transcriptions:transcribe?api-version=2024-11-15 with
// the Ocp-Apim-Subscription-Key header and a multipart/form-data body of an
// "audio" file part (a PCM WAV file) and a "definition" JSON part
// ({"locales":[...]}). It refuses requests as the service does (401 for a
// wrong key, 404 for another path, 400 for a bad version, body, definition
// or audio) and answers with the service's JSON: durationMilliseconds,
// combinedPhrases and phrases with offsets, durations, words, locale and
// confidence.
//
// What the audio "says" is scripted: the first PCM sample of the WAV data
// selects an answer (phrases, a delay, an error or a stall). Audio without
// an answer is silence: a reply without phrases.
class FakeFastTranscription : public CloudFake::Service
{
public:
    // DropMidReply: the reply's head and half its body, then the connection
    // dropped; CloseEarly: the connection closed without an answer.
    enum class Failure { None, ServerError, TooManyRequests, NotJson, Stall, DropMidReply, CloseEarly };

    struct Answer
    {
        QStringList phrases;
        int delayMs = 0;
        Failure failure = Failure::None;
    };

    // One transcription request as the fake read it.
    struct Upload
    {
        QStringList partNames;       // in the order sent
        QByteArray contentType;      // the request's Content-Type header
        QString audioFileName;       // the file name of the audio part
        QByteArray definition;       // the definition part as sent
        QStringList locales;         // its "locales"
        int audioBytes = 0;          // PCM bytes of the WAV data
        int firstSample = 0;
    };

    explicit FakeFastTranscription(const QSslConfiguration& serverConf,
                                   const QString& key = QStringLiteral("f4a1c2d3e4b5a6978899aabbccddeeff"));
    ~FakeFastTranscription() override { stop(); }

    QString key() const { return m_key; }
    // service.ini values that point the client here with this key.
    QMap<QString, QString> serviceIni() const;

    void setAnswer(int firstSample, const Answer& answer);
    QList<Upload> uploads() const;

    // The answer body for these phrases, as the service writes it.
    static QByteArray replyBody(const QStringList& phrases, const QString& locale, int durationMs);

protected:
    FakeHttpResponse handle(const FakeHttpRequest& request) override;

private:
    const QString m_key;
    mutable QMutex m_lock;
    QHash<int, Answer> m_answers;
    QList<Upload> m_uploads;
};
