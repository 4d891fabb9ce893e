/*
 * Runs one meeting on the client and builds its transcript from the results. The client's events
 * enter through onEvent, which updates the transcript and the active flag and passes them on as
 * meetingEvent; the callback given at the start only announces the new task and the single
 * sentences. The active flag is what keeps the end of a meeting from being reported twice, whether
 * the end comes from the service, from a stop or from a failure. A start clears the transcript, so
 * it stays readable after the meeting has ended.
 */
#include "dispatch/meetingrecogniser.h"

#include "base/servicesettings.h"
#include "cloud/aliyunmeetingapi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>

using Kind = AliyunMeetingApi::MeetingResultType;

MeetingRecogniser::MeetingRecogniser(QObject* parent)
    : SpeechRecogniser(parent)
    , m_client(new AliyunMeetingApi(this))
{
    connect(m_client, &AliyunMeetingApi::meetingResultBlock, this,
            [this](bool check, const QString& message, Kind kind) { onEvent(check, message, int(kind)); });
}

QString MeetingRecogniser::appId()
{
    return ServiceSettings::value(QStringLiteral("aliyun/meetingAppId"));
}

QString MeetingRecogniser::apiKey()
{
    return ServiceSettings::value(QStringLiteral("aliyun/meetingApiKey"));
}

bool MeetingRecogniser::startService(const QString&, SENCE_TYPE)
{
    const QString id = appId(), key = apiKey();
    qInfo() << "startAliyunMeeting called"
            << "appId:" << (id.isEmpty() ? "empty" : "set") << "apiKey:" << (key.isEmpty() ? "empty" : "set");
    // Returning here, before any state is touched, keeps the last transcript, the active flag and
    // the custom parameters, which then serve the next start.
    if (id.isEmpty() || key.isEmpty()) {
        qWarning() << "Aliyun appId/apiKey not configured";
        const QString reason = QCoreApplication::translate("FunControlCenter", "会议转写服务不可用");
        emit meetingEvent(false, reason, AliyunMeetingApi::Error);
        emit failed(reason, taskFailedMessage(QString(), QString(), reason));
        return false;
    }
    m_done.clear();
    m_open.clear();
    // Set before the client is called, so that a failure it reports during the call already counts
    // as one of a running meeting and goes through finishAfterFailure.
    m_active = true;
    qInfo() << "Calling startMeetingWithCreate";
    trace(QStringLiteral("meeting.startMeetingWithCreate"));
    // Taken out of the member so that the parameters serve this start only; the next one begins
    // with none unless they are set again.
    const QJsonObject custom = m_custom;
    m_custom = QJsonObject();
    // The stored callback: the recording starts once the task exists.
    m_client->startMeetingWithCreate(id, key, QStringLiteral("pcm"), 16000, QString(), custom,
                                     [this](bool check, const QString& message, Kind kind) {
                                         qInfo() << "Lambda callback called with success:" << check
                                                 << "length" << message.size() << kind;
                                         // Failures are left to onEvent, which ends the meeting;
                                         // handling them here too would report them twice.
                                         if (!check)
                                             return;
                                         if (kind == AliyunMeetingApi::TaskCreated) {
                                             qInfo() << "Aliyun task created, dataId=" << message;
                                             emit taskCreated(message);
                                         } else if (kind == AliyunMeetingApi::RecognizeResult) {
                                             emit sentenceRecognised(message);
                                         }
                                     });
    return true;
}

void MeetingRecogniser::feed(const QByteArray& pcm)
{
    m_client->sendPcmToAliyun(pcm);
}

void MeetingRecogniser::endService()
{
    trace(QStringLiteral("meeting.reset"));
    trace(QStringLiteral("meeting.endMeeting"));
    if (!m_client->dataId().isEmpty())
        trace(QStringLiteral("meeting.requestFinishTask"));
    // Disconnects and drops the audio, sends finish-task, ends the task;
    // a streaming meeting is then closed by the service's end of speech
    // (onEvent), any other ends here.
    const bool serviceEnds = m_client->isStreamingAudio();
    m_client->stopMeeting();
    // Tested after the stop: if stopMeeting has already led to an end through onEvent, the flag is
    // down and no second end goes out.
    if (m_active && !serviceEnds) {
        m_active = false;
        emit meetingEvent(true, transcript(), AliyunMeetingApi::MeetingEnded);
    }
}

void MeetingRecogniser::query(const QString& dataId)
{
    trace(QStringLiteral("meeting.getTask"));
    // The reply is only logged here; listeners get it through the client's signal and onEvent.
    m_client->getTask(appId(), dataId, apiKey(), [](bool check, const QString& message, Kind kind) {
        qInfo() << "Query task result:" << check << "length" << message.size() << kind;
    });
}

void MeetingRecogniser::onEvent(bool check, const QString& message, int kind)
{
    switch (kind) {
    case AliyunMeetingApi::RecognizeResult:
        // Replaced, not appended, because each result carries the open sentence's whole text so
        // far. For "Good" and then "Good day." the transcript reads "Good", then "Good day."; if
        // the second ends the sentence, it moves to m_done and the next result starts after it.
        m_open = message;
        if (m_client->lastResultEndsSentence()) {
            m_done += m_open;
            m_open.clear();
        }
        emit meetingEvent(check, transcript(), kind);
        return;
    case AliyunMeetingApi::MeetingEnded:
        if (!m_active)
            return; // the end of a meeting already closed
        m_active = false;
        emit meetingEvent(check, transcript(), kind);
        return;
    case AliyunMeetingApi::TaskFailed:
    case AliyunMeetingApi::Error:
    {
        // The flag is lowered before anything is emitted, so an end of meeting that arrives while
        // the failure is handled is dropped above. The old value decides whether there is a
        // meeting to close: a failure outside one is only passed on.
        const bool wasActive = m_active;
        m_active = false;
        emit meetingEvent(check, message, kind);
        if (wasActive)
            finishAfterFailure(kind, message);
        return;
    }
    default:
        emit meetingEvent(check, message, kind);
        return;
    }
}

QString MeetingRecogniser::taskFailedMessage(const QString& taskId, const QString& code, const QString& message)
{
    const QJsonObject header{{QStringLiteral("event"), QStringLiteral("result-generated")},
                             {QStringLiteral("task_id"), taskId}};
    const QJsonObject output{{QStringLiteral("action"), QStringLiteral("task-failed")},
                             {QStringLiteral("errorCode"), code.isEmpty() ? QStringLiteral("ClientError") : code},
                             {QStringLiteral("errorMessage"), message}};
    const QJsonObject doc{{QStringLiteral("header"), header},
                          {QStringLiteral("payload"), QJsonObject{{QStringLiteral("output"), output}}}};
    // toJson gives UTF-8, so it is decoded as such to keep a Chinese reason intact.
    return QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
}

// Expects the active flag to be down and the failure event to be sent already. Listeners thus see
// the failure, then failed, then the end with the transcript; if nothing was recognised, that last
// event is left out and failed is the only sign that the meeting is over.
void MeetingRecogniser::finishAfterFailure(int kind, const QString& reason)
{
    qWarning() << "Meeting ended by a failure";
    unhookAudio();
    // Read before the stop forgets them.
    const QString taskId = m_client->taskId(), code = m_client->errorCode();
    m_client->stopMeeting();
    emit failed(reason, kind == AliyunMeetingApi::TaskFailed ? QString() : taskFailedMessage(taskId, code, reason));
    // What was heard until the failure is kept as the meeting's transcript.
    if (!transcript().isEmpty())
        emit meetingEvent(true, transcript(), AliyunMeetingApi::MeetingEnded);
}
