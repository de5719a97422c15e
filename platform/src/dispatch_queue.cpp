#include "platform/dispatch_queue.hpp"

#include "platform/toolkit_constants.hpp"
#include "run_loop_state.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace quorvex {

namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id kMainThreadId = std::this_thread::get_id();

int nicenessOf(DispatchQoS qos) {
    switch (qos) {
    case DispatchQoS::background:
        return kBackgroundNiceness;
    case DispatchQoS::utility:
        return kUtilityNiceness;
    default:
        return 0;
    }
}

} // namespace

bool isMainThread() {
    return std::this_thread::get_id() == kMainThreadId;
}

void failProgrammerCheck(const char* error, const char* file, int line) {
    std::fprintf(stderr, "quorvex: programmer error: %s (%s:%d)\n", error, file, line);
    std::abort();
}

// One serial queue's blocks and worker. The worker holds this state, so the queue's handle
// can go while blocks are still pending; once the handle is gone the worker ends when idle,
// and blocks released from holding later start a new one.
struct DispatchQueue::SerialState {
    std::string label;
    DispatchQoS qos;
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::deque<Block> blocks;
    bool handleAlive = true;
    bool workerRunning = false;
    // Blocks of this queue still held (guarded by the process-wide serial work's mutex):
    // while there are any, new blocks wait behind them, so releasing keeps the queue's order.
    std::size_t heldBlocks = 0;
};

namespace {

struct HeldEntry {
    std::shared_ptr<DispatchQueue::SerialState> queue;
    DispatchQueue::Block block;
};

// Process-wide: holding switch, held blocks and the count of unfinished serial blocks.
struct SerialWork {
    std::mutex mutex;
    bool holding = false;
    std::deque<HeldEntry> held;
    std::atomic<std::size_t> unfinished{0};
    std::mutex finishedMutex;
    std::condition_variable finished;
};

// Every worker thread, so that none outlives the process's orderly end. A worker that ended
// is joined when the next one starts, or by finishSerialQueues.
struct WorkerThreads {
    struct Worker {
        std::thread thread;
        std::weak_ptr<DispatchQueue::SerialState> queue;
    };
    std::mutex mutex;
    std::map<std::thread::id, Worker> running;
    std::vector<std::thread::id> ended;
    // Set while finishSerialQueues waits: idle workers end even when their queue lives on.
    std::atomic<bool> finishing{false};

    void joinEnded() {
        for (const auto id : ended) {
            if (const auto found = running.find(id); found != running.end()) {
                found->second.thread.join();
                running.erase(found);
            }
        }
        ended.clear();
    }
};

WorkerThreads& workerThreads() {
    // Never destroyed, like the serial work.
    static WorkerThreads* const threads = new WorkerThreads;
    return *threads;
}

SerialWork& serialWork() {
    // Never destroyed: workers use it while the process exits.
    static SerialWork* const work = new SerialWork;
    return *work;
}

void finishedOneBlock() {
    auto& work = serialWork();
    {
        const std::lock_guard lock(work.finishedMutex);
        work.unfinished.fetch_sub(1);
    }
    work.finished.notify_all();
    // A test waiting in the main loop for the work to end looks again.
    RunLoop::main().wake();
}

void workerLoop(const std::shared_ptr<DispatchQueue::SerialState>& state) {
    const std::string name = state->label.substr(0, kMaxThreadNameLength);
    pthread_setname_np(pthread_self(), name.c_str());
    if (const int niceness = nicenessOf(state->qos); niceness != 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niceness);
    }
    auto& threads = workerThreads();
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wakeUp.wait(lock, [&] {
            return !state->blocks.empty() || !state->handleAlive || threads.finishing.load();
        });
        if (state->blocks.empty()) {
            state->workerRunning = false;
            lock.unlock();
            const std::lock_guard threadsLock(threads.mutex);
            threads.ended.push_back(std::this_thread::get_id());
            return;
        }
        auto block = std::move(state->blocks.front());
        state->blocks.pop_front();
        lock.unlock();
        block();
        // Release what the block captured before it counts as finished.
        block = nullptr;
        finishedOneBlock();
        lock.lock();
    }
}

