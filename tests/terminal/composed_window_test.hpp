#pragma once

#include "platform/testing/toolkit_harness.hpp"
#include "screen_fixtures.hpp"
#include "terminal/frame_drawing.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/screen_composer.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace quorvex {

// The toolkit's window drawn into a grid as the event loop draws it, with the hand-built
// screens of screen_fixtures.hpp to show in it.
class ComposedWindowTest : public ::testing::Test {
protected:
    explicit ComposedWindowTest(Appearance appearance) : theme{appearance, ColorMode::Palette} {}

    // A fresh grid of that size holds the frame.
    void drawWindow(int columns, int rows) {
        grid = std::make_unique<CellGrid>(columns, rows);
        drawFrame(*harness.window(), *grid, composer, input, frame, 0);
    }

    // The application's menu at the root of the navigation stack.
    std::shared_ptr<TestMenuScreen> showMenu() {
        auto menu = std::make_shared<TestMenuScreen>(applicationMenuRows());
        harness.show(std::make_shared<UINavigationController>(menu));
        return menu;
    }

    // An entry screen pushed over the menu.
    std::shared_ptr<TestEntryScreen> openEntryScreen() {
        showMenu();
        auto entry = std::make_shared<TestEntryScreen>();
        harness.navigationController()->pushViewControllerAnimated(entry, true);
        harness.settle();
        return entry;
    }

    ToolkitHarness harness;
    TerminalTheme theme;
    InteractionState state;
    ScreenComposer composer{theme, state};
    InputController input{state};
    FrameMap frame;
    std::unique_ptr<CellGrid> grid;
};

} // namespace quorvex
