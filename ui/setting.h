#pragma once
#include "ui/placeholderpage.h"

// The key settings page: the connected mouse, its keys and their functions.
class Setting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Setting(QWidget* parent = nullptr);
};
