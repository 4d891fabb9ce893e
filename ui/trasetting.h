#pragma once
#include "ui/placeholderpage.h"

// The translation settings page: the languages of voice, selected-text and
// screenshot translation and the switches of selected-text translation and
// of the screenshot shortcut.
class TraSetting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit TraSetting(QWidget* parent = nullptr);
    // Shows the stored languages again (on every visit).
    void refresh();
};
