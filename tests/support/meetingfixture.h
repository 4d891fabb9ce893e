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

struct Mouse
{
    voicefixture::Services& services;
    int recordStarts = 0;
    int recordStops = 0;

    // The dispatcher takes the mouse's audio and starts and stops its recording.
    void attach(FunControlCenter& fcc)
    {
        FunControlCenter::MouseHooks hooks;
        hooks.audioSource = [this] { return &services.mouse; };
        hooks.startRecord = [this] { ++recordStarts; };
        hooks.stopRecord = [this] { ++recordStops; };
        fcc.setMouseHooks(hooks);
    }

    // Sends bytes of one value as the mouse's audio, in receiver-sized pieces.
    void sendAudio(char value, int bytes)
    {
        for (int i = 0; i < bytes; i += 320)
            emit services.mouse.onAudioData(QByteArray(qMin(320, bytes - i), value));
    }
};

} // namespace meetingfixture
