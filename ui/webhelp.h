#pragma once
#include "ui/placeholderpage.h"

// The help page: the maker's help articles, following the connected mouse's
// model and the interface language.
class WebHelp : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit WebHelp(QWidget* parent = nullptr);
    void reload();
    // The article of the connected mouse's model.
    void setModel(const QString& model);
    void showProductArticle();
    void showAiArticle();
    // The current article again, in the interface language.
    void refreshLanguage();
};
