#pragma once
#include "dispatch/speechrecogniser.h"

#include <QJsonObject>
#include <QString>

class AliyunMeetingApi;

// Alibaba Cloud's real-time meeting transcription as a recogniser: start
// creates the meeting task and opens the stream, the mouse's audio goes out
// while the service asks for it, end stops the meeting and ends its task.
// The credentials are the service.ini settings aliyun/meetingAppId and
// aliyun/meetingApiKey.
//
// Every event of the client comes out through meetingEvent, with two
// changes that keep the transcript whole: a recognised sentence carries the
// transcript so far (finished sentences plus the open one), and the end of
// the meeting carries the whole transcript instead of the service's notice.
// A failure while the meeting runs ends it (failed), and the transcript
// heard until then still comes out as the meeting's end; so does a start
// that cannot run.
class MeetingRecogniser : public SpeechRecogniser
{
    Q_OBJECT
public:
    explicit MeetingRecogniser(QObject* parent = nullptr);

    // The custom parameters of the next start (the web meeting page's).
    void setCustomParameters(const QJsonObject& parameters) { m_custom = parameters; }
    void feed(const QByteArray& pcm) override;
    // Reads a task's state; the reply comes as a TaskInfo event.
    void query(const QString& dataId);

    AliyunMeetingApi* client() const { return m_client; }
    bool isActive() const { return m_active; }
    QString transcript() const { return m_done + m_open; }

    static QString appId();
    static QString apiKey();
    // The meeting service's task-failed message as the page knows it
    // (indented JSON): header "event" "result-generated" and "task_id",
    // payload "output" with "action" "task-failed", "errorCode" (code, or
    // "ClientError" without one) and "errorMessage".
    static QString taskFailedMessage(const QString& taskId, const QString& code, const QString& message);

signals:
    // Every event of the meeting service (kind: AliyunMeetingApi::MeetingResultType).
    void meetingEvent(bool check, const QString& message, int kind);
    // The meeting task exists: the recording may start.
    void taskCreated(const QString& dataId);
    // One recognised sentence as the service sent it.
    void sentenceRecognised(const QString& text);
    // The meeting ended, or could not start, through a failure: reason says
    // why. pageMessage is the task-failed message for the web meeting page,
    // empty when the page has had the service's own (every message of the
    // stream reaches it as TaskInfo).
    void failed(const QString& reason, const QString& pageMessage);

protected:
    bool startService(const QString& language, SENCE_TYPE scene) override;
    void endService() override;

private:
    void onEvent(bool check, const QString& message, int kind);
    void finishAfterFailure(int kind, const QString& reason);

    AliyunMeetingApi* m_client;
    QJsonObject m_custom;
    bool m_active = false;
    QString m_done; // finished sentences
    QString m_open; // the sentence still being recognised
};
