/*
 * Shows a single page in an embedded browser view, held by a WebPageFrame that can put a notice in
 * its place. The address is chosen once, in the constructor; reload() repeats whatever the view
 * has loaded.
 */
#include "ui/webainav.h"

#include "base/servicesettings.h"
#include "platform/cef/qcefsetting.h"
#include "platform/cef/qcefview.h"
#include "ui/webpageframe.h"

#include <QDebug>

WebAiNav::WebAiNav(QWidget* parent) : StackedWidgetBase(parent)
{
    setObjectName(QStringLiteral("WebAiNav"));
    const QCefSetting setting = WebPageFrame::whiteSetting();
    m_view = new QCefView(QString(), &setting);
    // The page's own site when set, else the help site.
    const QString own = ServiceSettings::aiNavPage();
    m_frame = WebPageFrame::addToPage(this, m_view, QStringLiteral("maker/aiNavPage"));
    // The path is appended to either site, so the page's own setting holds only the part before
    // it. With both empty the notice names maker/aiNavPage.
    m_frame->showAddress(own.isEmpty() ? ServiceSettings::helpSite() : own, QStringLiteral("/helps/#/ai"));
    connect(m_view, &QCefView::loadError, this,
            [](int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString& errorMsg,
               const QString& failedUrl) {
                // Query and user info are cut off before logging, as they can carry tokens or
                // passwords.
                qDebug() << browserId << frameId << isMainFrame << errorCode << errorMsg
                         << QUrl(failedUrl).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
            });
}

void WebAiNav::reload()
{
    m_view->browserReload();
}
