#pragma once
// Shared by the dispatcher's meeting tests: service.ini pointing the meeting
// service at a fake DashScope with the meeting credentials, and the mouse
// as a meeting sees it (its audio, the recordings it is asked to start and
// stop).
#include "tests/support/voicefixture.h"

namespace meetingfixture {

inline const QString kAppId = QStringLiteral("tw-app-1");
inline const QString kApiKey = QStringLiteral("sk-fake-meeting-key");

// service.ini points the meeting service at host ("127.0.0.1:<port>").
inline void pointAt(voicefixture::Services& services, const QString& host)
{
    services.env.ca.writeServiceIni(services.env.home.path(), {{"aliyun/meetingHost", host},
                                                                {"aliyun/meetingAppId", kAppId},
                                                                {"aliyun/meetingApiKey", kApiKey}});
}

// The "output" of each page message that tells of a failed task
// ("result-generated" with the action "task-failed"), as the page reads it.
inline QList<QJsonObject> taskFailures(const QStringList& pageMessages)
{
    QList<QJsonObject> out;
    for (const QString& page : pageMessages) {
        const QJsonObject message = QJsonDocument::fromJson(page.toUtf8()).object();
        const QJsonObject output =
            message.value(QStringLiteral("payload")).toObject().value(QStringLiteral("output")).toObject();
        if (message.value(QStringLiteral("header")).toObject().value(QStringLiteral("event")).toString()
                == QLatin1String("result-generated")
            && output.value(QStringLiteral("action")).toString() == QLatin1String("task-failed"))
            out << output;
    }
    return out;
}

struct Mouse
{
    voicefixture::Services& services;
    int recordStarts = 0;
    int recordStops = 0;

    // The dispatcher takes the mouse's audio and starts and stops its recording.
    void attach(FunControlCenter& fcc)
    {
        auto access = std::make_shared<FakeMouse>();
        access->audio = [this] { return &services.mouse; };
        access->called = [this](const QString& call) {
            if (call == QLatin1String("startRecord"))
                ++recordStarts;
            else if (call == QLatin1String("stopRecord"))
                ++recordStops;
        };
        fcc.setMouse(access);
    }

    // Sends bytes of one value as the mouse's audio, in receiver-sized pieces.
    void sendAudio(char value, int bytes)
    {
        for (int i = 0; i < bytes; i += 320)
            emit services.mouse.onAudioData(QByteArray(qMin(320, bytes - i), value));
    }
};

} // namespace meetingfixture
