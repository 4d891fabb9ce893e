/*
 * Builds the text pieces of a signed request, each a pure function of its arguments; the date is
 * delegated to the global function of the same name, so both spellings always agree.
 */
#include "cloud/iflytekauth.h"

#include "cloud/iflytekiat.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMessageAuthenticationCode>

namespace IflytekAuth {

QString rfc1123Date(const QDateTime& time)
{
    return QString::fromLatin1(::rfc1123Date(time));
}

QByteArray hmacSha256Base64(const QByteArray& key, const QByteArray& message)
{
    // Qt takes the message first and the key second, the reverse of this function's own
    // parameters.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toBase64();
}

QByteArray bodyDigest(const QByteArray& body)
{
    return "SHA-256=" + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toBase64();
}

QString authorizationText(const QString& apiKey, const QString& signedHeaders, const QString& signature)
{
    return QStringLiteral("api_key=\"%1\", algorithm=\"hmac-sha256\", headers=\"%2\", signature=\"%3\"")
        .arg(apiKey, signedHeaders, signature);
}

} // namespace IflytekAuth
