#include "ui/meetinglist.h"

MeetingList::MeetingList(QWidget* parent)
    : PlaceholderPage(QStringLiteral("MeetingList"), tr("会议纪要"), parent)
{
}
