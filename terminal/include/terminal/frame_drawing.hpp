#pragma once

#include "platform/ui_window.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/screen_composer.hpp"

namespace quorvex {

// Draws the window into the grid with the key hint of the current focus and replaces `frame`
// with what was drawn; then settles the focus on it. When that moved the focus (a screen
// appeared, a control went away), it draws once more so the frame shows the focus where it is.
void drawFrame(UIWindow& window, CellGrid& grid, ScreenComposer& composer, InputController& input,
               FrameMap& frame, int animationStep);

} // namespace quorvex
