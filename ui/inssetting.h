#pragma once
#include "ui/placeholderpage.h"

// The voice instructions page: spoken phrases and what each one runs.
class InsSetting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit InsSetting(QWidget* parent = nullptr);
};
