#pragma once

#include "platform/ui_color.hpp"

#include <vector>

namespace quorvex {

// Text drawn in the toolkit's colours stays legible: each colour gets a variant for text that
// reaches WCAG's AA contrast (4.5:1) on every background text sits on in the window, as
// libadwaita keeps a darker accent colour for text beside the one for fills.
inline constexpr double kMinimumTextContrast = 4.5;

// Filled buttons carry white titles, bold and large (WCAG's large text), which AA wants at 3:1
// on the fill.
inline constexpr double kMinimumLargeTextContrast = 3.0;

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(RGBColor first, RGBColor second);

// The backgrounds of text in the style, libadwaita's: the window's and dialogs', the
// views', cards' and popovers', and the header bar's.
std::vector<RGBColor> textBackgrounds(UIUserInterfaceStyle style);

// The colour itself when it reaches kMinimumTextContrast on every text background of the
// style; else the colour mixed toward black (light style) or white (dark style) by the least
// step that does, so its hue stays.
RGBColor legibleTextColor(RGBColor color, UIUserInterfaceStyle style);

// The colour itself when white titles on it reach kMinimumLargeTextContrast; else the colour
// mixed toward black by the least step that does, so its hue stays.
RGBColor legibleFillColor(RGBColor color);

} // namespace quorvex
