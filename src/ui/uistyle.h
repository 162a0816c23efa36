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

// The desktop's general font at `points`, with the weight; `monospaced` takes the fixed font.
QFont font(double points, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// readableTextColor of a colour, as a QColor.
QColor readableOn(const RGBAColor& color);

// The panel's fixed size.
inline constexpr int kPanelWidth = 448;
inline constexpr int kPanelHeight = 680;

} // namespace huewick::ui
