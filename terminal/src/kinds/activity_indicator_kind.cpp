/*
 * Measures and draws an activity indicator as a single cell. The frame comes from the renderer's
 * animation step, so no state is kept here, and a stopped spinner draws nothing while still
 * measuring one cell.
 */
#include "kinds/kinds.hpp"
#include "platform/ui_activity_indicator_view.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvex {

namespace {

constexpr std::array<std::string_view, 10> kSpinnerFrames{"⠋", "⠙", "⠹", "⠸", "⠼",
                                                          "⠴", "⠦", "⠧", "⠇", "⠏"};

CellSize measureSpinner(const UIActivityIndicatorView&, int) {
    return {1, 1};
}

// A turning braille glyph while animating; it holds still while animations are off
// (screenshot mode).
void drawSpinner(ViewRenderer& renderer, UIActivityIndicatorView& spinner, const Rect& area) {
    if (!spinner.isAnimating()) {
        return;
    }
    std::string_view glyph = kSpinnerFrames.front();
    if (UIView::areAnimationsEnabled()) {
        const auto step = static_cast<std::size_t>(renderer.animationStep());
        // The remainder wraps the growing step round the ten frames: step 23 shows frame 3.
        glyph = kSpinnerFrames[step % kSpinnerFrames.size()];
        renderer.markAnimating();
    }
    // Centres the glyph, leaning left in even widths: a width of 4 puts it one cell in.
    renderer.grid().drawText(area.x + std::max(0, (area.width - 1) / 2), area.y, glyph,
                             renderer.theme().tinted(spinner.effectiveTintColor()));
}

constexpr KindHooks<UIActivityIndicatorView> kHooks{.measure = measureSpinner, .draw = drawSpinner};

} // namespace

constinit const ViewKind kActivityIndicatorKind = makeViewKind<UIActivityIndicatorView, kHooks>();

} // namespace quorvex
