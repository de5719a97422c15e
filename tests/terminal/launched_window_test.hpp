#pragma once

#include "app/application_main.hpp"
#include "app/launch_arguments.hpp"
#include "app/main_menu_table_view_controller.hpp"
#include "platform/testing/toolkit_harness.hpp"
#include "platform/ui_text_field.hpp"
#include "terminal/frame_drawing.hpp"
#include "terminal/hosted_application.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/input_parser.hpp"
#include "terminal/screen_composer.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quorvex {

// The bytes a terminal sends for the keys the application tests press.
namespace keys {
constexpr const char* kDown = "\x1b[B";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kDelete = "\x1b[3~";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kTab = "\t";
constexpr const char* kEnter = "\r";
constexpr const char* kEscape = "\x1b";
constexpr const char* kCtrlU = "\x15";
} // namespace keys

// A toolkit window drawn as the event loop draws it, fed bytes as a terminal sends them.
class DrawnWindowTest : public ::testing::Test {
protected:
    explicit DrawnWindowTest(Appearance appearance = Appearance::Light)
        : theme{appearance, ColorMode::Palette} {}

    void draw() {
        grid = std::make_unique<CellGrid>(columns, rows);
        drawFrame(*harness.window(), *grid, composer, input, frame, 0);
    }
    // The terminal takes that size from now on; answers the frame drawn at it.
    std::string drawAt(int newColumns, int newRows) {
        columns = newColumns;
        rows = newRows;
        draw();
        return grid->toText();
    }

    // One event at a time, the toolkit settling and the frame redrawn between events; answers
    // what the last event came to.
    InputOutcome send(const std::string& bytes) {
        InputOutcome last = InputOutcome::Ignored;
        for (const InputEvent& event : parser.feed(bytes)) {
            last = input.handle(*harness.window(), frame, event);
            harness.settle();
            draw();
        }
        return last;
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
    // The frame line by line, without trailing spaces, to compare with literal frames.
    std::vector<std::string> frameLines() const {
        std::vector<std::string> lines;
        std::istringstream text(grid->toText());
        for (std::string line; std::getline(text, line);) {
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        return lines;
    }

    int columns = 80;
    int rows = 24;
    ToolkitHarness harness;
    TerminalTheme theme;
    InteractionState state;
    ScreenComposer composer{theme, state};
    InputController input{state};
    FrameMap frame;
    InputParser parser;
    std::unique_ptr<CellGrid> grid;
};

// The real application launched headless (recording services) through its one launch path.
class LaunchedWindowTest : public DrawnWindowTest {
protected:
    using DrawnWindowTest::DrawnWindowTest;

    void SetUp() override {
        setContinueActivityCommand(continueActivityCommand);
        launchApplication({"quorvex"}, harness.services().asPlatformServices());
        ASSERT_TRUE(harness.settle());
        draw();
        menu = std::dynamic_pointer_cast<MainMenuTableViewController>(
            harness.navigationController()->viewControllers().front());
        ASSERT_TRUE(menu);
    }

    // Opens the menu's row `row` (0 Check, 1 List ... 5 Randomize) with the keys.
    void open(int row) {
        send("\x1b[H");
        for (int step = 0; step < row; ++step) {
            send("\x1b[B");
        }
        send("\r");
    }
    std::shared_ptr<UITextField> keyboardField() const {
        return std::dynamic_pointer_cast<UITextField>(harness.window()->firstResponder());
    }

    std::shared_ptr<MainMenuTableViewController> menu;
};

} // namespace quorvex
