#include "ui/webainav.h"

WebAiNav::WebAiNav(QWidget* parent)
    : PlaceholderPage(QStringLiteral("WebAiNav"), tr("AI导航"), parent)
{
}

void WebAiNav::reload() {}
