/*
 * Connects a web page in a CefViewWidget with a FunControlCenter, in both directions. Calls from
 * the page arrive in onInvokeMethod(), which turns the meeting requests into signals that the
 * constructor ties to the dispatcher; meeting results come back through showMeetingJson and are
 * broadcast to the page as events. Page queries are refused, while script results and load events
 * are only logged. Reading the arguments and writing most log lines is left to WebPageBridge.
 */
#include "ui/webmeeting.h"

#include "base/servicesettings.h"
#include "dispatch/funcontrolcenter.h"
#include "platform/cef/qcefquery.h"
#include "platform/cef/qcefsetting.h"
#include "ui/cefviewwidget.h"
#include "ui/webpageframe.h"

#include <QDebug>

// Hands on a bare pointer, so this page takes no share in owning the dispatcher.
WebMeeting::WebMeeting(QWidget* parent) : WebMeeting(FunControlCenter::instance().data(), parent) {}

WebMeeting::WebMeeting(FunControlCenter* dispatcher, QWidget* parent)
    : StackedWidgetBase(parent), m_dispatcher(dispatcher)
{
    // Qt must know the type by name before a QCefQuery can pass through a queued connection;
    // unregistered, such a call is dropped with a warning.
    qRegisterMetaType<QCefQuery>("QCefQuery");
    setObjectName(QStringLiteral("WebMeeting"));
    const QCefSetting setting = WebPageFrame::whiteSetting();
    m_view = new CefViewWidget(QString(), &setting);
    m_frame = WebPageFrame::addToPage(this, m_view, QStringLiteral("maker/meetingSite"));
    m_frame->showAddress(ServiceSettings::meetingSite(), QStringLiteral("/meeting/"));

    connect(m_view, &QCefView::invokeMethod, this, &WebMeeting::onInvokeMethod);
    connect(m_view, &QCefView::cefQueryRequest, this, &WebMeeting::onQCefQueryRequest);
    connect(m_view, &QCefView::reportJavascriptResult, this, &WebMeeting::onJavascriptResult);
    connect(m_view, &QCefView::loadStart, this, &WebMeeting::onLoadStart);
    connect(m_view, &QCefView::loadEnd, this, &WebMeeting::onLoadEnd);
    connect(m_view, &QCefView::loadError, this, &WebMeeting::onLoadError);
    // connect() fails with a warning on a null sender or receiver. Without a dispatcher,
    // sendMessageEvent() runs only when called directly.
    if (m_dispatcher) {
        connect(m_dispatcher, &FunControlCenter::showMeetingJson, this, &WebMeeting::sendMessageEvent);
        connect(this, &WebMeeting::startMeetingRequested, m_dispatcher, &FunControlCenter::startAliyunMeeting);
        connect(this, &WebMeeting::stopMeetingRequested, m_dispatcher, &FunControlCenter::stopAliyunMeeting);
        connect(this, &WebMeeting::meetingTaskQueryRequested, m_dispatcher,
                &FunControlCenter::queryAliyunMeetingTask);
    }
}

void WebMeeting::sendMessageEvent(const QString& message)
{
    // Only the length is logged, which keeps the meeting's content out of the log.
    qDebug() << "WebMeeting::sendMessageEvent, length" << message.size();
    // The whole text travels as the event's single argument and is not parsed here, so the page
    // has to read the JSON itself.
    m_view->broadcastEvent(QCefEvent(QStringLiteral("onMessage"), {message}));
}

void WebMeeting::onInvokeMethod(int browserId, qint64 frameId, const QString& method, const QVariantList& arguments)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    qDebug() << "WebMeeting::onInvokeMethod" << method;
    // Names must match exactly, case included; an unknown one is logged and otherwise ignored.
    // "startRecording" with [{"parameters":{"a":1}}] emits startMeetingRequested({"a":1}), and
    // without arguments it emits an empty object.
    if (method == QLatin1String("startRecording")) {
        emit startMeetingRequested(WebPageBridge::meetingParameters(arguments));
    } else if (method == QLatin1String("stopAliyunMeeting")) {
        emit stopMeetingRequested();
    } else if (method == QLatin1String("getTask")) {
        // A call without arguments still emits, with an empty id, so receivers have to expect one.
        emit meetingTaskQueryRequested(WebPageBridge::meetingTaskId(arguments));
    } else if (method == QLatin1String("reloadWin")) {
        m_view->browserReload();
    }
}

void WebMeeting::onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery& query)
{
    // Even a refusal has to be sent, because a CEF query stays pending in the page until it is
    // answered.
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    WebPageBridge::answerQuery(m_view, query, "WebMeeting");
}

void WebMeeting::onJavascriptResult(int browserId, qint64 frameId, qint64 context, const QVariant& result)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    WebPageBridge::logJavascriptResult("WebMeeting", context, result);
}

void WebMeeting::onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward)
{
    qDebug() << "onLoadingStateChanged, browserId:" << browserId << ", isLoading:" << isLoading
             << ", canGoBack:" << canGoBack << ", canGoForward:" << canGoForward;
}

void WebMeeting::onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType)
{
    WebPageBridge::logLoadStart(browserId, frameId, isMainFrame, transitionType);
}

void WebMeeting::onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode)
{
    WebPageBridge::logLoadEnd(browserId, frameId, isMainFrame, httpStatusCode);
}

void WebMeeting::onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                             const QString& errorMsg, const QString& failedUrl)
{
    WebPageBridge::logLoadError(browserId, frameId, isMainFrame, errorCode, errorMsg, failedUrl);
}
