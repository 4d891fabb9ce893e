#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Request signing of the iFlytek web APIs (HMAC-SHA256 over a few signed
// lines, keyed with the API secret). Pure functions: no state, no I/O.
namespace IflytekAuth {

// The request date: the UTC time in English as "ddd, dd MMM yyyy hh:mm:ss"
// followed by " GMT", e.g. "Tue, 05 Mar 2024 08:09:10 GMT".
QString rfc1123Date(const QDateTime& time = QDateTime::currentDateTimeUtc());

// Base64(HMAC-SHA256(key, message)).
QByteArray hmacSha256Base64(const QByteArray& key, const QByteArray& message);

// "SHA-256=" + Base64(SHA-256(body)): the value of the Digest header.
QByteArray bodyDigest(const QByteArray& body);

// api_key="K", algorithm="hmac-sha256", headers="H", signature="S"
QString authorizationText(const QString& apiKey, const QString& signedHeaders, const QString& signature);

} // namespace IflytekAuth
