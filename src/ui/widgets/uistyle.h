#pragma once

#include "color/rgbacolor.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace huewick::ui {

// The hierarchical text levels: the window text at full, 0.62, 0.42 and (fills) 0.12 opacity.
enum class Level { primary, secondary, tertiary, quaternary };

QColor levelColor(const QPalette& palette, Level level);

// The divider colour: the window text at low opacity, as the desktop's separators are.
QColor separatorColor(const QPalette& palette);

// The desktop's general font (or, `monospaced`, its fixed font) with the weight, at `size` in the
// panel's units, logical pixels, like the panel's 448×680: a size of 10 is 7.5 pt, which is 10 px
// at 96 dpi and grows with the desktop's text scaling (its font dpi).
QFont font(double size, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// The narrowest width, at most `width`, at which `text` wrapped at words takes as many lines as at
// `width`: wrapped there, its lines come out about equally long, so no word is left alone on the
// last one. `width` itself when the text fits on one line.
double balancedWrapWidth(const QFont& font, const QString& text, double width);

// The contrast ratio of two colours, taken as opaque.
double contrast(const QColor& a, const QColor& b);

// `color` drawn over `background`, its alpha as opacity, as one opaque colour.
QColor over(const QColor& color, const QColor& background);

// `color` (opaque) mixed step by step with `towards` until its contrast with `against` is at
// least `ratio`; `color` itself when it already is, `towards` when nothing between reaches it.
QColor withContrast(const QColor& color, const QColor& against, double ratio, const QColor& towards);

// readableTextColor of a colour, as a QColor.
QColor readableOn(const RGBAColor& color);

// The panel's inset: the padding on the left and right of the header, picker, sections, rows
// and footer (and on all sides of the header, theme sections and rows), and the inset of the
// divider lines.
inline constexpr int kPanelInset = 18;

// The panel's fixed size.
inline constexpr int kPanelWidth = 448;
inline constexpr int kPanelHeight = 680;

} // namespace huewick::ui
