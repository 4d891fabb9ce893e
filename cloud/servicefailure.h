#pragma once
// What the user is told when a cloud service fails: one of a few translated
// sentences, whatever the socket, the speech SDK or the service said. The
// technical detail goes to the log (never the user's text or a secret).
#include <QString>

class QNetworkReply;
struct HttpOutcome;

namespace servicefailure {

enum class Kind {
    Unreachable,       // no connection, a failed TLS handshake, a lost connection
    KeyRefused,        // the service refused the credentials
    NoAnswer,          // the service did not answer within its bound
    ServiceError,      // the service answered with an error, or with nothing readable
    NothingRecognised, // the service answered, but recognised nothing
};

// The sentence the user reads.
QString text(Kind kind);

// The kind of a finished network reply that failed: its HTTP status (401,
// 403: the key; any other: the service), a time-out, or the connection.
Kind ofReply(const QNetworkReply* reply);
// The kind of an HTTP status of an answer that is no success.
Kind ofHttpStatus(int status);
// The kind of a failed libcurl transfer (base/httphelpers.h).
Kind ofTransfer(const HttpOutcome& outcome);
// The kind of an iFlytek service's error code: those that refuse the
// credentials (no permission, no licence, app id and key not matching, not
// authorised) and any other.
Kind ofIflytekCode(int code);

// Logs the failure of service ("dictation", "translation", ...) with its
// detail, and returns the sentence for the user.
QString report(const char* service, Kind kind, const QString& detail);
// The same for a failed network reply (its error code and HTTP status go to
// the log; its error text may name a signed address and does not).
QString reportReply(const char* service, const QNetworkReply* reply);

} // namespace servicefailure
