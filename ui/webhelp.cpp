/*
 * Builds article paths from a mouse model and the interface language and loads them through a
 * WebPageFrame, which puts the help site in front. setModel() stores the model before it
 * navigates, and the later product and language calls read that stored value.
 */
#include "ui/webhelp.h"

#include "base/options.h"
#include "base/servicesettings.h"
#include "platform/cef/qcefsetting.h"
#include "platform/cef/qcefview.h"
#include "ui/webpageframe.h"


namespace {

QString sysLang()
{
    return Options::get(OptionKey::sysLang);
}

bool isRealModel(const QString& model)
{
    return !model.isEmpty() && model != QLatin1String("unknown");
}

} // namespace

WebHelp::WebHelp(QWidget* parent) : StackedWidgetBase(parent)
{
    setObjectName(QStringLiteral("WebHelp"));
    const QCefSetting setting = WebPageFrame::whiteSetting();
    m_view = new QCefView(QString(), &setting);
    m_frame = WebPageFrame::addToPage(this, m_view, QStringLiteral("maker/helpSite"));
    navigate(QStringLiteral("/helps/#/article/ZE08"));
}

void WebHelp::navigate(const QString& path)
{
    m_frame->showAddress(ServiceSettings::helpSite(), path);
}

void WebHelp::showModelArticle()
{
    // Model "M1" with language "en" gives /helps/#/article/M1/en.
    navigate(QStringLiteral("/helps/#/article/%1/%2").arg(m_model, sysLang()));
}

void WebHelp::reload()
{
    m_view->browserReload();
}

void WebHelp::setModel(const QString& model)
{
    // The stored model starts as ZE08, so a first setModel("ZE08") returns here and the
    // constructor's article stays.
    if (model == m_model || !isRealModel(model))
        return;
    m_model = model;
    showModelArticle();
}

void WebHelp::showProductArticle()
{
    if (isRealModel(m_model))
        showModelArticle();
}

void WebHelp::showAiArticle()
{
    navigate(QStringLiteral("/helps/#/article/AI/%1").arg(sysLang()));
}

void WebHelp::refreshLanguage()
{
    showModelArticle();
}
