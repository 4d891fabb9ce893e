#pragma once
#include "ui/placeholderpage.h"

// The voice settings page: punctuation, recognition language, the search
// engine of voice search and the typing mode of voice input.
class AiSetting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit AiSetting(QWidget* parent = nullptr);
    // Shows the stored recognition language again (on every visit).
    void refresh();
};
