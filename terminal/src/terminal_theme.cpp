/*
 * Turns the interface's colours into terminal styles for a light or dark appearance. Label and
 * background colours become the terminal's own defaults and the others resolve to RGB, while fills
 * and highlights fall back on text attributes where colour is off.
 */
#include "terminal/terminal_theme.hpp"

namespace quorvex {

TerminalTheme::TerminalTheme(Appearance appearance, ColorMode mode)
    : appearance_(appearance), mode_(mode) {}

UIUserInterfaceStyle TerminalTheme::interfaceStyle() const {
    return appearance_ == Appearance::Light ? UIUserInterfaceStyleLight : UIUserInterfaceStyleDark;
}

Color TerminalTheme::color(const UIColor& color) const {
    // Compared by name and before resolving, since an RGB value no longer tells which colour it
    // came from.
    if (color.name() == UIColor::labelColor().name() ||
        color.name() == UIColor::systemBackgroundColor().name()) {
        return Color::terminalDefault();
    }
    const RGBColor value = color.resolvedColor(interfaceStyle());
    return Color::rgb(value.red, value.green, value.blue);
}

Style TerminalTheme::tinted(const UIColor& tint, std::uint8_t attributes) const {
    return Style{color(tint), Color::terminalDefault(), attributes};
}

Style TerminalTheme::onColor(const UIColor& fill) const {
    if (!colorsEnabled()) {
        // Without colour, reverse video stands in for the fill, and both colours are left unset.
        return Style{{}, {}, static_cast<std::uint8_t>(kAttrBold | kAttrReverse)};
    }
    return Style{Color::rgb(255, 255, 255), color(fill), kAttrBold};
}

Color TerminalTheme::highlightBackground() const {
    return appearance_ == Appearance::Light ? Color::rgb(218, 218, 224) : Color::rgb(58, 58, 64);
}

Style TerminalTheme::highlighted(Style style) const {
    if (!colorsEnabled()) {
        style.attributes |= kAttrReverse;
        return style;
    }
    // Only the background is replaced, so highlighted text keeps its own colour and attributes.
    style.background = highlightBackground();
    return style;
}

} // namespace quorvex
