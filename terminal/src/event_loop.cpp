/*
 * Runs the terminal's interactive loop on one thread: each turn settles queued main-queue work,
 * takes signals, asks for the window, draws it, then sleeps in poll until input, a signal, a
 * wake-up or a timeout. Bytes read go through the parser into events, and dispatch hands these to
 * the input handler, composing again after each one. The frame left by the last compose is shared
 * state: it guides the handling of the next event and decides whether the wait is timed for
 * animation.
 */
#include "terminal/event_loop.hpp"

#include "platform/run_loop.hpp"
#include "terminal/frame_drawing.hpp"
#include "terminal/loop_signals.hpp"
#include "terminal/terminal_config.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace quorvex {

namespace {

bool isCtrlC(const InputEvent& event) {
    const auto* key = std::get_if<KeyEvent>(&event);
    return key != nullptr && key->key == Key::Control && key->text == "c";
}

// Shift does not disqualify a character; only Alt and Ctrl do.
bool isPlainCharacter(const InputEvent& event) {
    const auto* key = std::get_if<KeyEvent>(&event);
    return key != nullptr && key->key == Key::Character &&
           (key->modifiers & (kModAlt | kModCtrl)) == 0;
}

// The zero timeout makes this a pure check that never blocks.
bool inputWaiting(int fd) {
    pollfd descriptor{fd, POLLIN, 0};
    return ::poll(&descriptor, 1, 0) == 1 && (descriptor.revents & POLLIN) != 0;
}

} // namespace

EventLoop::EventLoop(TerminalSession& session, const TerminalTheme& theme, InteractionState& state)
    : session_(session), state_(state), input_(state), composer_(theme, state),
      started_(std::chrono::steady_clock::now()) {}

void EventLoop::settleMainQueue() {
    RunLoop::main().runPendingTurns(terminal_config::kMaxMainQueueTurnsPerFrame);
}

void EventLoop::compose(UIWindow& window) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started_);
    // Steps follow the clock, not the number of frames drawn, so extra redraws do not speed up an
    // animation. If a frame lasted 100 ms, 250 ms elapsed would give step 2.
    const int step = static_cast<int>(elapsed.count() / terminal_config::kAnimationFrameMs);
    grid_ = std::make_unique<CellGrid>(session_.columns(), session_.rows());
    drawFrame(window, *grid_, composer_, input_, frame_, step);
}

// Needs a grid, so compose must have run first.
void EventLoop::show() {
    if (session_.asciiOnly()) {
        grid_->keepToAscii();
    }
    session_.flusher().flush(*grid_);
    // The terminal is told only when the setting changes, not on every frame.
    if (state_.mouseEnabled() != mouseReporting_) {
        mouseReporting_ = state_.mouseEnabled();
        session_.setMouseReporting(mouseReporting_);
    }
}

int EventLoop::pollTimeoutMs() const {
    // An unfinished paste or escape sequence outranks animation, since its timeout is what makes
    // run flush the parser. With nothing pending and nothing animating, -1 waits without limit.
    if (parser_.inPaste()) {
        return terminal_config::kPasteStallMs;
    }
    if (parser_.hasPending()) {
        return session_.escapeDelayMs();
    }
    return frame_.animating ? terminal_config::kAnimationFrameMs : -1;
}

bool EventLoop::readInput(std::vector<InputEvent>& events) {
    std::array<char, 4096> buffer{};
    std::size_t total = 0;
    do {
        const ssize_t count = ::read(session_.inputFd(), buffer.data(), buffer.size());
        if (count < 0) {
            // An interrupted or empty read is no failure: the loop goes on with the events
            // gathered so far.
            return errno == EINTR || errno == EAGAIN;
        }
        if (count == 0) {
            return false; // the terminal is gone
        }
        total += static_cast<std::size_t>(count);
        for (InputEvent& event :
             parser_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
            events.push_back(std::move(event));
        }
    } while (total < terminal_config::kMaxInputBatchBytes && inputWaiting(session_.inputFd()));
    return true;
}

// Joins a run of plain characters into one event while typing is accepted, so "abc" costs one
// handling and one compose instead of three. Always moves the index forward by at least one, which
// dispatch relies on to end its loop.
InputEvent EventLoop::nextEvent(const UIWindow& window, const std::vector<InputEvent>& events,
                                std::size_t& at) const {
    if (!isPlainCharacter(events[at]) || !input_.takesTyping(window)) {
        return events[at++];
    }
    KeyEvent typed = std::get<KeyEvent>(events[at++]);
    for (; at < events.size() && isPlainCharacter(events[at]); ++at) {
        typed.text += std::get<KeyEvent>(events[at]).text;
    }
    return typed;
}

bool EventLoop::dispatch(UIWindow& window, const std::vector<InputEvent>& events) {
    // Ctrl-C anywhere in the batch quits before the events ahead of it are handled.
    if (std::any_of(events.begin(), events.end(), isCtrlC)) {
        return false;
    }
    for (std::size_t at = 0; at < events.size();) {
        const InputOutcome outcome = input_.handle(window, frame_, nextEvent(window, events, at));
        if (outcome == InputOutcome::Quit) {
            return false;
        }
        if (outcome == InputOutcome::Suspend) {
            // The same path as a SIGTSTP sent from outside: the loop stops at its next turn.
            ::raise(SIGTSTP);
        }
        settleMainQueue();
        // The next event needs this frame's focus and hotspots; the terminal gets the last.
        compose(window);
    }
    if (!events.empty()) {
        show();
    }
    return true;
}

bool EventLoop::takeSignals() {
    const loop_signals::Arrived arrived = loop_signals::consume();
    if (arrived.quitRequested) {
        return false;
    }
    if (arrived.stopRequested) {
        // The terminal is given back before the stop and taken again, redrawn, after `fg`.
        session_.runSuspended(loop_signals::stopUntilContinued);
    } else if (arrived.continued) {
        session_.retake();
    } else if (arrived.resized) {
        session_.refreshSize();
    }
    return true;
}

void EventLoop::run(const WindowSource& windowSource) {
    const int signalFd = loop_signals::install();
    const int wakeFd = RunLoop::main().wakeFileDescriptor();
    while (true) {
        settleMainQueue();
        if (!takeSignals()) {
            return;
        }
        const auto window = windowSource();
        if (!window) {
            return;
        }
        compose(*window);
        show();
        std::array<pollfd, 3> watched{pollfd{session_.inputFd(), POLLIN, 0},
                                      pollfd{signalFd, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
        // The signal and wake descriptors only end the wait; their work is done at the top of the
        // next turn. An interrupted poll likewise falls through with no events.
        const int ready = ::poll(watched.data(), watched.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR) {
            return;
        }
        std::vector<InputEvent> events;
        // A timeout with input pending means the rest did not come in time, so the parser gives up
        // what it holds. Any other timeout is an animation tick: dispatch gets no events and the
        // next turn redraws.
        if (ready == 0 && (parser_.hasPending() || parser_.inPaste())) {
            events = parser_.flushPending();
        }
        if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
            !readInput(events)) {
            return;
        }
        if (!dispatch(*window, events)) {
            return;
        }
    }
}

} // namespace quorvex
