#pragma once

#include "platform/ui_window.hpp"
#include "terminal/input_controller.hpp"
#include "terminal/input_parser.hpp"
#include "terminal/interaction_state.hpp"
#include "terminal/screen_composer.hpp"
#include "terminal/terminal_session.hpp"
#include "terminal/terminal_theme.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace quorvex {

// The application's main loop in the terminal: it waits with poll() on the keyboard, the
// resize self-pipe and the toolkit's main-queue descriptor; runs the main queue; hands each
// key, click or paste to the input controller, letting the toolkit settle between them so
// typed-ahead keys reach the screen they were meant for; and draws a frame, flushing only
// what changed. It ends on quit (q on the main menu, Ctrl-C) or when the terminal goes away.
class EventLoop {
public:
    using WindowSource = std::function<std::shared_ptr<UIWindow>()>;

    EventLoop(TerminalSession& session, const TerminalTheme& theme, InteractionState& state);

    void run(const WindowSource& window);

private:
    void settleMainQueue();
    void draw(UIWindow& window);
    int pollTimeoutMs() const;
    bool readInput(std::vector<InputEvent>& events);
    bool dispatch(UIWindow& window, const std::vector<InputEvent>& events);

    TerminalSession& session_;
    const TerminalTheme& theme_;
    InteractionState& state_;
    InputParser parser_;
    InputController input_;
    ScreenComposer composer_;
    FrameMap frame_;
    std::chrono::steady_clock::time_point started_;
    bool mouseReporting_ = true;
};

} // namespace quorvex
