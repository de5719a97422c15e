/*
 * Measures and draws image views as at most one symbol glyph. A picture without a symbol name can
 * still take up a cell, but nothing is drawn in it.
 */
#include "kinds/kinds.hpp"
#include "platform/ui_image_view.hpp"
#include "terminal/symbol_glyphs.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

CellSize measureImage(const UIImageView& image, int) {
    const auto picture = image.image();
    // Without a picture the width drops to 0, yet the row is kept.
    return {picture && !picture->isEmpty() ? 1 : 0, 1};
}

// A system symbol as its glyph in the view's tint, bold from the semibold weight up.
void drawImage(ViewRenderer& renderer, UIImageView& image, const Rect& area) {
    const auto picture = image.image();
    if (!picture || !picture->symbolName()) {
        return;
    }
    // The view's own tint comes first, with the effective tint as the fallback.
    Style style = renderer.theme().tinted(image.tintColor().value_or(image.effectiveTintColor()));
    const auto configuration = picture->symbolConfiguration();
    if (configuration && configuration->weight >= UIImageSymbolWeightSemibold) {
        style.attributes |= kAttrBold;
    }
    // The glyph sits in the middle cell of the top row, or left of the middle in even widths.
    renderer.grid().drawText(area.x + std::max(0, (area.width - 1) / 2), area.y,
                             glyphForSymbol(*picture->symbolName()), style);
}

constexpr KindHooks<UIImageView> kHooks{.measure = measureImage, .draw = drawImage};

} // namespace

constinit const ViewKind kImageKind = makeViewKind<UIImageView, kHooks>();

} // namespace quorvex
