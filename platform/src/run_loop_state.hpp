#pragma once

#include "platform/run_loop.hpp"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace quorvex {

// The main queue's pending blocks and the descriptor that tells of them.
struct RunLoop::State {
    std::mutex mutex;
    std::deque<std::function<void()>> blocks;
    int eventFd = -1;
    std::atomic<bool> stopped{false};

    void enqueue(std::function<void()> block);
    // Makes the descriptor readable without a block (work finished elsewhere).
    void wake() const;
    void drain() const;
};

} // namespace quorvex
