/*
 * Sorts the failures of different services and transports into a few kinds and gives each kind one
 * sentence for the user. The of... functions choose the kind from an HTTP status, a libcurl
 * outcome, a service code or a Qt reply. report() writes the kind and the detail to the log and
 * returns the sentence, and reportReply() does both steps for a Qt reply.
 */
#include "cloud/servicefailure.h"

#include "base/httphelpers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkReply>

namespace servicefailure {

QString text(Kind kind)
{
    switch (kind) {
    case Kind::Unreachable:
        return QCoreApplication::translate("ServiceFailure", "无法连接服务，请检查网络连接");
    case Kind::KeyRefused:
        return QCoreApplication::translate("ServiceFailure", "服务拒绝了访问密钥");
    case Kind::NoAnswer:
        return QCoreApplication::translate("ServiceFailure", "服务没有及时响应");
    case Kind::ServiceError:
        return QCoreApplication::translate("ServiceFailure", "服务返回了错误");
    case Kind::NothingRecognised:
        return QCoreApplication::translate("ServiceFailure", "没有识别到内容");
    }
    // Reached only by a value outside the enumeration. Without a default case above, the compiler
    // can warn when a new kind is not handled.
    return QString();
}

// Fixed English names for the log, so that its lines do not change with the user's language.
static const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Unreachable:
        return "unreachable";
    case Kind::KeyRefused:
        return "key refused";
    case Kind::NoAnswer:
        return "no answer in time";
    case Kind::ServiceError:
        return "service error";
    case Kind::NothingRecognised:
        return "nothing recognised";
    }
    return "";
}

Kind ofHttpStatus(int status)
{
    return status == 401 || status == 403 ? Kind::KeyRefused : Kind::ServiceError;
}

// A transfer that completed is judged by its status: 403 gives KeyRefused, 500 gives ServiceError,
// and so does a 200 that the caller still treats as a failure. Without a completed transfer only
// the libcurl code is left to go by.
Kind ofTransfer(const HttpOutcome& outcome)
{
    if (outcome.transferred())
        return outcome.status >= 400 ? ofHttpStatus(int(outcome.status)) : Kind::ServiceError;
    return outcome.code == CURLE_OPERATION_TIMEDOUT ? Kind::NoAnswer : Kind::Unreachable;
}

Kind ofIflytekCode(int code)
{
    return code == 10105 || code == 10110 || code == 10313 || code == 11200 ? Kind::KeyRefused : Kind::ServiceError;
}

Kind ofReply(const QNetworkReply* reply)
{
    // Reads as 0 when no HTTP response came, which leads on to the network error below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status goes first because it shows that the service did answer. A reply that began with
    // 200 and then stalled until its time bound passes this test and becomes NoAnswer below.
    if (status >= 400)
        return ofHttpStatus(status);
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError: // the transfer bound has passed
    case QNetworkReply::TimeoutError:
        return Kind::NoAnswer;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
        return Kind::KeyRefused;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return Kind::Unreachable;
    default:
        return Kind::ServiceError;
    }
}

QString report(const char* service, Kind kind, const QString& detail)
{
    // The detail is logged as given, so callers must keep user text and secrets out of it.
    qWarning().noquote() << QString::fromLatin1(service) << "failed:" << kindName(kind)
                         << (detail.isEmpty() ? QString() : QStringLiteral("(%1)").arg(detail));
    return text(kind);
}

QString reportReply(const char* service, const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return report(service, ofReply(reply),
                  QStringLiteral("network error %1, HTTP %2").arg(int(reply->error())).arg(status));
}

} // namespace servicefailure
