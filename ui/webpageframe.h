#pragma once
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QWidget>

class QCefQuery;
class QCefSetting;
class QCefView;
class StackedWidgetBase;
class QLabel;
class QStackedLayout;

// Holds a web view, or in its place a local notice when the maker's site
// the view would show is not set in service.ini. A view that is never on
// screen starts no browser.
class WebPageFrame : public QWidget
{
    Q_OBJECT
public:
    // settingKey: the service.ini key of the site, named in the notice.
    WebPageFrame(QCefView* view, const QString& settingKey, QWidget* parent = nullptr);

    // Settings of the main window's views: an opaque white background.
    static QCefSetting whiteSetting();
    // Puts the view, in a frame, into the page's content (left margin 0).
    static WebPageFrame* addToPage(StackedWidgetBase* page, QCefView* view, const QString& settingKey);

    QCefView* view() const { return m_view; }
    // Loads site + path; with an empty site shows the notice instead.
    // False when not configured.
    bool showAddress(const QString& site, const QString& path);
    bool isNoticeShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QCefView* m_view = nullptr;
    QString m_settingKey;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_notice = nullptr;
    QLabel* m_noticeTitle = nullptr;
    QLabel* m_noticeText = nullptr;
};

// The page-side handlers that the AI window and the meeting page share.
namespace WebPageBridge {

// Answers a page query with its real outcome: the program offers no query
// requests, so every query fails with kUnsupportedQuery. No box is shown.
constexpr int kUnsupportedQuery = 1;
void answerQuery(QCefView* view, const QCefQuery& query, const char* who);
// Results of scripts the program ran: logged by kind only.
void logJavascriptResult(const char* who, qint64 context, const QVariant& result);
void logLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
void logLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
void logLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
                  const QString& failedUrl);
// "TestMethod": frame, method and each argument's type, without values.
void logTestMethod(const char* who, qint64 frameId, const QString& method, const QVariantList& arguments);

// "startRecording": the "parameters" object of the request object (the
// first element of an array argument list, or the object itself); empty
// when there is none.
QJsonObject meetingParameters(const QVariantList& arguments);
// "getTask": the first argument as text; empty without one.
QString meetingTaskId(const QVariantList& arguments);

} // namespace WebPageBridge
