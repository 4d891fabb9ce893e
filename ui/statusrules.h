#pragma once
// The rules behind the main window's status display: battery icon, the
// low-battery warnings, the link-mode image, the model entry's text and the
// place of the floating translate button.
#include <QPoint>
#include <QRect>
#include <QString>

namespace status {

// Resource path of the battery icon for a level; empty for levels outside
// 1..100, which change nothing.
QString batteryIcon(int level);

// The low-battery warning state: the level last warned about (100 when none
// since the level was last above 30) and whether a warning box is open.
struct BatteryWarnings
{
    static constexpr int kThresholds[] = {25, 20, 15, 10, 5};
    int lastWarned = 100;
    bool open = false;

    // Takes a battery report. True when a warning is due for it; the level is
    // then taken as warned and the box counts as open until closed().
    bool report(int level);
    void closed() { open = false; }
};

// The link-mode image for a link model ("connect_mode3" and the like, with
// the "connect_typec_mode" family for the models that have it); empty for
// link models without one.
QString linkModeImage(const QString& productModel, int linkModel);
QString linkModeStyle(const QString& imageName);

// Text of the product navigation entry: the bare name for the models that
// show it so, else "Model: " (translated) and the name.
QString modelEntryText(const QString& productModel, const QString& displayName, const QString& modelPrefix);

// Top-left corner of the floating translate button of size `size` for a
// selection that ended at `pos`, inside the available geometry of the
// screen the selection is on: beside and above the cursor, pulled back
// inside the right edge, and below the top edge when there is no room above.
QPoint floatingButtonPosition(const QPoint& pos, const QRect& available, int size);

} // namespace status
