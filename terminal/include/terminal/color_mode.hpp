#pragma once

#include "terminal/environment.hpp"
#include "terminal/style.hpp"

namespace quorvex {

// How many colours reach the terminal.
enum class ColorMode {
    None,      // NO_COLOR: attributes only
    Palette,   // the terminal's indexed palette (256 colours, or 16 or 8 on older terminals)
    TrueColor, // 24-bit colour, where COLORTERM says the terminal has it
};

enum class Appearance { Dark, Light };

ColorMode detectColorMode(const EnvironmentLookup& environment);

// Light or dark from COLORFGBG ("foreground;background", as rxvt-style terminals and some
// others export it); dark where the background cannot be told.
Appearance detectAppearance(const EnvironmentLookup& environment);

// The palette entry closest to the colour in a palette of 256, 16 or 8 entries.
int nearestPaletteIndex(const Color& color, int paletteSize);

} // namespace quorvex
