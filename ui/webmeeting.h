#pragma once
#include "widgets/dialogs/dialogkit.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

class CefViewWidget;
class FunControlCenter;
class QCefQuery;
class WebPageFrame;

// The meeting web page: the maker's meeting application, which drives the
// meeting transcription. Its page calls "startRecording", "stopAliyunMeeting",
// "getTask" and "reloadWin"; every meeting result reaches it as "onMessage",
// shown or hidden.
class WebMeeting : public StackedWidgetBase
{
    Q_OBJECT
public:
    // Wired to the dispatcher of the process (FunControlCenter::instance).
    explicit WebMeeting(QWidget* parent = nullptr);
    // Wired to this dispatcher; none: the signals only.
    WebMeeting(FunControlCenter* dispatcher, QWidget* parent);

    CefViewWidget* view() const { return m_view; }
    WebPageFrame* frame() const { return m_frame; }

public slots:
    // Sends the page the meeting JSON text as "onMessage".
    void sendMessageEvent(const QString& message);

signals:
    // The page's meeting requests, in the dispatcher's terms.
    void startMeetingRequested(const QJsonObject& parameters);
    void stopMeetingRequested();
    void meetingTaskQueryRequested(const QString& dataId);

protected slots:
    void onInvokeMethod(int browserId, qint64 frameId, const QString& method, const QVariantList& arguments);
    void onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery& query);
    void onJavascriptResult(int browserId, qint64 frameId, qint64 context, const QVariant& result);
    void onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
                     const QString& failedUrl);

private:
    CefViewWidget* m_view = nullptr;
    WebPageFrame* m_frame = nullptr;
    FunControlCenter* m_dispatcher = nullptr;
};
