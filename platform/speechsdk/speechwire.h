#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <string>

// The speech service's WebSocket message format. Every message carries
// "Name: value" header lines (Path, X-RequestId, X-Timestamp, optional
// Content-Type) ended by CRLF. A text message is the headers, an empty line
// and the body; a binary message is a 2-byte big-endian header length, the
// headers and the payload.
namespace SpeechWire {

struct Message
{
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QByteArray path() const { return headers.value("path"); }
    QByteArray requestId() const { return headers.value("x-requestid"); }
};

QByteArray headerBlock(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType);
QByteArray textMessage(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType,
                       const QByteArray& body);
QByteArray binaryMessage(const QByteArray& path, const QByteArray& requestId, const QByteArray& contentType,
                         const QByteArray& payload);
// False when the message is malformed (no header part, a header length past the end).
bool parseText(const QByteArray& text, Message* out);
bool parseBinary(const QByteArray& data, Message* out);

// 44-byte RIFF WAVE header of a PCM stream of unknown length.
QByteArray wavHeader(uint32_t samplesPerSecond, uint8_t bitsPerSample, uint8_t channels);
// 32 lower-case hex digits (a UUID without dashes), as request and connection ids.
QByteArray newId();

// One recognition event read from a speech.hypothesis or speech.phrase body.
struct ServiceResult
{
    bool valid = false;
    QString status;      // RecognitionStatus of a phrase ("Success", "NoMatch", ...); empty for a hypothesis
    std::string text;    // UTF-8: Text, NBest[0].Display or DisplayText
    uint64_t offset = 0; // 100-ns ticks
    uint64_t duration = 0;
    std::string speakerId;
};
ServiceResult parseHypothesis(const QByteArray& json);
// detailed: read NBest[0].Display (format=detailed) instead of DisplayText.
ServiceResult parsePhrase(const QByteArray& json, bool detailed);

} // namespace SpeechWire
