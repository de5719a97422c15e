#pragma once

#include "platform/ui_label.hpp"
#include "platform/ui_view.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/interaction_state.hpp"
#include "terminal/terminal_theme.hpp"

#include <memory>

namespace quorvex {

// Draws a view tree into the grid. A view with a kind (view_kind.hpp) is drawn by its kind's
// function; a container gets its background and its subviews, arranged by view_layout.
// Drawing reads the toolkit's state and writes back only what the toolkit asks of the front
// end: how many rows of a table fit. In the top layer, the places to click are entered in the
// frame map and the focused control is highlighted.
class ViewRenderer {
public:
    // frame is empty for layers under the top one: they are drawn, not used.
    ViewRenderer(CellGrid& grid, const TerminalTheme& theme, const InteractionState& state,
                 FrameMap* frame, int animationStep);

    void draw(UIView& view, const Rect& area);

    // What the kinds' drawing functions draw with.
    CellGrid& grid() const { return grid_; }
    const TerminalTheme& theme() const { return theme_; }
    const InteractionState& state() const { return state_; }
    int animationStep() const { return animationStep_; }
    // Only a control of the top layer shows the focus.
    bool focused(const NSObject& object) const;
    // Enters a place to click when drawing the top layer.
    void addHotspot(const Rect& area, HotspotRole role, const std::shared_ptr<NSObject>& target,
                    NSInteger row = 0);
    // A control's face becomes a place to click while it takes user interaction.
    void addControlHotspot(UIView& view, const Rect& area);
    // Something in the top layer moves by itself: the frame is drawn again soon.
    void markAnimating();

private:
    void drawBackground(const UIView& view, const Rect& area);

    CellGrid& grid_;
    const TerminalTheme& theme_;
    const InteractionState& state_;
    FrameMap* frame_;
    int animationStep_;
};

// Where a line of `width` columns starts in area under the alignment.
int alignedX(NSTextAlignment alignment, const Rect& area, int width);

} // namespace quorvex
