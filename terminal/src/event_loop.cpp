#include "terminal/event_loop.hpp"

#include "platform/run_loop.hpp"
#include "terminal/frame_drawing.hpp"
#include "terminal/resize_signal.hpp"
#include "terminal/terminal_config.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace quorvex {

EventLoop::EventLoop(TerminalSession& session, const TerminalTheme& theme, InteractionState& state)
    : session_(session), theme_(theme), state_(state), input_(state), composer_(theme, state),
      started_(std::chrono::steady_clock::now()) {}

void EventLoop::settleMainQueue() {
    RunLoop& loop = RunLoop::main();
    for (int turn = 0;
         turn < terminal_config::kMaxMainQueueTurnsPerFrame && loop.hasPendingBlocks(); ++turn) {
        loop.runOnce();
    }
}

void EventLoop::draw(UIWindow& window) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started_);
    const int step = static_cast<int>(elapsed.count() / terminal_config::kAnimationFrameMs);
    CellGrid grid(session_.columns(), session_.rows());
    drawFrame(window, grid, composer_, input_, frame_, step);
    session_.flusher().flush(grid);
    if (state_.mouseEnabled() != mouseReporting_) {
        mouseReporting_ = state_.mouseEnabled();
        session_.setMouseReporting(mouseReporting_);
    }
}

int EventLoop::pollTimeoutMs() const {
    if (parser_.hasPending()) {
        return session_.escapeDelayMs();
    }
    return frame_.animating ? terminal_config::kAnimationFrameMs : -1;
}

bool EventLoop::readInput(std::vector<InputEvent>& events) {
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(session_.inputFd(), buffer.data(), buffer.size());
    if (count < 0) {
        return errno == EINTR || errno == EAGAIN;
    }
    if (count == 0) {
        return false; // the terminal is gone
    }
    for (InputEvent& event :
         parser_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
        events.push_back(std::move(event));
    }
    return true;
}

bool EventLoop::dispatch(UIWindow& window, const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        const InputOutcome outcome = input_.handle(window, frame_, event);
        if (outcome == InputOutcome::Quit) {
            return false;
        }
        if (outcome == InputOutcome::Suspend) {
            // The terminal is given back before the stop and taken again after `fg`.
            session_.runSuspended([] { ::raise(SIGTSTP); });
        }
        settleMainQueue();
        draw(window);
    }
    return true;
}

void EventLoop::run(const WindowSource& windowSource) {
    const int resizeFd = resize_signal::install();
    const int wakeFd = RunLoop::main().wakeFileDescriptor();
    while (true) {
        settleMainQueue();
        if (resize_signal::consume()) {
            session_.refreshSize();
        }
        const auto window = windowSource();
        if (!window) {
            return;
        }
        draw(*window);
        std::array<pollfd, 3> watched{pollfd{session_.inputFd(), POLLIN, 0},
                                      pollfd{resizeFd, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
        const int ready = ::poll(watched.data(), watched.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR) {
            return;
        }
        std::vector<InputEvent> events;
        if (ready == 0 && parser_.hasPending()) {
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
