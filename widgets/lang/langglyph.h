#pragma once
#include <QColor>
#include <QIcon>
#include <QSize>

// Font Awesome solid glyphs drawn into icons for the language picker.
// Stands in until the picker moves to the program's icon-font object.
QIcon languageGlyphIcon(uint codePoint, const QColor& color, const QColor& activeColor,
                        const QSize& size);
