/*
 * Passes the calls of SpeechRecogniser on to a TencentCloudSpeech client and the client's signals
 * back out as its own. The constructor does all the wiring, so the client exists before any start,
 * feed or credential binding.
 */
#include "dispatch/tencentrecogniser.h"

#include "cloud/tencentcloudspeech.h"
#include "dispatch/credentialfetch.h"

#include <QWebSocket>

TencentRecogniser::TencentRecogniser(QObject* parent)
    : SpeechRecogniser(parent)
{
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
    // Parented here, so that Qt's object tree deletes the socket.
    socket->setParent(this);
    m_client = new TencentCloudSpeech(this);
    m_client->connectAudioSource(socket);
    // Signal to signal: results reach the listeners of the base class unchanged.
    connect(m_client, &TencentCloudSpeech::asrResult, this, &SpeechRecogniser::result);
    connect(m_client, &TencentCloudSpeech::previousUtteranceEnded, this, &SpeechRecogniser::previousUtteranceEnded);
}

bool TencentRecogniser::startService(const QString& language, SENCE_TYPE)
{
    trace(QStringLiteral("tencent.startRecognition ") + language);
    // The language is the service's engine model ("16k_zh_dialect", "16k_id").
    m_client->startRecognition(language);
    return true;
}

void TencentRecogniser::feed(const QByteArray& pcm)
{
    m_client->sendAudioFrame(pcm);
}

void TencentRecogniser::endService()
{
    trace(QStringLiteral("tencent.sendEndFrame"));
    m_client->sendEndFrame();
}

void TencentRecogniser::bindCredentials(CredentialSetters& setters)
{
    // The adapter picks its own setter, so the caller need not know which service it holds.
    setters.bindTencent(m_client);
}

bool TencentRecogniser::hasCredentials() const
{
    return m_client->hasCredentials();
}

bool TencentRecogniser::keepsPreviousUtterance() const
{
    return m_client->keepsPreviousUtterance();
}
