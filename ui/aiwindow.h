#pragma once
#include "widgets/framelesswindow.h"

#include <QMainWindow>
#include <QString>
#include <QVariant>

class CefViewWidget;
class QCefQuery;
class WebPageFrame;

// The AI assistant window: the maker's AI web application in a frameless
// window. Its page calls "minWin", "maxWin", "closeWin", "reloadWin" and
// "TestMethod"; the program sends it "retranslateUi", "voiceChange" and
// "onSendData", shown or hidden. Made with a parent, it is a plain child
// widget (the cloud-services window holds one).
class AiWindow : public FramelessWindow<QMainWindow>
{
    Q_OBJECT
public:
    explicit AiWindow(QWidget* parent = nullptr);

    // Shows the window, raised and active, keeping it maximised if it was.
    void windowShow();
    // Sends the page an event with one text argument.
    void sendEvent(const QString& name, const QString& text);
    void reload();
    void navigateTo(const QString& url);

    CefViewWidget* view() const { return m_view; }
    WebPageFrame* frame() const { return m_frame; }

protected slots:
    void onInvokeMethod(int browserId, qint64 frameId, const QString& method, const QVariantList& arguments);
    void onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery& query);
    void onJavascriptResult(int browserId, qint64 frameId, qint64 context, const QVariant& result);
    void onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
                     const QString& failedUrl);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUi();

    QWidget* m_central = nullptr;
    CefViewWidget* m_view = nullptr;
    WebPageFrame* m_frame = nullptr;
};
