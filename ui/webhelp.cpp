#include "ui/webhelp.h"

WebHelp::WebHelp(QWidget* parent)
    : PlaceholderPage(QStringLiteral("WebHelp"), tr("使用指南"), parent)
{
}

void WebHelp::reload() {}

void WebHelp::setModel(const QString& model)
{
    Q_UNUSED(model)
}

void WebHelp::showProductArticle() {}

void WebHelp::showAiArticle() {}

void WebHelp::refreshLanguage() {}
