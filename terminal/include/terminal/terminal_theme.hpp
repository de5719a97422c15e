#pragma once

#include "platform/ui_color.hpp"
#include "terminal/color_mode.hpp"
#include "terminal/style.hpp"

namespace quorvex {

// The look in cells: toolkit colours resolved for the terminal's light or dark background,
// and the styles the renderer draws with. The label and background colours of the toolkit
// stay the terminal's own foreground and background, so the application sits in any theme.
class TerminalTheme {
public:
    TerminalTheme(Appearance appearance, ColorMode mode);

    UIUserInterfaceStyle interfaceStyle() const;
    bool colorsEnabled() const { return mode_ != ColorMode::None; }

    Color color(const UIColor& color) const;

    Style text() const { return {}; }
    Style bold() const { return {{}, {}, kAttrBold}; }
    Style secondary() const { return {{}, {}, kAttrDim}; }
    Style tinted(const UIColor& tint, std::uint8_t attributes = kAttrNone) const;
    // White on the colour: the menu's tiles and filled buttons.
    Style onColor(const UIColor& fill) const;
    // A selected row or a focused control: a background shade where colours are on, reverse
    // video where they are off.
    Style highlighted(Style style) const;
    Color highlightBackground() const;

private:
    Appearance appearance_;
    ColorMode mode_;
};

} // namespace quorvex
