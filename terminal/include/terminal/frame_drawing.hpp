#pragma once

#include "platform/ui_window.hpp"
#include "terminal/cell_grid.hpp"
#include "terminal/frame_map.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/screen_composer.hpp"

namespace quorvex {

// One frame as the event loop draws it: the focus is settled on what the window offers now
// (read from the toolkit), then the window is drawn once with that focus and its key hint, and
// `frame` becomes what was drawn.
void drawFrame(UIWindow& window, CellGrid& grid, ScreenComposer& composer, InputController& input,
               FrameMap& frame, int animationStep);

} // namespace quorvex
