#include "ui/webmeeting.h"

WebMeeting::WebMeeting(QWidget* parent)
    : PlaceholderPage(QStringLiteral("WebMeeting"), tr("会议纪要"), parent)
{
}
