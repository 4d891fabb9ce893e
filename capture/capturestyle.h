#pragma once
#include <QIcon>
#include <QString>

// Looks shared by the capture view's buttons.
namespace capture {

QString buttonStyle();          // a button at rest
QString selectedButtonStyle();  // a toggle that is on
// An icon-font glyph in the tool's blue.
QIcon glyphIcon(int codePoint);

} // namespace capture
