#pragma once

#include "app/application_main.hpp"
#include "platform/testing/toolkit_harness.hpp"
#include "terminal/frame_drawing.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/input_parser.hpp"
#include "terminal/screen_composer.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quorvex {

// The real application launched headless (recording services) in a window drawn as the
// event loop draws it, fed bytes as a terminal sends them.
class LaunchedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        launchApplication({"quorvex"}, harness.services().asPlatformServices());
        ASSERT_TRUE(harness.settle());
        draw();
    }

    void draw() {
        grid = std::make_unique<CellGrid>(columns, rows);
        drawFrame(*harness.window(), *grid, composer, input, frame, 0);
    }

    // One event at a time, the toolkit settling and the frame redrawn between events.
    void send(const std::string& bytes) {
        for (const InputEvent& event : parser.feed(bytes)) {
            input.handle(*harness.window(), frame, event);
            harness.settle();
            draw();
        }
    }
    // Sends the bytes, then turns the main loop (work on the "download" queues included) until
    // the frame shows `text`.
    bool sendUntilShown(const std::string& bytes, const std::string& text) {
        send(bytes);
        return harness.runUntil([&] {
            draw();
            return shows(text);
        });
    }
    bool shows(const std::string& text) const {
        return grid->toText().find(text) != std::string::npos;
    }

    int columns = 80;
    int rows = 24;
    ToolkitHarness harness;
    TerminalTheme theme{Appearance::Light, ColorMode::Palette};
    InteractionState state;
    ScreenComposer composer{theme, state};
    InputController input{state};
    FrameMap frame;
    InputParser parser;
    std::unique_ptr<CellGrid> grid;
};

} // namespace quorvex
