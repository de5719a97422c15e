/*
 * Draws one frame: settles the focus on the current stops before composing, so the key hint
 * matches it, then stores the stops in the new frame map.
 */
#include "terminal/frame_drawing.hpp"

namespace quorvex {

void drawFrame(UIWindow& window, CellGrid& grid, ScreenComposer& composer, InputController& input,
               FrameMap& frame, int animationStep) {
    FocusStops stops = composer.focusStops(window, grid);
    input.settle(window, stops);
    frame = composer.compose(window, grid, input.keyHint(window, stops), animationStep);
    frame.focusStops = std::move(stops);
}

} // namespace quorvex
