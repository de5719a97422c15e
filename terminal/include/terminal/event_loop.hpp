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
// signals' self-pipe (resize, stop, continue) and the toolkit's main-queue descriptor; runs the
// main queue; reads all input already waiting, then hands each key, click or paste to the input
// controller, letting the toolkit settle and the frame be composed between them so typed-ahead
// keys reach the screen they were meant for; a run of characters typed into a field goes in as
// one text; the terminal gets one frame per batch, only what changed. Ctrl-C anywhere in a
// batch quits at once. It ends on quit (q on the main menu, Ctrl-C, SIGINT, SIGTERM, SIGHUP)
// or when the terminal goes away.
class EventLoop {
public:
    using WindowSource = std::function<std::shared_ptr<UIWindow>()>;

    EventLoop(TerminalSession& session, const TerminalTheme& theme, InteractionState& state);

    void run(const WindowSource& window);

private:
    void settleMainQueue();
    // Acts on the signals that arrived: a stop (the terminal handed back first), going on
    // after one, a resize; false when one asked to quit.
    bool takeSignals();
    void compose(UIWindow& window);
    void show();
    int pollTimeoutMs() const;
    bool readInput(std::vector<InputEvent>& events);
    bool dispatch(UIWindow& window, const std::vector<InputEvent>& events);
    InputEvent nextEvent(const UIWindow& window, const std::vector<InputEvent>& events,
                         std::size_t& at) const;

    TerminalSession& session_;
    InteractionState& state_;
    InputParser parser_;
    InputController input_;
    ScreenComposer composer_;
    FrameMap frame_;
    std::unique_ptr<CellGrid> grid_;
    std::chrono::steady_clock::time_point started_;
    bool mouseReporting_ = true;
};

} // namespace quorvex
