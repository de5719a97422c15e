/*
 * Measures, draws and activates buttons as one row of text. Measuring and drawing both go through
 * buttonTitle, so the room asked for matches what is drawn. A disabled button is still drawn but
 * gets neither a hotspot nor a focus stop.
 */
#include "kinds/kinds.hpp"
#include "platform/ui_button.hpp"
#include "terminal/symbol_glyphs.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

// A button without a title shows its configuration's symbol.
std::string buttonTitle(const UIButton& button) {
    std::string title = button.currentTitle().value_or("");
    const auto configuration = button.configuration();
    if (title.empty() && configuration && configuration->image) {
        title = glyphForSymbol(configuration->image->symbolName().value_or(""));
    }
    return title;
}

CellSize measureButton(const UIButton& button, int) {
    // The two extra cells are the spaces drawButton puts round the title: a title of 4 cells asks
    // for 6.
    return {displayWidth(buttonTitle(button)) + 2, 1};
}

// The title in the button's effective tint (filled ones white on the colour; disabled dim),
// centred, reversed while focused.
void drawButton(ViewRenderer& renderer, UIButton& button, const Rect& area) {
    const TerminalTheme& theme = renderer.theme();
    const auto configuration = button.configuration();
    const UIColor tint = button.effectiveTintColor();
    Style style = theme.tinted(tint, kAttrBold);
    const bool filled = configuration && configuration->style == UIButtonConfigurationStyle::filled;
    // Disabled wins over filled, so a disabled filled button loses its colour.
    if (!button.isEnabled()) {
        style = theme.secondary();
    } else if (filled) {
        style = theme.onColor(configuration->baseBackgroundColor.value_or(tint));
    }
    const bool focused = renderer.focused(button);
    if (focused) {
        // Added after the style is chosen, so that focus shows on top of whichever one was picked.
        style.attributes |= kAttrReverse;
    }
    const std::string padded = " " + buttonTitle(button) + " ";
    // A narrow area cuts the face down; fill, text and hotspot share this rectangle, so the
    // clickable part is what is seen.
    const int width = std::min(area.width, displayWidth(padded));
    const Rect face{alignedX(NSTextAlignmentCenter, area, width), area.y, width, 1};
    if (filled || focused) {
        renderer.grid().fill(face, style);
    }
    renderer.grid().drawTextFitted(face.x, face.y, padded, style, face.width);
    if (button.isEnabled()) {
        renderer.addControlHotspot(button, face);
    }
}

void addButtonFocusStop(UIButton& button, FocusStops& stops) {
    if (button.isEnabled()) {
        addControlFocusStop(button, stops);
    }
}

constexpr KindHooks<UIButton> kHooks{.measure = measureButton,
                                     .draw = drawButton,
                                     .addFocusStops = addButtonFocusStop,
                                     .activate = activateControl<UIButton>};

} // namespace

constinit const ViewKind kButtonKind = makeViewKind<UIButton, kHooks>();

} // namespace quorvex
