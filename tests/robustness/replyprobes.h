#pragma once
#include "cloud/tencentcloudspeech.h"
#include "cloud/xfyunwebapidomestic.h"

#include <QWebSocket>

// Feeds text messages to the recognisers through their own message handlers,
// as if they came from the connection in use, without a network peer. The
// socket is never opened.
class XFYunWebApiDomesticProbe
{
public:
    XFYunWebApiDomesticProbe()
    {
        client.socket = &socket;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &client,
                         &XFYunWebApiDomestic::onTextMessageReceived);
        reset();
    }
    ~XFYunWebApiDomesticProbe() { client.socket = nullptr; }

    // A fresh utterance whose audio has ended (so that a last result does
    // not reconnect).
    void reset()
    {
        client.sessionResults.clear();
        client.committed.clear();
        client.m_complete.clear();
        client.fixResult.clear();
        client.m_completeNoFix.clear();
        client.longAudioUrl.clear();
        client.isEnd = true;
        client.errorReported = false;
    }
    void receive(const QString& message) { emit socket.textMessageReceived(message); }
    QString correctedText() const { return client.correctedText(); }

    XFYunWebApiDomestic client;
    QWebSocket socket;
};

class TencentCloudSpeechProbe
{
public:
    TencentCloudSpeechProbe()
    {
        client.connectAudioSource(&socket);
        reset();
    }
    // A recognition that is streaming, with no sentence yet.
    void reset()
    {
        client.m_state = TencentCloudSpeech::State::Streaming;
        client.m_sentences.clear();
        client.m_ending = true;
    }
    void receive(const QString& message) { emit socket.textMessageReceived(message); }
    QString runningText() const { return client.runningText(); }

    QWebSocket socket;
    TencentCloudSpeech client;
};