void enqueueOnWorker(const std::shared_ptr<DispatchQueue::SerialState>& state,
                     DispatchQueue::Block block) {
    const std::lock_guard lock(state->mutex);
    state->blocks.push_back(std::move(block));
    if (!state->workerRunning) {
        state->workerRunning = true;
        auto& threads = workerThreads();
        const std::lock_guard threadsLock(threads.mutex);
        threads.joinEnded();
        std::thread worker(workerLoop, state);
        const auto id = worker.get_id();
        threads.running.emplace(id, WorkerThreads::Worker{std::move(worker), state});
    } else {
        state->wakeUp.notify_one();
    }
}

} // namespace

DispatchQueue::DispatchQueue() = default;

DispatchQueue::DispatchQueue(std::string label, DispatchQoS qos)
    : label_(std::move(label)), qos_(qos), state_(std::make_shared<SerialState>()) {
    state_->label = label_;
    state_->qos = qos_;
}

DispatchQueue::~DispatchQueue() {
    if (!state_) {
        return;
    }
    const std::lock_guard lock(state_->mutex);
    state_->handleAlive = false;
    state_->wakeUp.notify_all();
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue* const queue = new DispatchQueue;
    return *queue;
}

void DispatchQueue::asyncBlock(Block block) {
    if (!state_) {
        RunLoop::main().state_->enqueue(std::move(block));
        return;
    }
    auto& work = serialWork();
    work.unfinished.fetch_add(1);
    // Decided and handed over under one lock, so a release running at the same time cannot
    // put older blocks of this queue behind this one.
    const std::lock_guard lock(work.mutex);
    if (work.holding || state_->heldBlocks > 0) {
        ++state_->heldBlocks;
        work.held.push_back(HeldEntry{state_, std::move(block)});
        return;
    }
    enqueueOnWorker(state_, std::move(block));
}

void DispatchQueue::setHoldingSerialWork(bool holding) {
    const std::lock_guard lock(serialWork().mutex);
    serialWork().holding = holding;
}

std::vector<DispatchQueue::HeldBlock> DispatchQueue::heldSerialWork() {
    const std::lock_guard lock(serialWork().mutex);
    std::vector<HeldBlock> held;
    for (const auto& entry : serialWork().held) {
        held.push_back(HeldBlock{entry.queue->label, entry.queue->qos});
    }
    return held;
}

std::size_t DispatchQueue::releaseHeldSerialWork(std::size_t count) {
    const std::lock_guard lock(serialWork().mutex);
    auto& held = serialWork().held;
    std::size_t released = 0;
    for (; !held.empty() && released < count; ++released) {
        HeldEntry entry = std::move(held.front());
        held.pop_front();
        --entry.queue->heldBlocks;
        enqueueOnWorker(entry.queue, std::move(entry.block));
    }
    return released;
}

std::size_t DispatchQueue::unfinishedSerialWork() {
    return serialWork().unfinished.load();
}

bool DispatchQueue::waitForSerialWork(std::chrono::milliseconds bound) {
    auto& work = serialWork();
    std::unique_lock lock(work.finishedMutex);
    return work.finished.wait_for(lock, bound, [&] { return work.unfinished.load() == 0; });
}

bool DispatchQueue::finishSerialQueues(std::chrono::milliseconds bound) {
    if (!waitForSerialWork(bound)) {
        return false;
    }
    auto& threads = workerThreads();
    std::map<std::thread::id, WorkerThreads::Worker> workers;
    {
        const std::lock_guard lock(threads.mutex);
        threads.finishing = true;
        workers.swap(threads.running);
    }
    // Joined outside the lock: an ending worker takes it to say so.
    for (auto& [id, worker] : workers) {
        if (const auto queue = worker.queue.lock()) {
            const std::lock_guard queueLock(queue->mutex);
            queue->wakeUp.notify_all();
        }
        worker.thread.join();
    }
    const std::lock_guard lock(threads.mutex);
    std::erase_if(threads.ended, [&](std::thread::id id) { return workers.contains(id); });
    threads.finishing = false;
    return true;
}

} // namespace quorvex
