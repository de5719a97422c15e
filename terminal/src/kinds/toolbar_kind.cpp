/*
 * Lays a toolbar out as a single row of bar items and tells the renderer where they can be
 * clicked. Drawing makes two passes over the items: the first adds up what the labels need, the
 * second places them and hands the remaining columns to the flexible spaces. Enabled items become
 * both hotspots and focus stops, so mouse and keyboard reach the same ones.
 */
#include "kinds/kinds.hpp"
#include "platform/ui_appearance.hpp"
#include "platform/ui_toolbar.hpp"
#include "terminal/bar_items.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

CellSize measureToolbar(const UIToolbar&, int maxWidth) {
    return {maxWidth, 1};
}

// The items in a row, flexible spaces sharing the spare columns; items in the tint of views in
// toolbars, Done bold, the focused one reversed.
void drawToolbar(ViewRenderer& renderer, UIToolbar& toolbar, const Rect& area) {
    const TerminalTheme& theme = renderer.theme();
    const auto& items = toolbar.items();
    // A tint set on the proxy for views inside toolbars wins over the toolbar's own effective
    // tint.
    const auto containerTint = UIAppearance::proxy(typeid(UIView), {typeid(UIToolbar)}).tintColor();
    const UIColor barTint = containerTint.value_or(toolbar.effectiveTintColor());
    int fixedWidth = 0;
    int flexibleCount = 0;
    for (const auto& item : items) {
        if (isFlexibleSpace(*item)) {
            ++flexibleCount;
        } else {
            // The 2 is the blank on either side of the label, added when the text is built below;
            // the two must stay equal.
            fixedWidth += displayWidth(barItemText(*item)) + 2;
        }
    }
    int spare = std::max(0, area.width - fixedWidth);
    int x = area.x;
    for (const auto& item : items) {
        if (isFlexibleSpace(*item)) {
            // Dividing what is left by the spaces left uses up the remainder: 10 spare columns
            // over three spaces give 3, 3 and 4.
            const int share = flexibleCount > 0 ? spare / flexibleCount : 0;
            spare -= share;
            --flexibleCount;
            x += share;
            continue;
        }
        const std::string text = std::string(" ").append(barItemText(*item)).append(" ");
        const int width = displayWidth(text);
        Style style =
            item->isEnabled() ? theme.tinted(barItemColor(*item, barTint)) : theme.secondary();
        if (isDoneItem(*item) || item->style() == UIBarButtonItemStyleDone) {
            style.attributes |= kAttrBold;
        }
        if (renderer.focused(*item)) {
            style.attributes |= kAttrReverse;
        }
        renderer.grid().drawText(x, area.y, text, style);
        if (item->isEnabled()) {
            renderer.addHotspot(Rect{x, area.y, width, 1}, HotspotRole::BarItem, item);
        }
        x += width;
    }
}

void addToolbarFocusStops(UIToolbar& toolbar, FocusStops& stops) {
    for (const auto& item : toolbar.items()) {
        if (!isFlexibleSpace(*item) && item->isEnabled()) {
            stops.push_back(item);
        }
    }
}

constexpr KindHooks<UIToolbar> kHooks{
    .measure = measureToolbar, .draw = drawToolbar, .addFocusStops = addToolbarFocusStops};

} // namespace

constinit const ViewKind kToolbarKind = makeViewKind<UIToolbar, kHooks>();

} // namespace quorvex
