#pragma once
#include "ui/placeholderpage.h"

// The history of recorded meetings. Built with the main window, never shown
// as one of its pages.
class MeetingList : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit MeetingList(QWidget* parent = nullptr);
};
