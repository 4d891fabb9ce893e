#pragma once
#include "ui/placeholderpage.h"

// The meeting web page: the maker's meeting application, which drives the
// meeting transcription.
class WebMeeting : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit WebMeeting(QWidget* parent = nullptr);
};
