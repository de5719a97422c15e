#include "terminal/frame_drawing.hpp"

namespace quorvex {

void drawFrame(UIWindow& window, CellGrid& grid, ScreenComposer& composer, InputController& input,
               FrameMap& frame, int animationStep) {
    for (int pass = 0; pass < 2; ++pass) {
        frame = composer.compose(window, grid, input.keyHint(window, frame), animationStep);
        if (!input.settleFocus(window, frame)) {
            return;
        }
    }
}

} // namespace quorvex
