/*
 * Decides whether a page shows its web view or a local notice, and gathers the handlers with which
 * pages answer and log their view's signals. WebPageFrame keeps both widgets in one
 * QStackedLayout: the notice is in front from construction until showAddress() gets a site, and
 * returns if a later call gets a blank one. The WebPageBridge functions hold no state; they turn
 * page arguments into JSON or text, refuse queries and write log lines.
 */
#include "ui/webpageframe.h"

#include "platform/cef/qcefquery.h"
#include "platform/cef/qcefsetting.h"
#include "platform/cef/qcefview.h"
#include "widgets/dialogs/dialogkit.h"

#include <QDebug>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

WebPageFrame::WebPageFrame(QCefView* view, const QString& settingKey, QWidget* parent)
    : QWidget(parent), m_view(view), m_settingKey(settingKey)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("webNotConfigured"));
    // A plain child QWidget does not paint its own background by default; with this flag it fills
    // itself with the white set in the palette below.
    m_notice->setAutoFillBackground(true);
    QPalette pal = m_notice->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_notice->setPalette(pal);
    auto* column = new QVBoxLayout(m_notice);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(12);
    m_noticeTitle = new QLabel(m_notice);
    m_noticeTitle->setAlignment(Qt::AlignCenter);
    m_noticeTitle->setStyleSheet(QStringLiteral("font-size: 20px; color: #303133;"));
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setAlignment(Qt::AlignCenter);
    m_noticeText->setWordWrap(true);
    m_noticeText->setStyleSheet(QStringLiteral("font-size: 14px; color: #606266;"));
    // The stretches share the spare height 1 to 2, so with 300 px to spare the texts start 100 px
    // below the margin, above the middle.
    column->addStretch(1);
    column->addWidget(m_noticeTitle);
    column->addWidget(m_noticeText);
    column->addStretch(2);

    // From here the frame owns the view under Qt's parent rule and deletes it with itself, so
    // pages keep a plain pointer and must not delete it.
    m_view->setParent(this);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_notice);
    // QStackedLayout makes the first widget added the current one, which is the view. Without this
    // line an empty view would show until showAddress() is called.
    m_stack->setCurrentWidget(m_notice);
    retranslate();
}

QCefSetting WebPageFrame::whiteSetting()
{
    QCefSetting setting;
    setting.setBackgroundColor(QColor(255, 255, 255, 255));
    return setting;
}

WebPageFrame* WebPageFrame::addToPage(StackedWidgetBase* page, QCefView* view, const QString& settingKey)
{
    // The content widget, the frame and the view are nested as parent and child, so they are
    // deleted along with the page, and the returned pointer must not outlive it.
    auto* content = new QWidget(page);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new WebPageFrame(view, settingKey, content);
    layout->addWidget(frame);
    page->addContentWidget(content, 0);
    return frame;
}

