#pragma once

#include "platform/programmer_checks.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

// How urgent a queue's work is; background and utility workers run at a lower priority.
enum class DispatchQoS { background, utility, unspecified, userInitiated, userInteractive };

// Where blocks run, in the order they were submitted. Submission is asynchronous only.
//
// DispatchQueue::main() runs its blocks on the main thread when the main run loop turns
// (RunLoop, run_loop.hpp); it accepts blocks from any thread. A serial queue made with a label
// runs its blocks on one worker thread of its own, named after the label. Dropping a serial
// queue does not drop its blocks: they still run, and the worker ends after the last one.
class DispatchQueue {
public:
    using Block = std::function<void()>;

    static DispatchQueue& main();

    // A serial queue with its own worker thread.
    DispatchQueue(std::string label, DispatchQoS qos);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void asyncBlock(Block block);

    const std::string& label() const { return label_; }
    DispatchQoS qos() const { return qos_; }
    bool isMain() const { return state_ == nullptr; }

    // Holding serial work, for tests: while held, blocks submitted to serial queues wait,
    // in submission order, until released; then each goes to its own queue. A queue with
    // held blocks keeps taking new ones behind them even after holding stops, so its order
    // holds. A held block keeps everything it captured alive, like a running one.
    struct HeldBlock {
        std::string label;
        DispatchQoS qos;
    };
    static void setHoldingSerialWork(bool holding);
    static std::vector<HeldBlock> heldSerialWork();
    // Releases the held blocks (all, or the first `count`); answers how many were released.
    static std::size_t releaseHeldSerialWork(std::size_t count = static_cast<std::size_t>(-1));
    // Serial blocks submitted and not yet finished, held ones included.
    static std::size_t unfinishedSerialWork();
    // Blocks the calling thread until no serial block is unfinished, or the bound has passed;
    // answers whether the work finished. Held blocks count: release them first.
    static bool waitForSerialWork(std::chrono::milliseconds bound);
    // Waits as waitForSerialWork does, then ends and joins every worker thread, so that none
    // outlives the caller (the end of main, the end of a test). A queue used afterwards starts
    // a new worker. Answers false, joining nothing, when the bound passed first.
    static bool finishSerialQueues(std::chrono::milliseconds bound);

    struct SerialState;

private:
    DispatchQueue();

    std::string label_;
    DispatchQoS qos_ = DispatchQoS::unspecified;
    std::shared_ptr<SerialState> state_;
};

} // namespace quorvex
