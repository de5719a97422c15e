#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace quorvex {

// The main thread's run loop: it runs the blocks of the main queue. A front end waits on
// wakeFileDescriptor() together with its own input (poll), and calls runOnce() whenever that
// descriptor is readable or input arrived. Layout passes of the window are main-queue blocks
// too, so one descriptor tells of every pending toolkit step.
class RunLoop {
public:
    static RunLoop& main();

    // An eventfd that is readable while main-queue blocks are pending. Never closed.
    int wakeFileDescriptor() const;
    bool hasPendingBlocks() const;

    // Runs the blocks pending at the call, in order; blocks they submit wait for the next turn.
    // Answers how many ran. Main thread only.
    std::size_t runOnce();

    // Runs turns while blocks are pending, at most `maxTurns`, and always takes the
    // descriptor's wake first, even with no block behind it (work that finished elsewhere, or
    // a block that ran before its wake was written): a loop that polls the descriptor would
    // otherwise find it readable forever and never sleep. Answers how many blocks ran.
    // Main thread only.
    std::size_t runPendingTurns(int maxTurns);

    // Turns the loop until `done` answers true, or until `bound` has passed (then false).
    // Between turns it waits on the descriptor, never longer than what is left of the bound.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

    // Waits until blocks are pending or `bound` has passed; answers whether blocks are pending.
    bool waitForBlocks(std::chrono::milliseconds bound) const;

    // Drops the pending blocks without running them (a front end quitting, a test ending);
    // what they captured is released. Answers how many were dropped. Main thread only.
    std::size_t discardPendingBlocks();

    // Makes the descriptor readable so a waiting loop looks at its condition again; for work
    // that finished on another thread without submitting a block. Any thread.
    void wake();

    // Turns the loop until stop() is called (from a block or another thread).
    void run();
    void stop();

    struct State;

private:
    RunLoop();
    State* state_;
    friend class DispatchQueue;
};

} // namespace quorvex
