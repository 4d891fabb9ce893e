#pragma once
#include "cloud/streamingsession.h"
#include "cloud/tencentcloudspeech.h"
#include "cloud/xfyunwebapidomestic.h"

// Feeds text messages to the recognisers through their own message handlers,
// as if they came from the connection in use, without a network peer. The
// connection is never opened.
class XFYunWebApiDomesticProbe
{
public:
    XFYunWebApiDomesticProbe()
    {
        client.m_connection = new streaming::Connection(&client);
        reset();
    }

    // A fresh utterance whose audio has ended (so that a last result does
    // not reconnect).
    void reset()
    {
        client.m_text = XFYunWebApiDomestic::TextState();
        client.longAudioUrl.clear();
        client.isEnd = true;
    }
    void receive(const QString& message) { client.onReply(client.m_connection, message); }
    QString correctedText() const { return client.m_text.correctedText(); }

    XFYunWebApiDomestic client;
};

class TencentCloudSpeechProbe
{
public:
    TencentCloudSpeechProbe()
    {
        client.newConnection();
        reset();
    }
    // A recognition that is streaming, with no sentence yet.
    void reset()
    {
        client.m_state = TencentCloudSpeech::State::Streaming;
        client.m_sentences = TencentCloudSpeech::Sentences();
        client.m_ending = true;
    }
    void receive(const QString& message) { client.onReply(message); }
    QString runningText() const { return client.runningText(); }

    TencentCloudSpeech client;
};
