/*
 * Wraps widgets into form rows and padded holders, and makes switches preset from an option;
 * connecting and storing are left to the caller.
 */
#include "ui/pageform.h"

#include "base/options.h"
#include "widgets/el/switch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pageform {

FormItem* addRow(QVBoxLayout* layout, QWidget* left, QWidget* right, FormItem::FormType type)
{
    auto* row = new FormItem(left, right, type, kColumnWidth, kColumnWidth);
    layout->addWidget(row);
    return row;
}

QWidget* switchHolder(QWidget* page, el::Switch* sw)
{
    auto* holder = new QWidget(page);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 5, 0, 5);
    // Adding the switch to the layout makes the holder its parent, which then deletes it.
    layout->addWidget(sw);
    return holder;
}

el::Switch* optionSwitch(const char* key)
{
    auto* sw = new el::Switch;
    sw->setChecked(Options::isOn(key));
    return sw;
}

} // namespace pageform
