/*
 * Hosts a web page in a frameless window and carries traffic both ways between them. Calls from
 * the page arrive as method names in onInvokeMethod and act on the top-level window, which is
 * another window when this one is embedded. Queries are answered through WebPageBridge, which also
 * logs script results and load progress. In the other direction sendEvent broadcasts to the page.
 * The view and its frame are created once in initUi, and the other methods use them without a null
 * check.
 */
#include "ui/aiwindow.h"

#include "base/options.h"
#include "base/servicesettings.h"
#include "platform/cef/qcefquery.h"
#include "platform/cef/qcefsetting.h"
#include "ui/cefviewwidget.h"
#include "ui/webpageframe.h"

#include <QDebug>
#include <QFile>
#include <QVBoxLayout>

AiWindow::AiWindow(QWidget* parent) : FramelessWindow<QMainWindow>(false, parent, true)
{
    // Registered by name so that Qt can store the type in a queued signal call.
    qRegisterMetaType<QCefQuery>("QCefQuery");
    // Inside another window it is a part of that window, not a window.
    if (parent)
        setWindowFlags(Qt::Widget);
    initUi();
}

void AiWindow::initUi()
{
    // A second setStyleSheet replaces the first, so this rule stays in force only when the
    // resource file cannot be opened.
    setStyleSheet(QStringLiteral("border-radius: 4px;"));
    QFile qss(QStringLiteral(":/resources/style/mainwindow.qss"));
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    setObjectName(QStringLiteral("FramelessWnd"));

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("widgetCentral"));
    auto* layout = new QVBoxLayout(m_central);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);

    QCefSetting setting;
    setting.setBackgroundColor(QColor(255, 255, 255, 255));
    setting.setWindowlessFrameRate(1000);
    // Created with an empty address; the page to show is given to the frame below.
    m_view = new CefViewWidget(QString(), &setting, this);
    m_frame = new WebPageFrame(m_view, QStringLiteral("maker/aiWebApp"), m_central);
    m_frame->showAddress(ServiceSettings::aiWebApp(), QStringLiteral("/id"));

    connect(m_view, &QCefView::invokeMethod, this, &AiWindow::onInvokeMethod);
    connect(m_view, &QCefView::cefQueryRequest, this, &AiWindow::onQCefQueryRequest);
    connect(m_view, &QCefView::reportJavascriptResult, this, &AiWindow::onJavascriptResult);
    connect(m_view, &QCefView::loadStart, this, &AiWindow::onLoadStart);
    connect(m_view, &QCefView::loadEnd, this, &AiWindow::onLoadEnd);
    connect(m_view, &QCefView::loadError, this, &AiWindow::onLoadError);

    layout->addWidget(m_frame);
    setCentralWidget(m_central);
    setMinimumSize(1280, 720);
}

void AiWindow::windowShow()
{
    // Read first, because showNormal clears the maximised state along with the minimised one. A
    // window minimised while maximised therefore comes back maximised.
    const bool wasMaximized = isMaximized();
    showNormal();
    raise();
    activateWindow();
    qDebug() << "AiWindow::windowShow" << wasMaximized;
    if (wasMaximized)
        showMaximized();
}

void AiWindow::sendEvent(const QString& name, const QString& text)
{
    // The text is the user's: only its length is logged.
    qDebug() << "AiWindow::sendEvent" << name << "length" << text.size();
    // The text travels as the single element of the argument list, at index 0.
    m_view->broadcastEvent(QCefEvent(name, {text}));
}

void AiWindow::reload()
{
    m_view->browserReload();
}

void AiWindow::navigateTo(const QString& url)
{
    m_frame->showAddress(url, QString());
}

bool AiWindow::event(QEvent* event)
{
    // The page translates itself: it is told the language code from the sysLang option, not the
    // one of the Qt event. The option has to be written before the translator changes, or the page
    // is sent the previous language.
    if (event->type() == QEvent::LanguageChange) {
        const QString lang = Options::get(OptionKey::sysLang);
        qDebug() << "AiWindow::retranslateUi";
        qDebug() << "sysLang : " << lang;
        sendEvent(QStringLiteral("retranslateUi"), lang);
    }
    return FramelessWindow<QMainWindow>::event(event);
}

void AiWindow::resizeEvent(QResizeEvent* event)
{
    FramelessWindow<QMainWindow>::resizeEvent(event);
}

void AiWindow::onInvokeMethod(int browserId, qint64 frameId, const QString& method, const QVariantList& arguments)
{
    Q_UNUSED(browserId)
    qDebug() << "AiWindow::onInvokeMethod" << method;
    // Inside the cloud-services window the page acts on that window.
    QWidget* top = window();
    // Names are matched exactly, including case. An unknown name does nothing beyond the debug
    // line above.
    if (method == QLatin1String("TestMethod")) {
        WebPageBridge::logTestMethod("AiWindow", frameId, method, arguments);
    } else if (method == QLatin1String("minWin")) {
        top->showMinimized();
    } else if (method == QLatin1String("maxWin")) {
        // One call serves both directions: a maximised window is restored, any other is maximised.
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    } else if (method == QLatin1String("closeWin")) {
        // Hiding keeps the view and its page alive, so sendEvent still has a target and windowShow
        // can bring the window back. When embedded, it is the whole outer window that disappears.
        top->hide();
    } else if (method == QLatin1String("reloadWin")) {
        reload();
    }
}

// The reply goes through the query object and the view, so the browser and frame ids are not
// needed.
void AiWindow::onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery& query)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    WebPageBridge::answerQuery(m_view, query, "AiWindow");
}

void AiWindow::onJavascriptResult(int browserId, qint64 frameId, qint64 context, const QVariant& result)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    WebPageBridge::logJavascriptResult("AiWindow", context, result);
}

void AiWindow::onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward)
{
    qDebug() << "onLoadingStateChanged, browserId:" << browserId << ", isLoading:" << isLoading
             << ", canGoBack:" << canGoBack << ", canGoForward:" << canGoForward;
}

void AiWindow::onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType)
{
    WebPageBridge::logLoadStart(browserId, frameId, isMainFrame, transitionType);
}

void AiWindow::onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode)
{
    WebPageBridge::logLoadEnd(browserId, frameId, isMainFrame, httpStatusCode);
}

void AiWindow::onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
                           const QString& failedUrl)
{
    WebPageBridge::logLoadError(browserId, frameId, isMainFrame, errorCode, errorMsg, failedUrl);
}
