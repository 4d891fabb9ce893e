#pragma once
#include "ui/placeholderpage.h"

// The AI navigation page: the maker's directory of AI services.
class WebAiNav : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit WebAiNav(QWidget* parent = nullptr);
    void reload();
};