bool WebPageFrame::showAddress(const QString& site, const QString& path)
{
    // A site of nothing but spaces counts as unset. The view is not told to navigate here, so a
    // page loaded earlier stays in it behind the notice.
    if (site.trimmed().isEmpty()) {
        qInfo().noquote() << QStringLiteral("web page not configured (%1)").arg(m_settingKey);
        m_stack->setCurrentWidget(m_notice);
        return false;
    }
    QString base = site.trimmed();
    // Trailing slashes are dropped only when the path brings its own: "SITE//" and "/meeting/"
    // give "SITE/meeting/". If neither side has a slash, none is added, so paths are expected to
    // start with one.
    while (base.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
        base.chop(1);
    const QString url = base + path;
    qDebug().noquote() << "url: " << url;
    // The address is handed over before the view is raised, so the view has a target when it first
    // becomes visible.
    m_view->navigateToUrl(url);
    m_stack->setCurrentWidget(m_view);
    return true;
}

bool WebPageFrame::isNoticeShown() const
{
    return m_stack->currentWidget() == m_notice;
}

void WebPageFrame::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. Label texts keep the old
    // language until they are set again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WebPageFrame::retranslate()
{
    m_noticeTitle->setText(tr("网页地址未配置"));
    m_noticeText->setText(tr("此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。")
                              .arg(m_settingKey));
}

namespace WebPageBridge {

void answerQuery(QCefView* view, const QCefQuery& query, const char* who)
{
    // The query is const, so the refusal is written into a copy, and that copy is what goes back
    // to the view.
    QCefQuery answer = query;
    answer.setResponseResult(false, QStringLiteral("unsupported query"), kUnsupportedQuery);
    // A null view and a failed send both give false. That only adds ", page gone" to the log line;
    // the caller is not told.
    const bool sent = view && view->responseQCefQuery(answer);
    qInfo().noquote() << QStringLiteral("%1::onQCefQueryRequest, query not supported, length %2%3")
                             .arg(QLatin1String(who))
                             .arg(query.request().size())
                             .arg(sent ? QString() : QStringLiteral(", page gone"));
}

void logJavascriptResult(const char* who, qint64 context, const QVariant& result)
{
    // An invalid QVariant has no type to name, so it is logged as "none".
    qDebug().noquote() << QStringLiteral("%1::onJavascriptResult, context: %2, result type: %3")
                              .arg(QLatin1String(who))
                              .arg(context)
                              .arg(QLatin1String(result.isValid() ? result.typeName() : "none"));
}

void logLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType)
{
    qDebug() << "onLoadStart, browserId:" << browserId << ", frameId:" << frameId
             << ", isMainFrame:" << isMainFrame << ", transitionType:" << transitionType;
}

void logLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode)
{
    qDebug() << "onLoadEnd, browserId:" << browserId << ", frameId:" << frameId
             << ", isMainFrame:" << isMainFrame << ", httpStatusCode:" << httpStatusCode;
}

void logLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
                  const QString& failedUrl)
{
    // The address loses its query and user info first: "SITE/p?t=1" is logged as "SITE/p".
    qDebug() << "onLoadError, browserId:" << browserId << ", frameId:" << frameId
             << ", isMainFrame:" << isMainFrame << ", errorCode:" << errorCode << errorMsg
             << QUrl(failedUrl).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

void logTestMethod(const char* who, qint64 frameId, const QString& method, const QVariantList& arguments)
{
    QStringList types;
    for (const QVariant& a : arguments)
        types << QLatin1String(a.isValid() ? a.typeName() : "null");
    qInfo().noquote() << QStringLiteral("%1 TestMethod, Frame: %2, Method: %3, Arguments: %4 (%5)")
                             .arg(QLatin1String(who))
                             .arg(frameId)
                             .arg(method)
                             .arg(arguments.size())
                             .arg(types.join(QStringLiteral(", ")));
}

// Only the first argument counts: [{"parameters":{"a":1}}, 5] returns {"a":1}. An empty list, a
// first argument that is not an object, a missing key and a "parameters" value that is not an
// object all return an empty object, so the caller cannot tell these cases apart.
QJsonObject meetingParameters(const QVariantList& arguments)
{
    const QJsonDocument doc(QJsonArray::fromVariantList(arguments));
    qDebug().noquote() << "WebMeeting::onInvokeMethod" << "arguments:" << arguments.size();
    QJsonObject request;
    const QJsonArray list = doc.array();
    if (!list.isEmpty())
        request = list.first().toObject();
    QJsonObject parameters;
    if (request.contains(QStringLiteral("parameters"))) {
        qDebug() << "WebMeeting::onInvokeMethod" << "Found parameters in JSON";
        parameters = request.value(QStringLiteral("parameters")).toObject();
    }
    // Keys are logged without their values, so what the page sent can be followed without its
    // content.
    qDebug().noquote() << "WebMeeting::onInvokeMethod" << "parameters:" << parameters.keys()
                       << "jsonObject:" << request.keys();
    return parameters;
}

QString meetingTaskId(const QVariantList& arguments)
{
    const QJsonArray list = QJsonArray::fromVariantList(arguments);
    // The id has to arrive as a string: "12" is returned unchanged, while toString() turns a JSON
    // value of another type into empty text, the same result as for an empty list.
    const QString id = list.isEmpty() ? QString() : list.first().toString();
    qDebug() << "WebMeeting::onInvokeMethod" << "task id length" << id.size();
    return id;
}

} // namespace WebPageBridge
