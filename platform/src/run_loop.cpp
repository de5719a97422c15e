/*
 * Queues blocks from any thread and runs them in turns on the thread that drives the loop. A mutex
 * guards the block list, and an eventfd, made readable by enqueue, wake and stop, lets poll sleep
 * until there is something to do. run, runUntil and runPendingTurns all build on runOnce, which
 * takes the whole list at once.
 */
#include "platform/run_loop.hpp"

#include "run_loop_state.hpp"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace quorvex {

void RunLoop::State::enqueue(std::function<void()> block) {
    {
        const std::lock_guard lock(mutex);
        blocks.push_back(std::move(block));
    }
    // The block is in the list before the signal goes out, so whoever wakes will find it.
    wake();
}

void RunLoop::State::wake() const {
    const std::uint64_t one = 1;
    // A full counter is still readable, so a failed write loses nothing.
    [[maybe_unused]] const auto written = ::write(eventFd, &one, sizeof one);
}

void RunLoop::State::drain() const {
    std::uint64_t count = 0;
    // One read sets the counter back to zero, however many writes came before; on an empty counter
    // the nonblocking descriptor returns at once.
    [[maybe_unused]] const auto got = ::read(eventFd, &count, sizeof count);
}

RunLoop::RunLoop() : state_(new State) {
    state_->eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (state_->eventFd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

RunLoop& RunLoop::main() {
    // Never destroyed: worker threads may still hand blocks over while the process exits.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

void RunLoop::wake() {
    state_->wake();
}

int RunLoop::wakeFileDescriptor() const {
    return state_->eventFd;
}

bool RunLoop::hasPendingBlocks() const {
    const std::lock_guard lock(state_->mutex);
    return !state_->blocks.empty();
}

std::size_t RunLoop::runOnce() {
    // Drained before the swap: a block added in between is taken now and costs at most one idle
    // wake-up, whereas draining afterwards could swallow its signal and leave it waiting.
    state_->drain();
    std::deque<std::function<void()>> turn;
    {
        const std::lock_guard lock(state_->mutex);
        // Blocks submitted while this turn runs go into the next one, so a block that resubmits
        // itself can't trap runOnce.
        turn.swap(state_->blocks);
    }
    const std::size_t count = turn.size();
    while (!turn.empty()) {
        auto block = std::move(turn.front());
        turn.pop_front();
        block();
    }
    return count;
}

std::size_t RunLoop::runPendingTurns(int maxTurns) {
    std::size_t ran = runOnce();
    for (int turn = 1; turn < maxTurns && hasPendingBlocks(); ++turn) {
        ran += runOnce();
    }
    return ran;
}

std::size_t RunLoop::discardPendingBlocks() {
    state_->drain();
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(state_->mutex);
        dropped.swap(state_->blocks);
    }
    // Released outside the lock: a captured object's destructor may submit a block.
    return dropped.size();
}

bool RunLoop::waitForBlocks(std::chrono::milliseconds bound) const {
    if (hasPendingBlocks()) {
        return true;
    }
    pollfd descriptor{state_->eventFd, POLLIN, 0};
    const int timeout = bound.count() < 0 ? -1 : static_cast<int>(bound.count());
    while (::poll(&descriptor, 1, timeout) < 0 && errno == EINTR) {
    }
    // A bare wake or a timeout ends the wait without a block, so the list decides the answer.
    return hasPendingBlocks();
}

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        runOnce();
        if (done()) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // The cast rounds down: 3.7 ms left becomes 3, and the extra millisecond keeps poll from
        // returning just short of the deadline.
        waitForBlocks(left + std::chrono::milliseconds(1));
    }
}

void RunLoop::run() {
    state_->stopped = false;
    while (!state_->stopped) {
        runOnce();
        // A block may have called stop. A stop that arrives after this check still ends the wait,
        // because its wake makes the descriptor readable.
        if (!state_->stopped) {
            waitForBlocks(std::chrono::milliseconds(-1));
        }
    }
}

void RunLoop::stop() {
    state_->stopped = true;
    state_->wake();
}

} // namespace quorvex
