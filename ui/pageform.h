#pragma once
#include "widgets/dialogs/dialogkit.h"

#include <QString>

class QVBoxLayout;
namespace el {
class Switch;
}

// Building blocks of the settings pages' forms.
namespace pageform {

// Both columns of a form row are at least this wide.
constexpr int kColumnWidth = 240;

// Appends a FormItem row (left, right or none, type) to a page's layout.
FormItem* addRow(QVBoxLayout* layout, QWidget* left, QWidget* right, FormItem::FormType type);

// A widget of the page that holds one switch with a little air above and
// below.
QWidget* switchHolder(QWidget* page, el::Switch* sw);

// A switch set from its option ("1" is on) before anything is connected to
// it, so that reading the option writes nothing.
el::Switch* optionSwitch(const char* key);

// The value a switch stores for a stateChanged state: "1" when not 0.
inline QString switchValue(int state)
{
    return state != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace pageform
